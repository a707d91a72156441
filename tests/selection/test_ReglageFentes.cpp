#include "SelectionFixture.h"

#include "catalogue/TBaseTerminalLigne.h"
#include "selection/TReglageFentes.h"
#include "translation/TTranslation.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace selection_fixture;

namespace {

// The slot diffuser's selection: 600 m³/h over a 2 m linear diffuser, supply.
struct Banc
{
    CatalogueFentes cat;
    TSelection sel;
    Distribution dist;
    QTemporaryDir schemas;
    TSelectionEtendue page{sel, cat.base, dist};

    explicit Banc(int mode = 2)
    {
        sel.FListeIdFam = {40};
        sel.FMode = mode;
        sel.FHypotheses.pDebit = 600.0;
        sel.FHypotheses.pLongueur_mm = 2000.0;
        QFile f(schemas.path() + QStringLiteral("/s2d2g.png"));
        f.open(QIODevice::WriteOnly);
        f.write("png");
        f.close();
        ContexteEntrees ctx;
        ctx.modification = true;
        page.Ouvre(ctx, schemas.path() + QLatin1Char('/'));
    }
};

QList<int> Tags(const TReglageFentes& f)
{
    QList<int> r;
    for (const BoutonFente& b : f.Boutons())
        r.append(b.tag);
    return r;
}

} // namespace

TEST(ReglageFentes, BoutonsDuLigneEtPremierReglageChoisi)
{
    Banc b;
    ASSERT_EQ(b.page.Modele().rowCount(), 1);
    EXPECT_TRUE(b.page.ChoisitLigne(0));
    const TReglageFentes& f = b.page.Fentes();
    EXPECT_TRUE(f.PanneauVisible());
    EXPECT_EQ(Tags(f), QList<int>({1, 2, 3}));
    EXPECT_EQ(f.Boutons()[1].texte, LettresFentes(QStringLiteral("2D+2G")));
    EXPECT_EQ(f.BoutonChoisi(), 1);
    EXPECT_EQ(b.sel.No_Config_Fentes_Reglables, 1);
    EXPECT_TRUE(f.Schema().isEmpty()); // no picture for 4D in the folder
    EXPECT_TRUE(f.GrilleVisible());
    // 4 slots blowing one way: the whole area, 0.02 m² a metre over 2 m.
    ASSERT_EQ(f.Lignes().size(), 1);
    EXPECT_EQ(f.Lignes()[0][0], LettresFentes(QStringLiteral("4D")));
    EXPECT_EQ(f.Lignes()[0][1], QStringLiteral("0,040"));
    EXPECT_EQ(f.Lignes()[0][2], QStringLiteral("4,2"));

    b.page.ChoisitReglage(3);
    EXPECT_EQ(f.BoutonChoisi(), 3);
    EXPECT_EQ(b.sel.No_Config_Fentes_Reglables, 3);
    ASSERT_EQ(f.Lignes().size(), 2);
    EXPECT_EQ(f.Lignes()[0][0], LettresFentes(QStringLiteral("1D")));
    EXPECT_EQ(f.Lignes()[0][1], QStringLiteral("0,010"));
    EXPECT_EQ(f.Lignes()[1][0], LettresFentes(QStringLiteral("3G")));
    EXPECT_EQ(f.Lignes()[1][1], QStringLiteral("0,030"));

    b.page.ChoisitReglage(2);
    EXPECT_EQ(f.Schema(), b.schemas.path() + QStringLiteral("/s2d2g.png"));
}

// The slot groups go into the row's copy: what validation stores; the catalogue's line is left as
// it was.
TEST(ReglageFentes, CalculEcritDansLaCopieDeLaLigne)
{
    Banc b;
    const TBaseTerminalLigne* catalogue = b.cat.f40->lignes.Items(0);
    const double pAk1Avant = catalogue->indicateurs->pAk1;
    const double akAvant = catalogue->indicateurs->Ak;
    b.page.ChoisitLigne(0);
    b.page.ChoisitReglage(2);
    const LigneGrille* l = b.page.Ligne();
    ASSERT_NE(l, nullptr);
    EXPECT_NEAR(l->ligne->indicateurs->pAk1, 0.01, 1e-12);
    EXPECT_NEAR(l->ligne->indicateurs->pAk2, 0.01, 1e-12);
    EXPECT_GT(l->ligne->indicateurs->vk1, 0.0);
    EXPECT_EQ(catalogue->indicateurs->pAk1, pAk1Avant);
    EXPECT_EQ(catalogue->indicateurs->Ak, akAvant);
}

