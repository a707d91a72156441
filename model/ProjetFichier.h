#pragma once

// Opening a project from its file and importing an exchange file (".qm3d") under a new identifier.
// The documents and the writing of project files are the data module's.

#include <QString>
#include <QStringList>

class TDataModuleQuilmo;
class TProjet;
class TSession;

namespace pugi {
class xml_node;
}

// How a project document is read: a project file of the data folder takes the session's default
// options first and keeps its identifier; an exchange file is read without either.
enum class TLectureProjet
{
    FichierProjet,
    FichierEchange,
};

// What reading a project for use found, for the caller to tell the user.
struct TProjetPourUsage
{
    QStringList HorsPlage;     // values out of range (ValeursHorsPlage)
    bool UnitesCalculees = true; // every terminal computes as stored
    QString Indisponibles;     // families gone or not offered in the country, "- name" a line
};

// Opens a project for use: its buildings replaced by the document's, then every terminal computed
// again against the current technical base (the file holds inputs and product lines, not their
// sound and throws). The browser's opening, the import and the report command all come through
// here, so that what a page shows and what the report prints are computed alike.
TProjetPourUsage LitProjetPourUsage(TProjet& pProjet, const pugi::xml_node& pRacine, TLectureProjet pLecture);

// Opens a known project from its file in the per-user folder (its identifier + ".xml") for use
// (LitProjetPourUsage, as a project file). The project keeps the identifier its file was found by,
// whatever the file holds inside; its next save writes that one. False, the project unchanged, when the file is missing, cannot be parsed or has no
// "projetquilmo_2" root; `erreur` then says why. Values out of range (ValeursHorsPlage) do not stop
// the opening; they are listed in `pHorsPlage`. The module's project document is emptied once read.
bool OuvreProjet(TProjet* pProjet, TDataModuleQuilmo* pModule, QString* erreur = nullptr,
                 QStringList* pHorsPlage = nullptr);

// Imports an exchange file: a new project of the session (new number, new identifier) reads the
// file for use as an exchange file (LitProjetPourUsage), is written at once to
// the file of its new identifier from the model, so the file carries that identifier, and is put in
// the folder `pDossierParent`. Returns the project, appended to the session, or nullptr (nothing
// added) when the file cannot be read or has no "projetquilmo_2" root; a failed write is reported
// in `erreur` but the project stays in the session, as it is in memory. Values out of range are
// listed in `pHorsPlage`, as for an opening. The module's project document is emptied once read,
// before the file is written.
TProjet* ImporteFichierEchange(const QString& pFichier, TSession* pSession, int pDossierParent,
                               TDataModuleQuilmo* pModule, QString* erreur = nullptr,
                               QStringList* pHorsPlage = nullptr);

// The values of a project read from a file that no project can hold: a room size (length, width or
// height) not above zero. They are kept as read, so that saving the project unchanged writes the
// same file, and reported for the user to correct: one line per room, "building / room (L × W × H
// unit)" in the session's display unit. Empty when every value is in range.
QStringList ValeursHorsPlage(const TProjet& pProjet);
