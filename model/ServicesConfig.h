#pragma once

// Where the maker's services are and how to sign in: read from "services.ini" in the per-user data
// folder (a plain file of ours, readable by its owner only, never in a backup), or from the file that
// QUILMO3D_SERVICES names. Nothing here is ever shown to the user: a message says only that a service
// is not configured.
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
    QString error;  // why the file could not be read, empty when it was or there was none
};

// The file to read: QUILMO3D_SERVICES when set, else `dossierDonnees` + "services.ini".
QString ServicesConfigPath(const QString& dossierDonnees);
ServicesConfig ReadServicesConfig(const QString& dossierDonnees);
// Parses the text of such a file (sections, key=value, '#' or ';' comments, a value kept whole,
// '=' and ',' included).
ServicesConfig ParseServicesConfig(const QByteArray& texte);
// A base address with its path ending in '/', so that relative paths resolve under it.
QUrl ServiceUrl(const QUrl& base, const QString& chemin);