// The computation takes the row's own area even when another computation changed the catalogue's
// line since the refill.
TEST(ReglageFentes, CalculPartDesResultatsDeLaLigne)
{
    Banc b;
    THypotheseCalcul autre = b.sel.FHypotheses;
    autre.pLongueur_mm = 4000.0;
    b.cat.f40->CalculeIndicateurs(autre, true);
    b.page.ChoisitLigne(0);
    b.page.ChoisitReglage(1);
    EXPECT_EQ(b.page.Fentes().Lignes()[0][1], QStringLiteral("0,040"));
}

TEST(ReglageFentes, SensDeLAir)
{
    struct Cas
    {
        int sens;
        bool grille;
    };
    for (const Cas& c : {Cas{1, true}, Cas{3, false}, Cas{8, true}}) {
        SCOPED_TRACE(c.sens);
        Banc b;
        b.page.ChoisitLigne(0);
        b.sel.FHypotheses.psens_air = c.sens;
        b.page.ChoisitReglage(2);
        const TReglageFentes& f = b.page.Fentes();
        EXPECT_EQ(f.BoutonChoisi(), 2);
        EXPECT_EQ(f.Boutons().size(), 3);
        EXPECT_EQ(f.GrilleVisible(), c.grille);
        EXPECT_EQ(b.sel.FHypotheses.psens_air, c.sens);
        // Supply and extract is computed as supply: the same groups as supply.
        if (c.sens != 3) {
            ASSERT_FALSE(f.Lignes().isEmpty());
            EXPECT_EQ(f.Lignes()[0][2], QStringLiteral("4,2"));
        }
    }
}

TEST(ReglageFentes, AucunReglageApplicableMasqueLePanneau)
{
    Banc b;
    b.cat.f40->lignes.Items(0)->H_mm = 3; // no matrix row of 3 slots
    b.page.RecalculeResultats();
    ASSERT_EQ(b.page.Modele().rowCount(), 1);
    EXPECT_FALSE(b.page.ChoisitLigne(0));
    EXPECT_FALSE(b.page.Fentes().PanneauVisible());
    EXPECT_TRUE(b.page.Fentes().Boutons().isEmpty());
    EXPECT_EQ(b.sel.No_Config_Fentes_Reglables, 0);
}

TEST(ReglageFentes, ReglageHorsMatriceNeChoisitRien)
{
    for (int no : {0, -1, 5, 99}) {
        SCOPED_TRACE(no);
        Banc b;
        b.page.ChoisitLigne(0);
        b.page.ChoisitReglage(2);
        ASSERT_EQ(b.page.Fentes().BoutonChoisi(), 2);
        TReglageFentes& f = b.page.Fentes();
        f.AfficheReglage(b.sel, b.cat.base, b.page.Ligne(), no, UnitesSelection(), b.schemas.path() + QLatin1Char('/'));
        EXPECT_EQ(f.BoutonChoisi(), 0);
        EXPECT_TRUE(f.Schema().isEmpty());
        EXPECT_TRUE(f.Lignes().isEmpty());
        EXPECT_EQ(b.sel.No_Config_Fentes_Reglables, 2);
    }
    // Without a matrix at all, any number.
    Banc b;
    b.page.ChoisitLigne(0);
    b.cat.base.Matrice.reset();
    TReglageFentes& f = b.page.Fentes();
    f.AfficheReglage(b.sel, b.cat.base, b.page.Ligne(), 1, UnitesSelection(), QString());
    EXPECT_EQ(f.BoutonChoisi(), 0);
    EXPECT_TRUE(f.Lignes().isEmpty());
    EXPECT_FALSE(b.page.ChoisitLigne(0));
}

TEST(ReglageFentes, SixBoutonsAuPlusEtReglageCourantAuDela)
{
    Banc b;
    b.cat.base.Matrice->AjouteLigne({"5", "4", "", "", "3D", "1G"});
    b.cat.base.Matrice->AjouteLigne({"6", "4", "", "", "3G", "1D"});
    b.cat.base.Matrice->AjouteLigne({"7", "4", "", "", "2G", "2D"});
    b.cat.base.Matrice->AjouteLigne({"8", "4", "", "", "4G"});
    b.cat.base.Matrice->AjouteLigne({"9", "4", "", "", "1G", "3D"});
    // Applicable to 4 slots: 1, 2, 3 and the five rows above (5..9); row 4 has 2 slots.
    b.sel.No_Config_Fentes_Reglables = 9;
    EXPECT_TRUE(b.page.Fentes().AfficheConfigs(b.sel, b.cat.base, b.page.Modele().Ligne(0), UnitesSelection(), QString()));
    EXPECT_EQ(Tags(b.page.Fentes()), QList<int>({1, 2, 3, 5, 6, 7}));
    // Found beyond the sixth: kept, nothing chosen here.
    EXPECT_EQ(b.sel.No_Config_Fentes_Reglables, 9);
    EXPECT_EQ(b.page.Fentes().BoutonChoisi(), 0);
}

