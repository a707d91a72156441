#pragma once

// What the extended selection page does on each event, without its widgets: the inputs, the results
// grid and the slot settings of the chosen row, tied in the order every event needs. The spatial
// distribution is reached through IDistributionSelection (the count of terminals sharing the typed
// flow, and its layout for a mounting).

#include "selection/TEntreesSelection.h"
#include "selection/TModeleGrilleResultats.h"
#include "selection/TReglageFentes.h"

#include <QPersistentModelIndex>

class TBaseTech;
struct TSelection;

class IDistributionSelection
{
public:
    virtual ~IDistributionSelection() = default;
    virtual int NombreTotalUnites() const = 0;
    // Lays the panel out again for a mounting: the counts go back to their defaults.
    virtual void AfficheDistributionSpatiale(int pPose) = 0;
};

class TSelectionEtendue
{
public:
    TSelectionEtendue(TSelection& pSel, TBaseTech& pBase, IDistributionSelection& pDistribution);

    // Page entry: inputs from the first proposed family, then the grid. pContexte is kept for the
    // later events.
    void Ouvre(const ContexteEntrees& pContexte, const QString& pDossierSchemas);
    // A combo changed by the user: recomputes. A new mounting lays the distribution out first, so
    // the flow is shared over the terminals the new layout holds.
    void ChangeCombo(ComboEntree pCombo, int pPosition);
    // A key released in an edit: the text is read (a refused one keeps the value held) and the grid
    // recomputed.
    void ChangeEdit(EditEntree pEdit, const QString& pTexte);
    // A count of the distribution changed.
    void ChangeDistribution();
    // Inputs read back, then the grid refilled; nothing without proposed families.
    ResultatRemplissage RecalculeResultats();
    // A click on a grid row (position in the model's order): the slot panel for that row; the row
    // is kept in the selection's FLigneGrille until the next refill.
    bool ChoisitLigne(int pRow);
    // Entry for a terminal being changed: the first row with the terminal's D, L (not for a linear
    // diffuser), H and range is chosen, and the terminal's own slot setting shown when the panel
    // applies. The row chosen; -1 when none qualifies any more (nothing is chosen then).
    int ChoisitLigneDuTerminal(int pD_mm, int pL_mm, int pH_mm, bool pDimStandard);
    void ChoisitReglage(int pNoConfig);
    // The chosen row's position now: a sort moves it with its line.
    int LigneChoisie() const { return FLigneChoisie.isValid() ? FLigneChoisie.row() : -1; }
    LigneGrille* Ligne() { return FModele.Ligne(LigneChoisie()); }
    TEntreesSelection& Entrees() { return FEntrees; }
    TModeleGrilleResultats& Modele() { return FModele; }
    TReglageFentes& Fentes() { return FFentes; }
    bool AucuneDimension() const { return FAucuneDimension; }

private:
    ResultatRemplissage Remplit();
    // The chosen row (or none) goes into the selection, where the quick report reads it.
    void RetientLigne();

    TSelection& FSel;
    TBaseTech& FBase;
    IDistributionSelection& FDistribution;
    ContexteEntrees FContexte;
    QString FDossierSchemas;
    TEntreesSelection FEntrees;
    TModeleGrilleResultats FModele;
    TReglageFentes FFentes;
    // Declared after the model, which it points into. A refill of the model drops it.
    QPersistentModelIndex FLigneChoisie;
    bool FAucuneDimension = false;
};
