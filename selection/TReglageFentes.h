#pragma once

// The slot settings of the row chosen in the results grid, without the panel: which settings apply
// (up to six buttons), the chosen one, its scheme picture and the effective area, velocity and throw
// of each slot group. A setting number outside the matrix (none chosen yet, or a terminal that never
// had one) chooses nothing and never reads the matrix.

#include "selection/UnitesSelection.h"

#include <QList>
#include <QString>
#include <QStringList>

class TBaseTech;
struct LigneGrille;
struct TSelection;

constexpr int NB_BOUTONS_FENTES = 6;

struct BoutonFente
{
    int tag = 0; // the setting number (1-based position in the matrix)
    QString texte;
};

class TReglageFentes
{
public:
    // Which settings apply to pLigne (null: no row selected) and the buttons; the answer tells
    // whether the panel is shown. A row to which no setting applies hides it. The setting held by
    // the selection is shown for the row when it is among them, else the first one is chosen.
    bool AfficheConfigs(TSelection& pSel, TBaseTech& pBase, LigneGrille* pLigne, const UnitesSelection& pUnites,
                        const QString& pDossierSchemas);
    // Chooses setting pNoConfig: the selection holds it, and the slot groups of pLigne are computed
    // into the row's own copy of its line.
    void AfficheReglage(TSelection& pSel, TBaseTech& pBase, LigneGrille* pLigne, int pNoConfig,
                        const UnitesSelection& pUnites, const QString& pDossierSchemas);

    bool PanneauVisible() const { return FPanneau; }
    const QList<BoutonFente>& Boutons() const { return FBoutons; }
    // The tag of the button drawn as chosen; 0 when none.
    int BoutonChoisi() const { return FChoisi; }
    // Full path of the scheme picture; empty when none.
    QString Schema() const { return FSchema; }
    QStringList Entetes() const { return FEntetes; }
    // One row per slot group: label, Ak, Vk, Lt texts.
    const QList<QStringList>& Lignes() const { return FLignes; }
    bool GrilleVisible() const { return FGrilleVisible; }

private:
    bool FPanneau = false;
    QList<BoutonFente> FBoutons;
    int FChoisi = 0;
    QString FSchema;
    QStringList FEntetes;
    QList<QStringList> FLignes;
    bool FGrilleVisible = false;
};