TEST(ReglageFentes, PanneauSelonLesCapacites)
{
    struct Cas
    {
        bool partiels, reglables, fixes, panneau;
    };
    const Cas cas[] = {{true, false, false, false}, {true, false, true, false}, {false, false, false, false},
                       {false, false, true, true},  {false, true, false, true}, {true, true, false, true}};
    for (const Cas& c : cas) {
        TSelection sel;
        sel.IsAkPartiels = c.partiels;
        sel.IsDiffuseurFentesReglables = c.reglables;
        sel.IsDiffuseurFentesFixes = c.fixes;
        TBaseTech base;
        TReglageFentes f;
        EXPECT_EQ(f.AfficheConfigs(sel, base, nullptr, UnitesSelection(), QString()), c.panneau);
        EXPECT_EQ(f.PanneauVisible(), c.panneau);
        EXPECT_TRUE(f.Boutons().isEmpty());
    }
}

TEST(ReglageFentes, TerminalModifieRetrouveSaLigneEtSonReglage)
{
    struct Cas
    {
        const char* nom;
        int D, L, H;
        bool standard;
        int ligneAttendue;
    };
    // Family 20 then 10, both in the standard range: 250 round, 600 x 300 (20), 600 x 300, 800 x 400 (10).
    const Cas cas[] = {
        {"first of two same rows in grid order", 0, 600, 300, true, 1},
        {"round line", 250, 0, 0, true, 0},
        {"other range", 0, 600, 300, false, -1},
        {"no longer qualifies", 0, 1000, 500, true, -1},
        {"second family", 0, 800, 400, true, 3},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Catalogue cat;
        TSelection sel;
        sel.FListeIdFam = {20, 10};
        sel.FHypotheses.pDebit = 300.0;
        Distribution dist;
        TSelectionEtendue page(sel, cat.base, dist);
        ContexteEntrees ctx;
        ctx.modification = true;
        page.Ouvre(ctx, QString());
        EXPECT_EQ(page.ChoisitLigneDuTerminal(c.D, c.L, c.H, c.standard), c.ligneAttendue);
        EXPECT_EQ(page.LigneChoisie(), c.ligneAttendue);
    }
}

TEST(ReglageFentes, TerminalLineaireGardeSonReglage)
{
    CatalogueFentes cat;
    TSelection sel;
    sel.FListeIdFam = {40};
    sel.FHypotheses.pDebit = 600.0;
    sel.FHypotheses.pLongueur_mm = 2000.0;
    sel.No_Config_Fentes_Reglables = 3; // the terminal's own setting
    Distribution dist;
    TSelectionEtendue page(sel, cat.base, dist);
    ContexteEntrees ctx;
    ctx.modification = true;
    page.Ouvre(ctx, QString());
    // A linear line is found whatever its length.
    EXPECT_EQ(page.ChoisitLigneDuTerminal(0, 1234, 4, false), 0);
    EXPECT_EQ(sel.No_Config_Fentes_Reglables, 3);
    EXPECT_EQ(page.Fentes().BoutonChoisi(), 3);
    EXPECT_EQ(page.Fentes().Lignes().size(), 2);

    // A terminal that never had a setting, without its row: nothing chosen, the matrix not read.
    sel.No_Config_Fentes_Reglables = -1;
    page.Ouvre(ctx, QString());
    EXPECT_EQ(page.ChoisitLigneDuTerminal(0, 0, 7, false), -1);
    EXPECT_TRUE(page.Fentes().PanneauVisible());
    EXPECT_TRUE(page.Fentes().Boutons().isEmpty());
    EXPECT_EQ(page.Fentes().BoutonChoisi(), 0);
    EXPECT_TRUE(page.Fentes().Lignes().isEmpty());
    EXPECT_EQ(sel.No_Config_Fentes_Reglables, -1);
}

