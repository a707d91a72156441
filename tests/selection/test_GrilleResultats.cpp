/*
 * Checks the result grid from the catalogue's lines to the painted cells. TGrilleResultats is
 * filled from a list of families and a selection, then gives the rows, their texts, their sort
 * keys and the columns to hide; TModeleGrilleResultats offers the same rows to a Qt view, and
 * TSelectionEtendue adds the chosen line and the entries. A fill has to come before the rows,
 * hidden columns or sort are looked at, and a later fill replaces the rows but keeps the sort. The
 * expected figures follow from flow and free area: speed is the flow in m³/h divided by area times
 * 3600.
 */
#include "SelectionFixture.h"

#include "catalogue/TBaseTerminalLigne.h"
#include "selection/TGrilleResultats.h"
#include "selection/TModeleGrilleResultats.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace selection_fixture;

namespace {

// Sets the families and the flow and leaves the other hypotheses at their defaults. At 300 m³/h an
// area of 0.02 m² gives 300 / 72 = 4.17 m/s.
TSelection SelectionPour(QList<int> familles, double debit)
{
    TSelection sel;
    sel.FListeIdFam = familles;
    sel.FHypotheses.pDebit = debit;
    return sel;
}

// A row filled by hand, without catalogue or computation, so that the text tests depend on
// formatting alone. Its flow of 900 is independent of the 300 behind its speed.
LigneGrille LigneConnue()
{
    LigneGrille r;
    r.famille = QStringLiteral("Grille");
    r.dimStandard = true;
    r.D_mm = 0;
    r.L_mm = 600;
    r.H_mm = 300;
    r.ak = 0.02;
    r.vk = 300.0 / (0.02 * 3600.0);
    r.lt = 2.7636;
    // 2.5 × 4.1667² = 43.4 Pa, shown as "43", or as "0,43" in mBar.
    r.pdc = 2.5 * r.vk * r.vk;
    r.kChute = 0.5;
    r.debit = 900.0;
    r.niveauA = 43.2;
    // NaN marks a row without an extract side; its cell is left empty, not dashed.
    r.pdcReprise = std::numeric_limits<double>::quiet_NaN();
    r.sensAir = 1;
    return r;
}

} // namespace

TEST(GrilleResultats, TextesDesCellulesSelonLesUnites)
{
    UnitesSelection metrique;
    UnitesSelection imperial;
    // The second set is not purely imperial: flow goes to l/s (900 / 3.6 = 250) and pressure to
    // mBar, while lengths, speed and area go to inches and feet.
    imperial.debit = 1; // l/s
    imperial.petiteLongueur = 2;
    imperial.longueur = 2;
    imperial.vitesse = 2;
    imperial.surface = 2;
    imperial.pression = 2; // mBar
    struct Cas
    {
        int col;
        const char* metrique;
        const char* imperial;
    };
    // Texts use a decimal comma and round after the conversion: 600 mm / 25.4 = 23.6 gives "24",
    // and 4.1667 m/s × 3.2808 = 13.67 gives "13,7". A zero diameter shows a dash. The NR figure
    // fits the level less 5: 43.2 gives 38.
    const Cas cas[] = {
        {colNom, "Grille", "Grille"},
        {colD, "-", "-"},
        {colL, "600", "24"},
        {colH, "300", "12"},
        {colAk, "0,0200", "0,2153"},
        {colVk, "4,2", "13,7"},
        {colLwdBA, "43", "43"},
        {colLwNR, "NR 38", "NR 38"},
        {colPortee, "2,76", "9,07"},
        {colPdc, "43", "0,43"},
        {colPdcReprise, "", ""},
        {colCorrectionChute, "0,5", "1,6"},
        {colDebit, "900", "250"},
    };
    const LigneGrille r = LigneConnue();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.col);
        EXPECT_EQ(TGrilleResultats::TexteCellule(r, c.col, metrique), QString::fromUtf8(c.metrique));
        EXPECT_EQ(TGrilleResultats::TexteCellule(r, c.col, imperial), QString::fromUtf8(c.imperial));
    }
}

