#pragma once

// The rows of the extended selection's results grid, without the grid: every product line of the
// proposed families that qualifies for one copy of the inputs, with its figures kept as numbers in
// native units. A row owns a copy of its line taken right after its family was computed: the
// catalogue's lines are shared working storage that any later computation overwrites, and what the
// grid shows and what validation stores must stay the figures of this refill.

#include "catalogue/THypotheseCalcul.h"
#include "selection/UnitesSelection.h"

#include <QList>
#include <QString>
#include <QtCore/qnamespace.h>

#include <array>
#include <memory>
#include <vector>

class TBaseDiffuseur;
class TBaseTech;
class TBaseTerminalLigne;
struct TSelection;

enum ColonneGrille
{
    colNom,
    colDimStandard,
    colD,
    colL,
    colH,
    colAk,
    colVk,
    colLwdBA,
    colLwNR,
    colPortee,
    colPdc,
    colPdcReprise,
    colCorrectionChute,
    colDebit,
};
constexpr int NB_COLONNES_GRILLE = 14;

struct LigneGrille
{
    TBaseDiffuseur* article = nullptr; // the catalogue's article, for what validation takes from it
    int noLigne = 0;                   // 1-based position of the line among the article's lines
    std::shared_ptr<TBaseTerminalLigne> ligne; // the row's own copy, results included
    QString famille;
    bool dimStandard = false;
    int D_mm = -1, L_mm = -1, H_mm = -1;
    double ak = 0, vk = 0, lt = -1, pdc = 0, kChute = 0, debit = 0;
    double niveauA = 0;    // A-weighted level; NaN when the article has no acoustic computation
    double pdcReprise = 0; // extract side of a combined article; NaN otherwise
    int sensAir = 1;
};

struct ResultatRemplissage
{
    bool trouve = false;        // at least one row
    bool gammeStandard = false; // the range the rows were computed in (the copy's pIsGammeStandard)
    bool echec = false;         // a computation raised: the rows so far stay
};

class TGrilleResultats
{
public:
    // Recomputes every family of pListeIdFam (ids without an article are skipped) with one copy of
    // pSel.FHypotheses in the extended range; when the first family has no qualifying line there,
    // it and the families after it are computed in the standard range. A sort chosen stays.
    ResultatRemplissage Remplit(const QList<int>& pListeIdFam, const TSelection& pSel, TBaseTech& pBase);
    void Vide();

    const std::vector<LigneGrille>& Lignes() const { return FLignes; }
    std::vector<LigneGrille>& Lignes() { return FLignes; }
    int NombreLignes() const { return static_cast<int>(FLignes.size()); }
    bool ColonneMasquee(int pCol) const { return pCol >= 0 && pCol < NB_COLONNES_GRILLE && FMasquees[pCol]; }

    // Sorts the rows on the column's numbers (texts for the name); kept by the next refills.
    // A column below 0 forgets the sort. The answer gives the new position of each row by its
    // position before; empty when no row moved.
    std::vector<int> Trie(int pCol, Qt::SortOrder pOrdre);
    int ColonneTri() const { return FColonneTri; }
    Qt::SortOrder OrdreTri() const { return FOrdreTri; }

    static QString Entete(int pCol, const UnitesSelection& pUnites);
    // Width a column is drawn with (pixels); the name column is sized from its texts instead.
    static int LargeurColonne(int pCol);
    // Pixel size of Arial in a cell: 12 for the header and the name column, 14 for the figures.
    static int TaillePoliceCellule(int pCol);
    static constexpr int TAILLE_POLICE_ENTETE = 12;
    static QString TexteCellule(const LigneGrille& pLigne, int pCol, const UnitesSelection& pUnites);
    // The number a column sorts on; -infinity for a cell shown "-" or empty.
    static double Cle(const LigneGrille& pLigne, int pCol);

private:
    void AjouteLignes(TBaseDiffuseur* pArticle, const THypotheseCalcul& pHyp, const QString& pFamille);
    std::vector<int> AppliqueTri();
    void CalculeMasquees(const TSelection& pSel);

    std::vector<LigneGrille> FLignes;
    std::vector<size_t> FOrdre;
    std::vector<double> FCles;
    std::array<bool, NB_COLONNES_GRILLE> FMasquees{};
    int FColonneTri = -1;
    Qt::SortOrder FOrdreTri = Qt::AscendingOrder;
};