// A changed terminal's own slot setting is shown only when its row offers it (same number of
// slots); otherwise the row's first setting is, and the panel's figures are that setting's.
TEST(ReglageFentes, TerminalModifieNeMontreQueLesReglagesDeSaLigne)
{
    struct Cas
    {
        const char* nom;
        int propre;  // the terminal's own setting
        int choisi;  // the one shown
        int groupes; // rows of its figures
    };
    const Cas cas[] = {
        {"its own setting of 4 slots", 3, 3, 2},
        {"a setting of 2 slots on a row of 4", 4, 1, 1},
        {"a setting the matrix does not hold", 9, 1, 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CatalogueFentes cat;
        TSelection sel;
        sel.FListeIdFam = {40};
        sel.FHypotheses.pDebit = 600.0;
        sel.FHypotheses.pLongueur_mm = 2000.0;
        sel.No_Config_Fentes_Reglables = c.propre;
        Distribution dist;
        TSelectionEtendue page(sel, cat.base, dist);
        ContexteEntrees ctx;
        ctx.modification = true;
        page.Ouvre(ctx, QString());
        ASSERT_EQ(page.ChoisitLigneDuTerminal(0, 2000, 4, false), 0);
        EXPECT_EQ(page.Fentes().BoutonChoisi(), c.choisi);
        EXPECT_EQ(sel.No_Config_Fentes_Reglables, c.choisi);
        EXPECT_EQ(page.Fentes().Lignes().size(), c.groupes);
    }
}

// The chosen row stays in the selection for the quick report: the row's own copy of the line, so a
// slot setting chosen afterwards is what the report gets; the next refill leaves no row.
TEST(ReglageFentes, LigneChoisieGardeeDansLaSelection)
{
    Banc b;
    EXPECT_EQ(b.sel.FLigneGrille.Ligne, nullptr);
    b.page.ChoisitLigne(0);
    const TLigneGrilleChoisie& choisie = b.sel.FLigneGrille;
    EXPECT_EQ(choisie.Article, b.cat.f40);
    ASSERT_NE(choisie.Ligne, nullptr);
    EXPECT_EQ(choisie.Ligne.get(), b.page.Ligne()->ligne.get());
    EXPECT_NE(choisie.Ligne.get(), b.cat.f40->lignes.Items(0));
    EXPECT_TRUE(choisie.PanneauFentesVisible);
    b.page.ChoisitReglage(2);
    EXPECT_NEAR(choisie.Ligne->indicateurs->pAk1, 0.01, 1e-12);
    EXPECT_NEAR(choisie.Ligne->indicateurs->pAk2, 0.01, 1e-12);

    // A row with no applicable setting: kept, without the panel.
    b.cat.base.Matrice.reset();
    b.page.ChoisitLigne(0);
    EXPECT_EQ(b.sel.FLigneGrille.Article, b.cat.f40);
    EXPECT_FALSE(b.sel.FLigneGrille.PanneauFentesVisible);

    b.page.ChangeEdit(EditEntree::edDebit, QStringLiteral("500"));
    EXPECT_EQ(b.sel.FLigneGrille.Article, nullptr);
    EXPECT_EQ(b.sel.FLigneGrille.Ligne, nullptr);
    b.page.ChoisitLigne(7); // no such row
    EXPECT_EQ(b.sel.FLigneGrille.Ligne, nullptr);
}

// Another row of the same slot count keeps the setting chosen on the previous one and shows it for
// its own line: chosen button, picture and groups, whose figures go into that row's copy (what
// validation and the quick report take).
TEST(ReglageFentes, UneAutreRangeeMontreLeReglageGarde)
{
    Banc b;
    Ligne(*b.cat.f40, 0, 0, 4, 0.04, 0.04, 402, 4002)->Ak1 = 0.01;
    b.page.RecalculeResultats();
    ASSERT_EQ(b.page.Modele().rowCount(), 2);
    ASSERT_NEAR(b.page.Modele().Ligne(1)->ak, 0.08, 1e-12); // 0.04 m² a metre over 2 m
    struct Cas
    {
        int rangee;
        int reglage; // button clicked after the row, 0 none
        int choisi;
        QString akGroupe; // Ak of each of the two groups over 2 m
        double pAk1;      // per metre, in the row's copy
    };
    const Cas cas[] = {
        {0, 2, 2, QStringLiteral("0,020"), 0.01},
        {1, 0, 2, QStringLiteral("0,040"), 0.02},
        {0, 0, 2, QStringLiteral("0,020"), 0.01},
    };
    const TReglageFentes& f = b.page.Fentes();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.rangee);
        EXPECT_TRUE(b.page.ChoisitLigne(c.rangee));
        if (c.reglage)
            b.page.ChoisitReglage(c.reglage);
        EXPECT_EQ(b.sel.No_Config_Fentes_Reglables, c.choisi);
        EXPECT_EQ(f.BoutonChoisi(), c.choisi);
        EXPECT_EQ(f.Schema().toStdString(), (b.schemas.path() + QStringLiteral("/s2d2g.png")).toStdString());
        ASSERT_EQ(f.Lignes().size(), 2);
        EXPECT_EQ(f.Lignes()[0][0], LettresFentes(QStringLiteral("2D")));
        EXPECT_EQ(f.Lignes()[0][1], c.akGroupe);
        EXPECT_EQ(f.Lignes()[1][1], c.akGroupe);
        ASSERT_NE(b.sel.FLigneGrille.Ligne, nullptr);
        EXPECT_EQ(b.sel.FLigneGrille.Ligne.get(), b.page.Ligne()->ligne.get());
        EXPECT_NEAR(b.sel.FLigneGrille.Ligne->indicateurs->pAk1, c.pAk1, 1e-12);
        EXPECT_NEAR(b.sel.FLigneGrille.Ligne->indicateurs->pAk2, c.pAk1, 1e-12);
    }
}
