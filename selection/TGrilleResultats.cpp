/*
 * Builds the rows of a results grid from the calculated lines of several article families, then
 * gives each cell its text, sort key, caption and column width. Filling runs in a fixed order:
 * indicators are calculated on the article, its successful lines are copied into rows, the hidden
 * columns are worked out from those rows, and the current sort is applied again. Rows hold native
 * values; units come in only when a text or a caption is asked for. A missing value is held as NaN
 * or as a size below 1 mm, and the masks, keys and texts each test for it.
 */
#include "selection/TGrilleResultats.h"

#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "catalogue/TBaseTerminalLigne.h"
#include "model/MessagesTraduits.h"
#include "model/TSelection.h"
#include "model/u_units.h"
#include "model/u_units_affichage.h"
#include "model/uf_utilit_acoustique.h"
#include "platform/NumberFormat.h"
#include "platform/NumberRoutines.h"
#include "translation/TTranslation.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace {

using namespace MessagesTraduits;

// Falls back to the given UTF-8 text when the translation is empty, so a caption is not left
// blank.
QString Msg(const QString& traduit, const char* secours)
{
    return traduit.isEmpty() ? QString::fromUtf8(secours) : traduit;
}

// Sort key of a missing value. NaN cannot serve here: it compares false with everything, which
// breaks the ordering std::stable_sort requires. Minus infinity puts these rows first in ascending
// order and last in descending order.
constexpr double kAucun = -std::numeric_limits<double>::infinity();

bool SoufflageOuMixte(int sens) { return sens == 1 || sens == 8; }

// A size below 1 mm is no size (a round line has no L or H).
QString TexteDimension(int mm, const UnitesSelection& u)
{
    if (mm < 1)
        return QStringLiteral("-");
    // Converted first, then rounded to a whole number; in the default rounding mode a half goes to
    // the even neighbour, so 12.5 gives 12.
    return FormatInt(static_cast<qint64>(std::nearbyint(ConvertPetiteLongueur(double(mm), 1, u.petiteLongueur))));
}

// A-weights the octave spectrum of the line and sums it into one level. An article without
// acoustic calculation and a sum that is not finite both come back as NaN, so callers need a
// single test.
double NiveauA(const TBaseDiffuseur& article, int sens, const TBaseTerminalLigne* ligne)
{
    if (!article.can_calcul_acoustic_in_QM3D)
        return std::numeric_limits<double>::quiet_NaN();
    const double n = SommeNiveauxDb(PondereOctavesA(GetSpectreOctaveTerminal(sens, ligne)));
    return std::isfinite(n) ? n : std::numeric_limits<double>::quiet_NaN();
}

} // namespace

// The sort column and order are kept, which lets a refill come back sorted as before.
void TGrilleResultats::Vide()
{
    FLignes.clear();
    FMasquees.fill(false);
}

// Appends to the rows already there. The article's indicators must have just been calculated with
// the same pHyp, since the results are read from its lines and the flow and air direction from
// pHyp.
void TGrilleResultats::AjouteLignes(TBaseDiffuseur* pArticle, const THypotheseCalcul& pHyp, const QString& pFamille)
{
    for (int i = 0; i < pArticle->lignes.Count(); ++i) {
        const TBaseTerminalLigne* source = pArticle->lignes.Items(i);
        if (!source->indicateurs->calculok)
            continue;
        LigneGrille r;
        r.article = pArticle;
        // Counts from 1 over all the article's lines, skipped ones included: if only the first and
        // third succeed, they get 1 and 3.
        r.noLigne = i + 1;
        r.ligne = std::make_shared<TBaseTerminalLigne>();
        r.ligne->CopyFrom(source);
        const TBaseTerminalLigneIndicateurs& ind = *r.ligne->indicateurs;
        r.famille = pFamille;
        r.dimStandard = ind.is_dim_standard;
        r.D_mm = source->D_mm;
        r.L_mm = source->L_mm;
        r.H_mm = source->H_mm;
        r.ak = ind.Ak;
        r.vk = ind.vk;
        r.lt = ind.lt;
        r.pdc = ind.pdc;
        r.kChute = ind.kChute;
        r.debit = pHyp.pDebit;
        r.sensAir = pHyp.psens_air;
        // NaN marks an article without a return side; it sorts as missing and hides the column.
        r.pdcReprise = pArticle->IsCombined ? r.ligne->indicateursReprise->pdc : std::numeric_limits<double>::quiet_NaN();
        r.niveauA = NiveauA(*pArticle, pHyp.psens_air, r.ligne.get());
        FLignes.push_back(std::move(r));
    }
}

