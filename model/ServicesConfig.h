#pragma once

// Where the maker's services are and how to sign in: read from "services.ini" in the per-user data
// folder (a plain file the user writes, never in a backup), or from the file that QUILMO3D_SERVICES
// names. The file holds a password: one that others may read or write is refused, and so is anything
// but a small plain file (a pipe would block, a device never end). Its values are never shown; a file
// that could not be used says why, and only no file at all means "not configured".
//
//   [mise-a-jour]
//   url=https://updates.example/
//   [mail]
//   url=https://mail.example/
//   utilisateur=...
//   motdepasse=...

#include <QString>
#include <QUrl>

struct ServicesConfig
{
    QUrl updateBase; // the descriptor is "logiciel/live.xml" under it
    QUrl mailBase;
    QString mailUser;
    QString mailPassword;
    QString source; // the file read, empty when none
    QString error;  // why the file could not be used, in the user's words (path and remedy
                    // included); empty when it was read or there was none
};

// The file to read: QUILMO3D_SERVICES when set, else `dossierDonnees` + "services.ini".
QString ServicesConfigPath(const QString& dossierDonnees);
// Reads that file without ever waiting: a missing file gives an empty configuration with no error;
// a link to a missing file, a file others can reach, not a plain file, larger than 64 KiB or
// unreadable gives only `error`.
ServicesConfig ReadServicesConfig(const QString& dossierDonnees);
// Parses the text of such a file (sections, key=value, '#' or ';' comments, a value kept whole,
// '=' and ',' included).
ServicesConfig ParseServicesConfig(const QByteArray& texte);
// A base address with its path ending in '/', so that relative paths resolve under it.
QUrl ServiceUrl(const QUrl& base, const QString& chemin);
