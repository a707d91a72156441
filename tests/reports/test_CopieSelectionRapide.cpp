// The quick selection's terminal takes the grid's chosen row: a table of rows (round, rectangular,
// linear with its typed length, slot diffusers with and without the slot panel) over a terminal that
// starts with another product, then the rows that give nothing to copy.

#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTerminalLigne.h"
#include "model/TSelection.h"
#include "model/TUnite.h"
#include "reports/CopieSelectionRapide.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

// Builds a grid row with the given diameter, length and height, where -1 marks a dimension the
// product does not have. Qmax and NR get fixed values that the first test looks for again in the
// terminal.
std::shared_ptr<TBaseTerminalLigne> Ligne(int d, int l, int h)
{
    auto ligne = std::make_shared<TBaseTerminalLigne>();
    ligne->D_mm = d;
    ligne->L_mm = l;
    ligne->H_mm = h;
    // The 40 mm gap keeps LExt_mm distinct from L_mm, so the table can tell a kept row length
    // (1000 and 1040) from a typed one, which goes into both fields (2487 and 2487). Without a
    // length, LExt_mm stays at -1 instead of becoming 39.
    ligne->LExt_mm = l > 0 ? l + 40 : -1;
    ligne->Qmax = 420.0;
    ligne->indicateurs->NR = 31.5;
    return ligne;
}

// A terminal that already holds another product, so that a field left alone shows.
void Ancien(TUnite& u)
{
    // These values differ from what the selections carry (family 77 against 12, jet shape 9
    // against 3, flow 10 against 380), so an assertion can tell an old value from a copied one.
    u.SetIdFam(77);
    u.SetPhoto(QStringLiteral("ancienne.jpg"));
    auto l = std::make_unique<TBaseTerminalLigne>();
    l->D_mm = 100;
    l->L_mm = 100;
    l->H_mm = 100;
    l->LExt_mm = 140;
    u.SetTerminalLigne(std::move(l));
    THypotheseCalcul h = InitHypotheseCalcul();
    h.pDebit = 10.0;
    u.SetHypotheses(h);
    u.SetFormeJetDAir(9);
    u.SetNombreFentesReglables(7);
    // The rows with the panel hidden expect this same 4 after the copy: the configuration number
    // must be left alone, while the 7 slots set just above must drop to 0.
    u.SetNumConfigFentesReglables(4);
}

} // namespace

