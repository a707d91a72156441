#pragma once

// The quote file for the maker's ordering tool: a flat list of articles in which each building, room
// and terminal is announced by a heading article, then the terminal's product and its chosen
// accessories with their options. XML in ISO-8859-1; a character that Latin-1 cannot hold is written
// as a character reference ("&#321;"), so every name reaches the tool whole.

#include "platform/SaveFile.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <vector>

class TBaseTech;
class TLignesKmat;
class TProjet;

// A terminal or accessory whose article the catalogue does not have (or, for an accessory, that is
// no plenum, damper, mounting or filter): its article is written empty and the user is told.
struct ArticleAbsentDevis
{
    QString batiment;
    QString local;
    int numUnite = 0;
    int idFam = 0;          // the terminal's family, or the accessory's as read from its text
    bool accessoire = false;

    bool operator==(const ArticleAbsentDevis&) const = default;
};

// The whole file, declaration included. `kmat` names the options' characteristics (empty names
// without it); family names and air functions come from the current translation tables.
// Articles left empty are appended to `absents` when given.
QByteArray DocumentDevis(const TProjet& projet, const TBaseTech& base, const TLignesKmat* kmat, const QDate& jour,
                         std::vector<ArticleAbsentDevis>* absents = nullptr);

struct ResultatDevis
{
    enum class Etat {
        Ecrit,         // the file holds the project's quote
        SansTerminal,  // the project has no terminal: nothing written, the file untouched
        EchecEcriture, // `erreur` says why; the old file, if any, is whole
    };
    Etat etat = Etat::SansTerminal;
    SaveFileError erreur;
    std::vector<ArticleAbsentDevis> absents;
};

// Writes the quote to `chemin` whole or not at all.
ResultatDevis EcritDevis(const QString& chemin, const TProjet& projet, const TBaseTech& base,
                         const TLignesKmat* kmat, const QDate& jour);

// The file name the save dialog proposes: the project's name with what would make a path, a hidden
// file or a name the system refuses replaced by '_', and ".xml". Empty for a name with nothing left.
QString NomFichierDevisPropose(const QString& nomProjet);