TEST(GrilleResultats, CellulesSansValeur)
{
    // Default units are the metric ones, as in the first column of the table above.
    const UnitesSelection u;
    struct Cas
    {
        const char* nom;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*regle)(LigneGrille&);
        int col;
        const char* attendu;
    };
    // Missing values have several forms: NaN for a level, a negative number for a throw. A throw
    // that was computed, 2.7636 here, is still hidden when the air direction is 3, yet shown when
    // it is 8. A level of 3.0 less 5 would be negative, so NR stops at 0.
    const Cas cas[] = {
        {"level below 5 dB(A): NR 0", [](LigneGrille& r) { r.niveauA = 3.0; }, colLwNR, "NR 0"},
        {"no acoustic computation", [](LigneGrille& r) { r.niveauA = std::nan(""); }, colLwdBA, "-"},
        {"no acoustic computation, NR", [](LigneGrille& r) { r.niveauA = std::nan(""); }, colLwNR, "-"},
        {"extract has no throw", [](LigneGrille& r) { r.sensAir = 3; }, colPortee, "-"},
        {"supply and extract shows it", [](LigneGrille& r) { r.sensAir = 8; }, colPortee, "2,76"},
        {"throw not computed", [](LigneGrille& r) { r.lt = -1.0; }, colPortee, "-"},
        {"extract side of a combined article", [](LigneGrille& r) { r.pdcReprise = 12.4; }, colPdcReprise, "12"},
        {"round line", [](LigneGrille& r) { r.D_mm = 250; }, colD, "250"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // A fresh row per case, so that one adjustment does not carry over into the next.
        LigneGrille r = LigneConnue();
        c.regle(r);
        EXPECT_EQ(TGrilleResultats::TexteCellule(r, c.col, u), QString::fromUtf8(c.attendu));
    }
}

TEST(GrilleResultats, LignesQualifieesDansLOrdreDuCatalogue)
{
    Catalogue cat;
    const TSelection sel = SelectionPour({10, 30}, 300.0);
    TGrilleResultats g;
    const ResultatRemplissage r = g.Remplit(sel.FListeIdFam, sel, cat.base);
    EXPECT_TRUE(r.trouve);
    EXPECT_FALSE(r.gammeStandard);
    // Three lines come from family 10 and one from family 30, in the order of the ids asked for.
    ASSERT_EQ(g.NombreLignes(), 4);
    // Free areas in the expected row order. They are neither rising nor falling, so an unwanted
    // sort would show.
    const double aks[] = {0.02, 0.04, 0.01, 0.03};
    for (int i = 0; i < 4; ++i) {
        const LigneGrille& l = g.Lignes()[static_cast<size_t>(i)];
        EXPECT_EQ(l.article, i < 3 ? cat.f10 : cat.f30);
        // Line numbers start at 1 and start again with the next article: 1, 2, 3, then 1.
        EXPECT_EQ(l.noLigne, i < 3 ? i + 1 : 1);
        EXPECT_FALSE(l.dimStandard);
        EXPECT_NEAR(l.vk, 300.0 / (aks[i] * 3600.0), 1e-9);
        EXPECT_NEAR(l.pdc, 2.5 * l.vk * l.vk, 1e-9);
        EXPECT_DOUBLE_EQ(l.debit, 300.0);
        EXPECT_TRUE(std::isnan(l.niveauA)); // no acoustic computation for these articles
    }
    // The combined article's extract side: its own area and law, 3 vk².
    const double vkR = 300.0 / (0.03 * 3600.0);
    // The speed through the extract area is 300 / 108 = 2.78 m/s, hence a drop of 3 × 7.716 =
    // 23.15 Pa.
    EXPECT_NEAR(g.Lignes()[3].pdcReprise, 3.0 * vkR * vkR, 1e-9);
}

