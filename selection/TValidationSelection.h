#pragma once

// Entry and validation of the extended selection apart from its widgets. A visit either creates
// terminals where the distribution puts them, or changes one terminal that the placement page
// hands over by number: the number is resolved at entry and again at validation, so a terminal
// deleted meanwhile is never touched.

#include "model/TSelection.h"
#include "platform/TDateTime.h"

#include <QList>
#include <QStringList>

#include <functional>

class TBaseDiffuseur;
class TProjet;
class TBaseTerminalLigne;
class TLocal;
class TRepartition;
class TUnite;

// The row chosen in the results grid: its article and the row's own copy of the line with its
// results (slot groups included).
struct TLigneChoisie
{
    const TBaseDiffuseur* Article = nullptr;
    const TBaseTerminalLigne* Ligne = nullptr;
    bool PanneauFentesVisible = false;
};

struct TEntreeSelection
{
    // The terminal to change no longer exists: the page shows the placement page instead.
    bool UniteDisparue = false;
    // The terminal to change, resolved now (not to be kept past this call's caller).
    TUnite* Unite = nullptr;
};

struct TResultatValidation
{
    // Code of the distribution's fit check (-1 all fit); above 0 nothing was created and the page
    // stays, with CaptionsEnRouge turned red and bold.
    int CodeErreur = -1;
    QStringList CaptionsEnRouge;
    QList<TUnite*> UnitesCreees; // in the order of the positions; the last is UniteCourante
    TUnite* UniteModifiee = nullptr;
    bool ProjetModifie = false; // the project's modification date was set
    bool OuvrirPlacement = false; // page 8 opens (page 11 not put on the back stack)
};

// Called once after terminals are created, with the last one: the page rebuilds the project tree
// and focuses that terminal's node.
using ReconstructionArbre = std::function<void(TUnite* pDerniere)>;

class TValidationSelection
{
public:
    // The page is shown: remembers whether a terminal is changed, and its mounting and air
    // direction, for the whole visit.
    TEntreeSelection Entre(const TSelection& pSelection, TLocal* pLocal);

    bool ChangementUnite() const { return FNumUnite > 0; }
    int NumUnite() const { return FNumUnite; }
    // Mounting and air direction of the changed terminal at entry.
    int PoseConservee() const { return FPose; }
    int SensAirConserve() const { return FSensAir; }

    // The terminal to change as the room holds it now; null when it was deleted or none is changed.
    TUnite* UniteEnCours(const TLocal* pLocal) const;

    // Index of the first row whose line has the changed terminal's sizes (D, L except for a linear
    // diffuser, H) and range; -1 when none.
    static int LignePreselectionnee(const QList<const TBaseTerminalLigne*>& pLignes, const TBaseTerminalLigne& pLigneUnite,
                                    bool pLineaire);

    // Validation of the chosen row into pLocal with the selection's inputs. pArbre is called at most
    // once, after the last terminal is created.
    TResultatValidation Valide(const TLigneChoisie& pChoix, const TSelection& pSelection, TLocal* pLocal,
                               const TRepartition& pRepartition, TDateTime pMaintenant,
                               const ReconstructionArbre& pArbre = {}) const;

private:
    int FNumUnite = 0;
    int FPose = 0;
    int FSensAir = 0;
};

// Buttons of the page frame: cancel for a designer, new selection and the PDF report in quick
// selection; validation (or the PDF) only once a row is chosen.
struct TBoutonsSelection
{
    bool Annuler = true;
    bool NouvelleSelection = false;
    bool Pdf = false;
    bool Valider = false;
};
TBoutonsSelection BoutonsSelection(bool pSelectionRapide, bool pLigneChoisie);

// The notice that the damper is not chosen in the options: shown at entry when the damper row is
// shown, the project still asks for it and the session is not a quick selection.
bool AfficherInfoRegistre(bool pRangeeRegistreVisible, const TProjet* pProjet, bool pSelectionRapide);
// The notice is closed: by its Ok button with "do not show again" ticked, the project stops asking;
// a click beside it closes it and keeps the project as it was.
void FermeInfoRegistre(TProjet* pProjet, bool pParOk, bool pNePlusAfficher);