ResultatRemplissage TGrilleResultats::Remplit(const QList<int>& pListeIdFam, const TSelection& pSel, TBaseTech& pBase)
{
    ResultatRemplissage res;
    Vide();
    int total = 0;
    // A first pass only to size the vector. The count is an upper bound, as failed lines give no
    // row; ids that do not lead to a TBaseDiffuseur are passed over here and below.
    for (int id : pListeIdFam)
        if (auto* a = dynamic_cast<TBaseDiffuseur*>(pBase.GetArticleByIdFam(id)))
            total += a->lignes.Count();
    FLignes.reserve(static_cast<size_t>(total));
    // One copy for every family: the first family's fallback to the standard range carries on to
    // the families after it.
    THypotheseCalcul copie = pSel.FHypotheses;
    // Starts outside the standard range whatever the selection holds; only the copy changes, not
    // pSel.
    copie.pIsGammeStandard = false;
    try {
        for (int i = 0; i < pListeIdFam.size(); ++i) {
            auto* article = dynamic_cast<TBaseDiffuseur*>(pBase.GetArticleByIdFam(pListeIdFam[i]));
            if (!article)
                continue;
            const QString famille = GetLibelleFamille(article->id_fam);
            article->CalculeIndicateurs(copie, true);
            AjouteLignes(article, copie, famille);
            // Tied to the first position in the list: if that id gives no article, the loop has
            // already moved on and no fallback takes place.
            if (i == 0 && FLignes.empty()) {
                copie.pIsGammeStandard = true;
                article->CalculeIndicateurs(copie, true);
                AjouteLignes(article, copie, famille);
            }
        }
    } catch (const std::exception&) {
        // Rows added before the exception stay, and masks and sort still run on them, so echec and
        // trouve can both be true.
        res.echec = true;
    }
    CalculeMasquees(pSel);
    AppliqueTri();
    res.trouve = !FLignes.empty();
    res.gammeStandard = copie.pIsGammeStandard;
    return res;
}

// One row without a value is enough to hide the column for all: a single line with H_mm at 0 hides
// colH even when the others have a height. With no rows, only the rules on the selection apply.
void TGrilleResultats::CalculeMasquees(const TSelection& pSel)
{
    FMasquees.fill(false);
    for (const LigneGrille& r : FLignes) {
        FMasquees[colD] = FMasquees[colD] || r.D_mm < 1;
        FMasquees[colL] = FMasquees[colL] || r.L_mm < 1;
        FMasquees[colH] = FMasquees[colH] || r.H_mm < 1;
        FMasquees[colPdcReprise] = FMasquees[colPdcReprise] || std::isnan(r.pdcReprise);
    }
    if (pSel.IsAkPartiels && pSel.IsDiffuseurFentesReglables)
        FMasquees[colAk] = FMasquees[colVk] = FMasquees[colPortee] = true;
    const THypotheseCalcul& h = pSel.FHypotheses;
    const bool chute = (pSel.IsDeflexionHorizontaleFixe && (h.pDeflexionHFixe == 2 || h.pDeflexionHFixe == 3)) ||
                       (pSel.IsDeflexionHorizontaleReglable && h.pDeflexionHReglable == 2);
    FMasquees[colCorrectionChute] = !chute;
    FMasquees[colDebit] = true;
}

// A column out of range turns sorting off and leaves the rows in their present order.
std::vector<int> TGrilleResultats::Trie(int pCol, Qt::SortOrder pOrdre)
{
    FColonneTri = pCol >= 0 && pCol < NB_COLONNES_GRILLE ? pCol : -1;
    FOrdreTri = pOrdre;
    return AppliqueTri();
}