TEST(GrilleResultats, RepliSurLaGammeStandard)
{
    struct Cas
    {
        const char* nom;
        QList<int> familles;
        bool standard;
        QList<int> familleDesLignes;
    };
    // The first id decides on the fallback, and the range it leads to holds for the whole fill.
    // With {10, 20} family 10 qualifies in the extended range, so family 20 adds no row even
    // though it has standard lines.
    const Cas cas[] = {
        // Family 20 has no configurable line: its standard lines, then family 10's standard ones.
        {"first family standard only", {20, 10}, true, {20, 20, 10, 10}},
        // Family 50 qualifies nowhere: family 10 is computed in the standard range all the same.
        {"first family qualifies nowhere", {50, 10}, true, {10, 10}},
        // No article for the first id: nothing to fall back for.
        {"first id without article", {99, 10}, false, {10, 10, 10}},
        {"extended range found", {10, 20}, false, {10, 10, 10}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Catalogue cat;
        TBaseDiffuseur* f50 = Diffuseur(cat.base, 50);
        // An area of 1.0 m² at 300 m³/h gives 0.08 m/s, so slow that this line qualifies in
        // neither range.
        Ligne(*f50, 0, 2000, 1000, 1.0, 1.0, 501, 5001);
        TSelection sel = SelectionPour(c.familles, 300.0);
        TGrilleResultats g;
        const ResultatRemplissage r = g.Remplit(sel.FListeIdFam, sel, cat.base);
        EXPECT_EQ(r.gammeStandard, c.standard);
        QList<int> familles;
        for (const LigneGrille& l : g.Lignes()) {
            familles.append(l.article->id_fam);
            // Rows of the two ranges are not mixed: the flag on the row has to agree with the
            // result of the fill.
            EXPECT_EQ(l.dimStandard, c.standard);
        }
        EXPECT_EQ(familles, c.familleDesLignes);
    }
}

TEST(GrilleResultats, RepliRetenuDansLesEntrees)
{
    Catalogue cat;
    TSelection sel = SelectionPour({20, 10}, 300.0);
    sel.FMode = 2;
    Distribution dist;
    TSelectionEtendue page(sel, cat.base, dist);
    page.Ouvre(ContexteEntrees(), QString());
    // The page writes the fallback into the caller's selection, and the range combo has to show
    // the same choice.
    EXPECT_TRUE(sel.FHypotheses.pIsGammeStandard);
    EXPECT_TRUE(page.Entrees().ValeurChoisie(ComboEntree::cbGamme).toBool());
    EXPECT_EQ(page.Modele().rowCount(), 4);
    EXPECT_FALSE(page.AucuneDimension());

    // Changing the flow refills the grid at once. A zero flow leaves no line, and the page reports
    // that state instead of keeping the old four rows.
    page.ChangeEdit(EditEntree::edDebit, QStringLiteral("0"));
    EXPECT_TRUE(page.AucuneDimension());
    EXPECT_EQ(page.Modele().rowCount(), 0);
}

TEST(GrilleResultats, ColonnesMasquees)
{
    struct Cas
    {
        const char* nom;
        QList<int> familles;
        void (*regle)(TSelection&);
        QList<int> masquees;
    };
    // The expected lists follow ascending column order, as the loop below collects them. Rows
    // decide on the dimension and extract drop columns, while the selection's flags decide on the
    // correction and slot columns. A correction value without its flag, as in the case with 3 and
    // 2, shows nothing. With no rows, the columns that depend on rows stay visible.
    const Cas cas[] = {
        {"rectangular lines", {10}, [](TSelection&) {}, {colD, colPdcReprise, colCorrectionChute, colDebit}},
        {"one round line hides L and H for all", {20}, [](TSelection&) {},
         {colD, colL, colH, colPdcReprise, colCorrectionChute, colDebit}},
        {"combined only shows the extract drop", {30}, [](TSelection&) {}, {colD, colCorrectionChute, colDebit}},
        {"one non-combined row hides the extract drop", {30, 10}, [](TSelection&) {},
         {colD, colPdcReprise, colCorrectionChute, colDebit}},
        {"adjustable slots: per group instead", {10},
         [](TSelection& s) { s.IsAkPartiels = s.IsDiffuseurFentesReglables = true; },
         {colD, colAk, colVk, colPortee, colPdcReprise, colCorrectionChute, colDebit}},
        {"partial areas alone keep them", {10}, [](TSelection& s) { s.IsAkPartiels = true; },
         {colD, colPdcReprise, colCorrectionChute, colDebit}},
        {"fixed drop correction 15", {10},
         [](TSelection& s) { s.IsDeflexionHorizontaleFixe = true; s.FHypotheses.pDeflexionHFixe = 2; },
         {colD, colPdcReprise, colDebit}},
        {"fixed correction asked of an article without it", {10},
         [](TSelection& s) { s.FHypotheses.pDeflexionHFixe = 3; s.FHypotheses.pDeflexionHReglable = 2; },
         {colD, colPdcReprise, colCorrectionChute, colDebit}},
        {"adjustable drop correction 20", {10},
         [](TSelection& s) { s.IsDeflexionHorizontaleReglable = true; s.FHypotheses.pDeflexionHReglable = 2; },
         {colD, colPdcReprise, colDebit}},
        {"no row hides nothing but the rules", {50}, [](TSelection&) {}, {colCorrectionChute, colDebit}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Catalogue cat;
        TBaseDiffuseur* f50 = Diffuseur(cat.base, 50);
        Ligne(*f50, 0, 2000, 1000, 1.0, 1.0, 501, 5001);
        TSelection sel = SelectionPour(c.familles, 300.0);
        // The adjustment has to come before the fill, since ColonneMasquee takes no selection and
        // answers from what the fill was given.
        c.regle(sel);
        TGrilleResultats g;
        g.Remplit(sel.FListeIdFam, sel, cat.base);
        QList<int> masquees;
        for (int col = 0; col < NB_COLONNES_GRILLE; ++col)
            if (g.ColonneMasquee(col))
                masquees.append(col);
        EXPECT_EQ(masquees, c.masquees);
    }
}

// Other computations on the catalogue's lines (another page, the slot panel, validation of another
// selection) write the same result blocks: the rows keep the figures of their refill.
TEST(GrilleResultats, LesLignesGardentLeursResultats)
{
    Catalogue cat;
    TSelection sel = SelectionPour({10}, 300.0);
    TModeleGrilleResultats modele;
    modele.Remplit(sel.FListeIdFam, sel, cat.base);
    ASSERT_EQ(modele.rowCount(), 3);
    // The texts are kept as shown before the other computation, to be compared with those read
    // after it.
    QStringList avant;
    for (int row = 0; row < 3; ++row)
        avant << modele.data(modele.index(row, colVk)).toString();

    THypotheseCalcul autre = sel.FHypotheses;
    autre.pDebit = 900.0;
    // Runs on the catalogue's own article, as another page would, with three times the flow.
    cat.f10->CalculeIndicateurs(autre, true);
    // Proves that the shared block was really overwritten: 900 / 72 = 12.5 m/s in place of 4.17.
    // Without this the checks below could pass for nothing.
    ASSERT_NEAR(cat.f10->lignes.Items(0)->indicateurs->vk, 900.0 / (0.02 * 3600.0), 1e-9);

    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(modele.data(modele.index(row, colVk)).toString(), avant[row]);
        const LigneGrille* l = modele.Ligne(row);
        // The row holds its own copy of the line, with its own result block; pointing at the
        // catalogue's line would let the 12.5 m/s through.
        EXPECT_NE(l->ligne.get(), cat.f10->lignes.Items(row));
        EXPECT_NEAR(l->ligne->indicateurs->vk, l->vk, 1e-12);
        EXPECT_NEAR(l->ligne->indicateurs->vk, 300.0 / (cat.f10->lignes.Items(row)->Ak_S * 3600.0), 1e-9);
    }
}

TEST(GrilleResultats, TriSurLesNombresGardeApresUnRemplissage)
{
    Catalogue cat;
    TSelection sel = SelectionPour({10, 30}, 300.0);
    TModeleGrilleResultats modele;
    modele.Remplit(sel.FListeIdFam, sel, cat.base);
    modele.sort(colVk, Qt::DescendingOrder);

    // Used for both fills. Speeds are compared through the numeric key role and not the displayed
    // text; at 300 m³/h they run 8.33, 4.17, 2.78, 2.08.
    auto verifie = [&modele](double debit) {
        ASSERT_EQ(modele.rowCount(), 4);
        for (int row = 1; row < modele.rowCount(); ++row)
            EXPECT_GE(modele.data(modele.index(row - 1, colVk), TModeleGrilleResultats::RoleCle).toDouble(),
                      modele.data(modele.index(row, colVk), TModeleGrilleResultats::RoleCle).toDouble());
        // Ak 0.01 first (fastest), 0.04 last.
        EXPECT_NEAR(modele.Ligne(0)->vk, debit / (0.01 * 3600.0), 1e-9);
        EXPECT_NEAR(modele.Ligne(3)->vk, debit / (0.04 * 3600.0), 1e-9);
    };
    verifie(300.0);
    sel.FHypotheses.pDebit = 400.0;
    // No sort is asked for after this fill: the model has to apply the earlier column and order to
    // the new rows by itself.
    modele.Remplit(sel.FListeIdFam, sel, cat.base);
    EXPECT_EQ(modele.Grille().ColonneTri(), colVk);
    verifie(400.0);

    // Texts that sort wrongly as text ("9,0" after "10,4") sort as numbers.
    modele.sort(colVk, Qt::AscendingOrder);
    // The comparison can be strict because the four areas differ, so no two speeds are equal.
    for (int row = 1; row < modele.rowCount(); ++row)
        EXPECT_LT(modele.Ligne(row - 1)->vk, modele.Ligne(row)->vk);
}

TEST(GrilleResultats, SeulesLesCellulesPeintesSontFormatees)
{
    TBaseTech base;
    TBaseDiffuseur* d = Diffuseur(base, 60);
    // Areas run from 0.01 to 0.0399 m², so at 200 m³/h the slowest line reaches about 1.39 m/s.
    // The condition on 2 m/s is therefore switched off below, to have all 300 lines qualify.
    for (int i = 0; i < 300; ++i)
        Ligne(*d, 0, 300 + i, 100 + i, 0.01 + i * 1e-4, 0.01, 600 + i, 0);
    TSelection sel = SelectionPour({60}, 200.0);
    sel.FHypotheses.pIsVkSup2ms = false;
    TModeleGrilleResultats modele;
    modele.Remplit(sel.FListeIdFam, sel, base);
    ASSERT_EQ(modele.rowCount(), 300);
    // Filling computes numbers alone; a text is made when a cell is asked for.
    EXPECT_EQ(modele.TextesFormates(), 0);

    QTableView vue;
    vue.setModel(&modele);
    vue.resize(800, 200);
    vue.show();
    // The pending show events are handled first, then repaint paints at once, so that the counter
    // is read after a real paint.
    QApplication::processEvents();
    vue.repaint();
    const int formates = modele.TextesFormates();
    EXPECT_GT(formates, 0);
    // A view 200 pixels high shows few of the 300 rows. The bound of a quarter of the cells leaves
    // room for differences in style and font, yet fails if the whole grid is formatted.
    EXPECT_LT(formates, 300 * NB_COLONNES_GRILLE / 4);
}

// Rows moved by the sort stay whole: each line once, with its own figures.
TEST(GrilleResultats, TriDeplaceDesLignesEntieres)
{
    TBaseTech base;
    TBaseDiffuseur* d = Diffuseur(base, 70);
    for (int i = 0; i < 97; ++i)
        Ligne(*d, 0, 300 + (i * 37) % 97, 100, 0.01 + ((i * 53) % 97) * 1e-4, 0.01, 700 + i, 0);
    TSelection sel = SelectionPour({70}, 200.0);
    sel.FHypotheses.pIsVkSup2ms = false;
    TGrilleResultats g;
    g.Remplit(sel.FListeIdFam, sel, base);
    ASSERT_EQ(g.NombreLignes(), 97);
    // The sorts follow one another on the same grid, and the order matters: the name sort comes
    // last and starts from the rows sorted by area.
    for (int col : {colL, colAk, colNom}) {
        SCOPED_TRACE(col);
        g.Trie(col, Qt::DescendingOrder);
        std::vector<bool> vue(97, false);
        for (int i = 0; i < g.NombreLignes(); ++i) {
            const LigneGrille& l = g.Lignes()[static_cast<size_t>(i)];
            ASSERT_GE(l.noLigne, 1);
            // With 97 rows and 97 numbers, no repeat means that no line is lost either.
            EXPECT_FALSE(vue[static_cast<size_t>(l.noLigne - 1)]);
            vue[static_cast<size_t>(l.noLigne - 1)] = true;
            // The line number leads back to the catalogue's line whatever the row's position, so a
            // row whose fields were mixed with another's is caught here.
            const TBaseTerminalLigne* source = d->lignes.Items(l.noLigne - 1);
            EXPECT_EQ(l.L_mm, source->L_mm);
            EXPECT_EQ(l.ligne->L_mm, source->L_mm);
            EXPECT_NEAR(l.ak, source->Ak_S, 1e-12);
            // Names are left out of the key comparison; their order is checked through the areas
            // further down.
            if (i > 0 && col != colNom) {
                EXPECT_GE(TGrilleResultats::Cle(g.Lignes()[static_cast<size_t>(i - 1)], col), TGrilleResultats::Cle(l, col));
            }
        }
        // Equal names keep the order of the sort before (the sort is stable).
        if (col == colNom) {
            for (int i = 1; i < g.NombreLignes(); ++i)
                EXPECT_GE(g.Lignes()[static_cast<size_t>(i - 1)].ak, g.Lignes()[static_cast<size_t>(i)].ak);
        }
    }
}

// A sort moves the rows, not the choice: the chosen line stays the one the page, the selection and
// the view's indexes hold, wherever the sort puts it.
TEST(GrilleResultats, LeTriGardeLaLigneChoisie)
{
    struct Cas
    {
        int rangee;
        int colonne;
        Qt::SortOrder ordre;
    };
    // Ak of the rows before any sort: 0.02, 0.04, 0.01.
    const Cas cas[] = {{0, colAk, Qt::DescendingOrder}, {1, colAk, Qt::AscendingOrder},
                       {2, colAk, Qt::AscendingOrder},  {0, colL, Qt::AscendingOrder},
                       {2, colAk, Qt::DescendingOrder}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << "row " << c.rangee << ", column " << c.colonne << ", order " << int(c.ordre));
        Catalogue cat;
        TSelection sel = SelectionPour({10}, 300.0);
        Distribution dist;
        TSelectionEtendue page(sel, cat.base, dist);
        page.Ouvre(ContexteEntrees(), QString());
        TModeleGrilleResultats& m = page.Modele();
        ASSERT_EQ(m.rowCount(), 3);
        page.ChoisitLigne(c.rangee);
        // The address of the row's line serves as its identity: the sort must carry the same
        // object along, not an equal copy.
        const TBaseTerminalLigne* choisie = page.Ligne()->ligne.get();
        // Stands for the view's selection, which Qt keeps in persistent indexes. These follow a
        // line only if the model updates them when it sorts.
        const QPersistentModelIndex vue(m.index(c.rangee, colAk));
        m.sort(c.colonne, c.ordre);
        ASSERT_NE(page.Ligne(), nullptr);
        EXPECT_EQ(page.Ligne()->ligne.get(), choisie);
        // Page, row number and selection are three separate holders of the choice, and all must
        // agree after the sort.
        EXPECT_EQ(m.Ligne(page.LigneChoisie())->ligne.get(), choisie);
        EXPECT_EQ(sel.FLigneGrille.Ligne.get(), choisie);
        ASSERT_TRUE(vue.isValid());
        EXPECT_EQ(m.Ligne(vue.row())->ligne.get(), choisie) << "the view's selection follows its line";
        EXPECT_EQ(vue.column(), int(colAk));
    }
    // A refill leaves no row chosen, sorted or not.
    Catalogue cat;
    TSelection sel = SelectionPour({10}, 300.0);
    Distribution dist;
    TSelectionEtendue page(sel, cat.base, dist);
    page.Ouvre(ContexteEntrees(), QString());
    page.ChoisitLigne(1);
    page.Modele().sort(colAk, Qt::AscendingOrder);
    // The new flow makes new rows, so the earlier choice cannot be carried over: the row number
    // goes back to -1 and the line to null.
    page.ChangeEdit(EditEntree::edDebit, QStringLiteral("400"));
    EXPECT_EQ(page.LigneChoisie(), -1);
    EXPECT_EQ(page.Ligne(), nullptr);
}