TEST(CopieSelectionRapide, TheChosenRowBecomesTheTerminal)
{
    struct Cas
    {
        const char* nom;
        int d, l, h;
        bool lineaire;
        double longueur;
        bool panneau;
        bool akPartiels, reglables, fixes;
        int noConfig;
        // expected
        int L, LExt, config, fentes;
    };
    // NaN plays the length that could not be read. It compares false with every number and has no
    // defined conversion to int, so the copy must rule it out before truncating.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // How the expected columns follow from the inputs: config is noConfig when the panel is shown,
    // otherwise the old 4. fentes is the row's height value when the panel is shown and one of the
    // three slot flags is set, otherwise 0; the last row has the panel but no flag, so it gets
    // config 6 and 0 slots. The round and rectangular rows carry a typed length of 2500 that must
    // be ignored because lineaire is false.
    const Cas cas[] = {
        {"round", 250, -1, -1, false, 2500.0, false, false, false, false, 0, -1, -1, 4, 0},
        {"rectangular", -1, 600, 300, false, 2500.0, false, false, false, false, 0, 600, 640, 4, 0},
        {"linear takes the typed length, truncated", -1, 1000, 2, true, 2487.9, false, false, false, false, 0,
         2487, 2487, 4, 0},
        {"linear with a length that does not read keeps the line's", -1, 1000, 2, true, nan, false, false, false,
         false, 0, 1000, 1040, 4, 0},
        {"adjustable slots, panel shown", -1, 1200, 4, true, 1200.0, true, false, true, false, 3, 1200, 1200, 3, 4},
        {"partial Ak, panel shown", -1, 600, 2, false, 0.0, true, true, false, false, 2, 600, 640, 2, 2},
        {"fixed slots, panel shown", -1, 600, 3, false, 0.0, true, false, false, true, 1, 600, 640, 1, 3},
        {"partial Ak, panel hidden", -1, 600, 2, false, 0.0, false, true, false, false, 2, 600, 640, 4, 0},
        {"panel shown for a diffuser without slots", -1, 600, 5, false, 0.0, true, false, false, false, 6, 600, 640,
         6, 0},
    };
    for (const Cas& c : cas) {
        TBaseDiffuseur article;
        article.id_fam = 12;
        article.FormeJetDair = 3;
        TSelection sel;
        sel.FPhoto = QStringLiteral("choisie.jpg");
        sel.FHypotheses = InitHypotheseCalcul();
        sel.FHypotheses.pDebit = 380.0;
        sel.FHypotheses.psens_air = 2;
        sel.FHypotheses.pLongueur_mm = c.longueur;
        sel.IsFlagLineaire = c.lineaire;
        sel.IsAkPartiels = c.akPartiels;
        sel.IsDiffuseurFentesReglables = c.reglables;
        sel.IsDiffuseurFentesFixes = c.fixes;
        sel.No_Config_Fentes_Reglables = c.noConfig;
        auto source = Ligne(c.d, c.l, c.h);
        // The selection holds a plain pointer to article, which therefore has to outlive the copy.
        // The row is shared, which lets the test alter it afterwards through source.
        sel.FLigneGrille = {&article, source, c.panneau};
        TUnite u(nullptr);
        Ancien(u);

        // An assertion that stops the test, because the checks below dereference the terminal's
        // line.
        ASSERT_TRUE(CopieLigneChoisie(u, sel)) << c.nom;
        EXPECT_EQ(u.IdFam(), 12) << c.nom;
        EXPECT_EQ(u.Photo(), QStringLiteral("choisie.jpg")) << c.nom;
        const TBaseTerminalLigne& l = *u.TerminalLigne();
        EXPECT_EQ(l.D_mm, c.d) << c.nom;
        EXPECT_EQ(l.H_mm, c.h) << c.nom;
        EXPECT_EQ(l.L_mm, c.L) << c.nom;
        EXPECT_EQ(l.LExt_mm, c.LExt) << c.nom;
        EXPECT_DOUBLE_EQ(l.Qmax, 420.0) << c.nom;
        EXPECT_DOUBLE_EQ(l.indicateurs->NR, 31.5) << c.nom;
        EXPECT_DOUBLE_EQ(u.Hypotheses().pDebit, 380.0) << c.nom;
        EXPECT_EQ(u.Hypotheses().psens_air, 2) << c.nom;
        EXPECT_EQ(u.FormeJetDAir(), 3) << c.nom;
        EXPECT_EQ(u.NumConfigFentesReglables(), c.config) << c.nom;
        EXPECT_EQ(u.NombreFentesReglables(), c.fentes) << c.nom;
        // the terminal owns a copy: the grid's row stays as it was and later changes to it do not reach it
        EXPECT_EQ(source->L_mm, c.l) << c.nom;
        // 99 is not a height used in the table, so a terminal still sharing the row's object would
        // show it at once.
        source->H_mm = 99;
        EXPECT_EQ(u.TerminalLigne()->H_mm, c.h) << c.nom;
    }
}

// The copy needs both an article and a line. When either is missing it returns false and must not
// have written a single field, even though the rest of the selection is filled in.
TEST(CopieSelectionRapide, NothingToCopyLeavesTheTerminalAlone)
{
    TBaseDiffuseur article;
    article.id_fam = 12;
    struct Cas
    {
        const char* nom;
        TLigneGrilleChoisie ligne;
    };
    const Cas cas[] = {
        {"no row chosen", {}},
        {"a row without a line", {&article, nullptr, true}},
        {"a line without an article", {nullptr, Ligne(250, -1, -1), false}},
    };
    for (const Cas& c : cas) {
        TSelection sel;
        // The selection is given values unlike the terminal's, so a copy that began before
        // checking the row would be caught: flow 380 over 10, configuration 2 over 4.
        sel.FPhoto = QStringLiteral("choisie.jpg");
        sel.FHypotheses.pDebit = 380.0;
        sel.IsAkPartiels = true;
        sel.No_Config_Fentes_Reglables = 2;
        sel.FLigneGrille = c.ligne;
        TUnite u(nullptr);
        Ancien(u);
        EXPECT_FALSE(CopieLigneChoisie(u, sel)) << c.nom;
        EXPECT_EQ(u.IdFam(), 77) << c.nom;
        EXPECT_EQ(u.Photo(), QStringLiteral("ancienne.jpg")) << c.nom;
        EXPECT_EQ(u.TerminalLigne()->L_mm, 100) << c.nom;
        EXPECT_DOUBLE_EQ(u.Hypotheses().pDebit, 10.0) << c.nom;
        EXPECT_EQ(u.FormeJetDAir(), 9) << c.nom;
        EXPECT_EQ(u.NombreFentesReglables(), 7) << c.nom;
        EXPECT_EQ(u.NumConfigFentesReglables(), 4) << c.nom;
    }
}
