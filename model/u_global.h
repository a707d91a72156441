#pragma once

// State of the editing session that pages and the main window share: what is selected, what waits
// for confirmation, the quick-selection mode. The shell sets them at start-up.

#include "model/u_geometrie.h"

#include <QStringList>

// The current project is a temporary quick-selection project (never in the session's list).
extern bool ModeSelectionRapide;
// That temporary project, owned through this pointer; null outside a quick selection.
class TProjet;
extern TProjet* ProjetTemporaire;
// Room dimensions typed on the room page wait for the question asked before the next navigation.
extern bool DimensionsLocalModifiees;
// The listening point is shown on the current page.
extern bool AfficherOreille;
// Set by the report around a residual-velocity search.
extern bool ImpressionVrEnCours;
// Number of the terminal selected on the placement page, of the zone selected on the zone page; -1.
extern int NumUniteSelectionnee;
extern int NumInterditSelectionne;
// The camera the 3D page saved when it returned to the 2D editor.
extern TDrapeauEtPoint3D CameraVue3DSauvegardee;
// Designations never offered as default options ("blackListeOptionsParDefaut.csv").
extern QStringList ListeNoireOptionsParDefaut;
// The blacklist file read: one designation a line, trimmed, blank lines left out; a file that cannot be
// read gives an empty list.
QStringList LitListeNoireOptionsParDefaut(const QString& pChemin);
// Whether a kmat line's Desig_Carac is excluded from the default options: equal to an entry of the
// list, letter case aside, blanks not (a kmat code with a stray blank is another code).
bool EstDansListeNoireOptionsParDefaut(const QString& pDesigCarac,
                                       const QStringList& pListe = ListeNoireOptionsParDefaut);
