#pragma once

// The arguments of the report command, read apart from the run (the run is shell/RapportLigneCommande):
//   quilmo3d --rapport PROJECT.xml|.qm3d --sortie FILE.pdf [--langue fr|en|1..17]
//            [--vues avant,troisquart,...|aucune] [--vr] [--sans-docs] [--parametres session.xml]

#include "model/VuesRapport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct TArgumentsRapport
{
    QString Projet;
    QString Sortie;
    QString Parametres;
    // 1..17; 0 for the settings' language.
    int Langue = 0;
    ChoixVues Vues{true, false, false, false, false, false, true};
    bool Vr = false;
    bool DocsTech = true;
};

// What the command says on standard error: a message id of the translation tables and its arguments,
// put in words once the language is known.
struct TMessageCli
{
    QString Id;
    QStringList Arguments;
    // In the current language; the English text when the tables could not be read.
    QString Texte() const;
};

// True when the arguments ask for a report: the program then opens no window.
bool DemandeRapport(const QStringList& pArguments);

// Reads the arguments that follow the program's name. False with the first fault found.
bool LitArgumentsRapport(const QStringList& pArguments, TArgumentsRapport& vArgs, TMessageCli& vErreur);

// The arguments as the system hands them over (bytes), taken as file names are: false, naming the
// argument, when one is no text of the system's encoding. Such a name could not be opened or written
// again under the same bytes, so the command refuses it rather than use another file.
bool DecodeArguments(const QList<QByteArray>& pBruts, QStringList& vArguments, TMessageCli& vErreur);

// Why a report must not be written at pSortie; an empty Id when it may. A name that ends as a
// folder's ("x.pdf/") or goes through a folder that does not exist before a ".." names no file the
// save could write: refused, as the name given, not cleaned of either. Where the write lands, links
// followed as the system follows them (a dangling one included), must not be the project or the
// settings the run reads. No name on the way, the one given included, may be in the resource folder
// in use (pRessource: the data sheets the report merges). Neither where it lands nor any name a link
// leads it through may be a file of the program's data folders (pDossiersDonnees), except pPermis
// reached without a link (the print panel's own report file; the command gives none: it writes
// nothing there). A chain that leads to no file (a loop, or more links than the system follows) is
// refused with the system's reason. A hard link is a name of its own, which the save replaces: it is
// not refused. Any other link has its target written. vCible, when given, receives the name checked
// last: the file the write may replace.
TMessageCli RefusSortieRapport(const QString& pSortie, const QString& pProjet, const QString& pParametres,
                               const QStringList& pDossiersDonnees, const QString& pRessource,
                               const QString& pPermis = {}, QString* vCible = nullptr);
