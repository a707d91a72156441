#pragma once

// Opening a project from its file and importing an exchange file (".qm3d") under a new identifier.
// The documents and the writing of project files are the data module's.

#include <QString>
#include <QStringList>

class TDataModuleQuilmo;
class TProjet;
class TSession;

// Opens a known project from its file in the per-user folder (its identifier + ".xml"): the
// buildings are emptied, the session's default options taken, then the file is read with its
// identifier. False, the project unchanged, when the file is missing, cannot be parsed or has no
// "projetquilmo_2" root; `erreur` then says why. Values out of range (ValeursHorsPlage) do not stop
// the opening; they are listed in `pHorsPlage`.
bool OuvreProjet(TProjet* pProjet, TDataModuleQuilmo* pModule, QString* erreur = nullptr,
                 QStringList* pHorsPlage = nullptr);

// Imports an exchange file: a new project of the session (new number, new identifier) reads the
// file without its identifier and without the session's default options, is written at once to
// the file of its new identifier from the model, so the file carries that identifier, and is put in
// the folder `pDossierParent`. Returns the project, appended to the session, or nullptr (nothing
// added) when the file cannot be read or has no "projetquilmo_2" root; a failed write is reported
// in `erreur` but the project stays in the session, as it is in memory. Values out of range are
// listed in `pHorsPlage`, as for an opening.
TProjet* ImporteFichierEchange(const QString& pFichier, TSession* pSession, int pDossierParent,
                               TDataModuleQuilmo* pModule, QString* erreur = nullptr,
                               QStringList* pHorsPlage = nullptr);

// The values of a project read from a file that no project can hold: a room size (length, width or
// height) not above zero. They are kept as read, so that saving the project unchanged writes the
// same file, and reported for the user to correct: one line per room, "building / room (L × W × H
// unit)" in the session's display unit. Empty when every value is in range.
QStringList ValeursHorsPlage(const TProjet& pProjet);