// Returns the new position of each old row, so a caller can follow a selected row; the result is
// empty when nothing was sorted.
std::vector<int> TGrilleResultats::AppliqueTri()
{
    std::vector<int> place;
    if (FColonneTri < 0 || FLignes.size() < 2)
        return place;
    // The rows are sorted through their positions and moved once: a row is too large to be moved
    // about by the sort itself at every key release.
    const int col = FColonneTri;
    const bool desc = FOrdreTri == Qt::DescendingOrder;
    const size_t n = FLignes.size();
    FOrdre.resize(n);
    for (size_t i = 0; i < n; ++i)
        FOrdre[i] = i;
    if (col == colNom) {
        // Descending reverses the comparison, not the result, so equal rows keep their relative
        // order both ways.
        std::stable_sort(FOrdre.begin(), FOrdre.end(), [this, desc](size_t a, size_t b) {
            const int c = QString::localeAwareCompare(FLignes[a].famille, FLignes[b].famille);
            return desc ? c > 0 : c < 0;
        });
    } else {
        FCles.resize(n);
        for (size_t i = 0; i < n; ++i)
            FCles[i] = Cle(FLignes[i], col);
        std::stable_sort(FOrdre.begin(), FOrdre.end(),
                         [this, desc](size_t a, size_t b) { return desc ? FCles[a] > FCles[b] : FCles[a] < FCles[b]; });
    }
    // The inverse of FOrdre: {2, 0, 1} gives place {1, 2, 0}. It has to be built before the moves
    // below, which overwrite FOrdre.
    place.resize(n);
    for (size_t i = 0; i < n; ++i)
        place[FOrdre[i]] = static_cast<int>(i);
    // Position i takes row FOrdre[i]: followed cycle by cycle.
    for (size_t i = 0; i < n; ++i) {
        // The value n, which is no valid position, marks a place already filled by an earlier
        // cycle.
        if (FOrdre[i] == i || FOrdre[i] == n)
            continue;
        size_t courant = i;
        // Keeps the row that the first move overwrites. With {2, 0, 1}, row 0 is set aside, row 2
        // goes to place 0, row 1 to place 2, and row 0 ends in place 1.
        LigneGrille tampon = std::move(FLignes[i]);
        while (FOrdre[courant] != i) {
            const size_t suivant = FOrdre[courant];
            FLignes[courant] = std::move(FLignes[suivant]);
            FOrdre[courant] = n;
            courant = suivant;
        }
        FLignes[courant] = std::move(tampon);
        FOrdre[courant] = n;
    }
    return place;
}

// Keys use native values, so changing the display unit does not alter the order. The tests for a
// missing value must match those in TexteCellule, or a row shown as "-" would sort among real
// values.
double TGrilleResultats::Cle(const LigneGrille& r, int pCol)
{
    switch (pCol) {
    case colDimStandard: return r.dimStandard ? 1.0 : 0.0;
    case colD: return r.D_mm < 1 ? kAucun : r.D_mm;
    case colL: return r.L_mm < 1 ? kAucun : r.L_mm;
    case colH: return r.H_mm < 1 ? kAucun : r.H_mm;
    case colAk: return r.ak;
    case colVk: return r.vk;
    case colLwdBA: return std::isnan(r.niveauA) ? kAucun : r.niveauA;
    // The NR figure is the A-weighted level less 5, floored at 0: 38 gives 33, while 3 and 4 both
    // give 0 and tie.
    case colLwNR: return std::isnan(r.niveauA) ? kAucun : std::max(0.0, r.niveauA - 5.0);
    case colPortee: return r.lt >= 0.0 && SoufflageOuMixte(r.sensAir) ? r.lt : kAucun;
    case colPdc: return r.pdc;
    case colPdcReprise: return std::isnan(r.pdcReprise) ? kAucun : r.pdcReprise;
    case colCorrectionChute: return r.kChute;
    case colDebit: return r.debit;
    default: return kAucun;
    }
}

QString TGrilleResultats::TexteCellule(const LigneGrille& r, int pCol, const UnitesSelection& u)
{
    switch (pCol) {
    case colNom: return r.famille;
    case colDimStandard: return r.dimStandard ? Msg(lb_oui, "lb_oui") : Msg(lb_non, "lb_non");
    case colD: return TexteDimension(r.D_mm, u);
    case colL: return TexteDimension(r.L_mm, u);
    case colH: return TexteDimension(r.H_mm, u);
    case colAk: return FormatFixed(ConvertSurface(r.ak, 1, u.surface), 4);
    case colVk: return FormatFixed(ConvertVitesse(r.vk, 1, u.vitesse), 1);
    case colLwdBA: return std::isnan(r.niveauA) ? QStringLiteral("-") : FloatToStrArrondi(0, r.niveauA);
    case colLwNR:
        return std::isnan(r.niveauA) ? QStringLiteral("-")
                                     : QStringLiteral("NR ") + FloatToStrArrondi(0, std::max(0.0, r.niveauA - 5.0));
    case colPortee:
        return r.lt >= 0.0 && SoufflageOuMixte(r.sensAir) ? FormatFixed(ConvertLongueur(r.lt, 1, u.longueur), 2)
                                                          : QStringLiteral("-");
    case colPdc: return FormatFixed(ConvertPression(r.pdc, 1, u.pression), DecimalesPression(u.pression));
    case colPdcReprise:
        return std::isnan(r.pdcReprise) ? QString()
                                        : FormatFixed(ConvertPression(r.pdcReprise, 1, u.pression), DecimalesPression(u.pression));
    case colCorrectionChute: return FormatFixed(ConvertLongueur(r.kChute, 1, u.longueur), 1);
    case colDebit: return FormatFixed(ConvertDebit(r.debit, UNITE_DEBIT_NATIVE, u.debit), DecimalesDebit(u.debit));
    default: return QString();
    }
}

int TGrilleResultats::LargeurColonne(int pCol)
{
    // Indexed by column number, so the widths must follow the order of the column constants; a
    // width left out at the end would silently become 0.
    static constexpr std::array<int, NB_COLONNES_GRILLE> largeurs = {30, 80, 50, 50, 50, 60, 50, 60, 60, 70, 110, 110, 110, 100};
    return pCol >= 0 && pCol < NB_COLONNES_GRILLE ? largeurs[static_cast<size_t>(pCol)] : 0;
}

int TGrilleResultats::TaillePoliceCellule(int pCol)
{
    return pCol == colNom ? TAILLE_POLICE_ENTETE : 14;
}

// Takes the same units as TexteCellule: both must be refreshed together when a unit changes, or
// the caption would no longer match the figures.
QString TGrilleResultats::Entete(int pCol, const UnitesSelection& u)
{
    const QString nl = QStringLiteral("\n");
    auto avec = [&nl](const QString& t, const QString& unite) { return t + nl + QLatin1Char('(') + unite + QLatin1Char(')'); };
    switch (pCol) {
    case colNom: return Msg(lb_nom, "lb_nom");
    // Each space becomes a line break, so a caption of three words takes three lines.
    case colDimStandard: return Msg(lb_Dim_Standard, "lb_Dim_Standard").replace(QLatin1Char(' '), nl);
    case colD: return avec(Msg(lb_D, "lb_D"), LibellePetiteLongueur(u.petiteLongueur));
    case colL: return avec(Msg(lb_L, "lb_L"), LibellePetiteLongueur(u.petiteLongueur));
    case colH: return avec(Msg(lb_H, "lb_H"), LibellePetiteLongueur(u.petiteLongueur));
    case colAk: return avec(Msg(lb_Ak, "lb_Ak"), LibelleSurface(u.surface));
    case colVk: return avec(Msg(lb_Vk, "lb_Vk"), LibelleVitesse(u.vitesse));
    case colLwdBA: return Msg(lb_Lw, "lb_Lw") + nl + QStringLiteral("dB(A)");
    case colLwNR: return Msg(lb_Lw, "lb_Lw") + nl + QStringLiteral("NR");
    case colPortee: return Msg(lb_Portee, "lb_Portee") + nl + QStringLiteral("Lt (") + LibelleLongueur(u.longueur) + QLatin1Char(')');
    case colPdc: return avec(Msg(lb_perte_de_charge, "lb_perte_de_charge"), LibellePression(u.pression));
    case colPdcReprise:
        return Msg(lb_perte_de_charge, "lb_perte_de_charge") + nl + Msg(lb_reprise, "lb_reprise") + QStringLiteral(" (") +
               LibellePression(u.pression) + QLatin1Char(')');
    case colCorrectionChute: return avec(Msg(lb_Correction_de_chute, "lb_Correction_de_chute"), LibelleLongueur(u.longueur));
    case colDebit: return avec(Msg(lb_debit, "lb_debit"), LibelleDebit(u.debit));
    default: return QString();
    }
}
