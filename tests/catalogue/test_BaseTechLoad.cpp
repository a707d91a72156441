/*
 * Loads small catalogue files through TBaseTech and checks the articles, lines, labels and problem
 * report that come out. A test usually writes semicolon-separated rows to a temporary folder,
 * calls one loader or the whole folder load, then finds articles by family or by file order. Order
 * matters: lines, equations and characteristics attach to articles that already exist, and
 * accessory articles come before terminals so that terminal rows can refer to them. Faulty input
 * is skipped or read as far as possible and noted in the report, while the remaining rows still
 * load.
 */
#include "BaseTechFixture.h"
#include "common/TestEnv.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The report keeps all kinds of problem together, so tests count one kind at a time and other,
// expected entries do not disturb the figure.
int CountProblems(const TBaseTech& b, BaseTechProblemKind k)
{
    return b.LoadReport().Count(k);
}

} // namespace

TEST(BaseTechLoad, TerminalTextAndNumberColumns)
{
    TempBaseFolder dir;
    QStringList c = TerminalCells(5);
    c[3] = "FTR";
    c[4] = "15";
    c[5] = "2";
    c[6] = "1005";
    c[7] = "Fentor";
    c[8] = "30500";
    c[9] = "LONGUEUR";
    c[10] = "HAUTEUR";
    c[19] = "2";
    c[20] = "6";
    // Follows the order of columns 21 to 37. The field list further down must keep the same order,
    // since both are walked with one index: index 0 is column 21 and index 16 is column 37.
    const char* hints[] = {"FR", "NL", "IT", "ES", "GB", "DE", "QU", "BE", "RU",
                           "DK", "NO", "SE", "FI", "PL", "PT", "CS", "RO"};
    for (int i = 0; i < 17; ++i)
        c[21 + i] = QStringLiteral("hint ") + hints[i];
    c[38] = "vignette.png";
    c[39] = "dim.png";
    c[40] = "portee.png";
    c[42] = "prescription.pdf";
    // every real column holds its own number plus a half, so a shifted column shows
    for (int col = 67; col <= 173; ++col)
        c[col] = QString::number(col) + ",5";
    // Five columns inside the range just filled are not reals: 136 and 137 are flags, 158, 159 and
    // 170 whole numbers. They must be set after the loop, or they would keep a decimal text.
    c[136] = c[137] = "0";
    c[158] = "500";
    c[159] = "6000";
    c[170] = "15";
    // The smallest angle is negative, so the sign must survive the reading into its field.
    c[175] = "-30";
    c[176] = "30";
    c[177] = "5";
    c[179] = "6";
    dir.Write("BaseTech_Terminaux.csv", {c.join(';')});

    TBaseTech base;
    base.LoadTerminalFromCsv(dir.Path() + "BaseTech_Terminaux.csv");
    ASSERT_EQ(base.articles.Count(), 1);
    auto* d = dynamic_cast<TBaseDiffuseur*>(base.articles.Items(0));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->id_fam, 5);
    EXPECT_EQ(d->AbregeLogiciel, "FTR");
    EXPECT_EQ(d->id_nk, 15);
    EXPECT_EQ(d->id_photo_nk, 2);
    EXPECT_EQ(d->IdNextPage, 1005);
    EXPECT_EQ(d->nom, "Fentor");
    EXPECT_EQ(d->code_configurable, 30500);
    EXPECT_EQ(d->Id_Carac_X, "LONGUEUR");
    EXPECT_EQ(d->Id_Carac_Y, "HAUTEUR");
    EXPECT_EQ(d->Utilisation, 2);
    EXPECT_EQ(d->Pose, 6);
    // Pointers to the members let the seventeen fields be compared in a loop with the codes above.
    const QString* hintFields[] = {&d->Hint_FR, &d->Hint_NL, &d->Hint_IT, &d->Hint_ES, &d->Hint_GB, &d->Hint_DE,
                                   &d->Hint_QU, &d->Hint_BE, &d->Hint_RU, &d->Hint_DK, &d->Hint_NO, &d->Hint_SE,
                                   &d->Hint_FI, &d->Hint_PL, &d->Hint_PT, &d->Hint_CS, &d->Hint_RO};
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(*hintFields[i], QStringLiteral("hint ") + hints[i]);
    EXPECT_EQ(d->vignette_specifique, "vignette.png");
    EXPECT_EQ(d->schema_fiche_dim, "dim.png");
    EXPECT_EQ(d->schema_portee_pour_impression, "portee.png");
    EXPECT_EQ(d->fichier_prescription, "prescription.pdf");
    EXPECT_EQ(d->LongueurMIn, 500);
    EXPECT_EQ(d->LongueurMax, 6000);
    EXPECT_EQ(d->AngleDeflexionHorizontalDeg, 15);
    EXPECT_EQ(d->OrientableAngleMinDeg, -30);
    EXPECT_EQ(d->OrientableAngleMaxDeg, 30);
    EXPECT_EQ(d->OrientableAnglePasDeg, 5);
    EXPECT_EQ(d->FormeJetDair, 6);

    struct Reel { int col; double TBaseDiffuseur::*champ; };
    // A selection, not the full range: the temperature series are sampled, for example at columns
    // 79, 83 and 87.
    const Reel reels[] = {
        {67, &TBaseDiffuseur::K_S_pdc_B}, {68, &TBaseDiffuseur::K_S_pdc_C}, {69, &TBaseDiffuseur::K_S_pdc_B1},
        {70, &TBaseDiffuseur::K_S_pdc_B2}, {71, &TBaseDiffuseur::K_R_pdc_B}, {72, &TBaseDiffuseur::K_R_pdc_C},
        {73, &TBaseDiffuseur::K_R_pdc_B1}, {74, &TBaseDiffuseur::K_R_pdc_B2}, {75, &TBaseDiffuseur::K_Vr},
        {76, &TBaseDiffuseur::K_VrEte}, {77, &TBaseDiffuseur::K_VrHiver}, {78, &TBaseDiffuseur::K_Lt},
        {79, &TBaseDiffuseur::K_LtD_T_M20}, {83, &TBaseDiffuseur::K_LtD_T0}, {87, &TBaseDiffuseur::K_LtD_T_P20},
        {88, &TBaseDiffuseur::K_LtM_T_M20}, {92, &TBaseDiffuseur::K_LtM_T0}, {96, &TBaseDiffuseur::K_LtM_T_P20},
        {97, &TBaseDiffuseur::K_Vk_T_M20}, {100, &TBaseDiffuseur::K_Vk_T_M5}, {105, &TBaseDiffuseur::K_Vk_T_P20},
        {106, &TBaseDiffuseur::K_Pdc_T_M20}, {111, &TBaseDiffuseur::K_Pdc_T_P5}, {114, &TBaseDiffuseur::K_Pdc_T_P20},
        {115, &TBaseDiffuseur::K_Lw_T_M20}, {117, &TBaseDiffuseur::K_Lw_T_M10}, {123, &TBaseDiffuseur::K_Lw_T_P20},
        {124, &TBaseDiffuseur::K_Pdc_S}, {125, &TBaseDiffuseur::K_Nr_S}, {126, &TBaseDiffuseur::K_Pdc_R},
        {127, &TBaseDiffuseur::K_Nr_R}, {128, &TBaseDiffuseur::K_Pdc_Ouv_0}, {129, &TBaseDiffuseur::K_Pdc_Ouv_100},
        {130, &TBaseDiffuseur::K_Pdc_Ouv_50}, {131, &TBaseDiffuseur::K_Pdc_Ouv_25}, {132, &TBaseDiffuseur::K_Lw_Ouv_0},
        {133, &TBaseDiffuseur::K_Lw_Ouv_100}, {134, &TBaseDiffuseur::K_Lw_Ouv_50}, {135, &TBaseDiffuseur::K_Lw_Ouv_25},
        {138, &TBaseDiffuseur::KFG2_grille}, {139, &TBaseDiffuseur::KFG2_plafonnier}, {140, &TBaseDiffuseur::KBG2},
        {141, &TBaseDiffuseur::KCG2}, {142, &TBaseDiffuseur::KFG3_grille}, {145, &TBaseDiffuseur::KCG3},
        {146, &TBaseDiffuseur::KFGX_grille}, {148, &TBaseDiffuseur::KBGX}, {150, &TBaseDiffuseur::KFGALF_grille},
        {151, &TBaseDiffuseur::KFGALF_plafonnier}, {153, &TBaseDiffuseur::KCGALF}, {154, &TBaseDiffuseur::KFG4_grille},
        {155, &TBaseDiffuseur::KFG4_plafonnier}, {156, &TBaseDiffuseur::KBG4}, {157, &TBaseDiffuseur::KCG4},
        {160, &TBaseDiffuseur::K_45_LtM}, {161, &TBaseDiffuseur::K_45_Vk}, {162, &TBaseDiffuseur::K_45_DPt},
        {163, &TBaseDiffuseur::K_45_Lw}, {164, &TBaseDiffuseur::K_45_Ak}, {165, &TBaseDiffuseur::K_60_LtM},
        {166, &TBaseDiffuseur::K_60_Vk}, {167, &TBaseDiffuseur::K_60_DPt}, {168, &TBaseDiffuseur::K_60_Lw},
        {169, &TBaseDiffuseur::K_60_Ak}, {171, &TBaseDiffuseur::K_TMA}, {172, &TBaseDiffuseur::K_TMB},
        {173, &TBaseDiffuseur::K_TMC},
    };
    // Column 67 was written as "67,5" and must give 67.5, so a value from the neighbouring column
    // would be off by a whole unit.
    for (const Reel& r : reels)
        EXPECT_DOUBLE_EQ(d->*r.champ, r.col + 0.5) << "column " << r.col;
    EXPECT_TRUE(base.IsLoadComplete());
}

// Sets one flag per row and checks the whole grid: with 21 flags, row i must have field i true and
// the 20 others false. A column read into two fields, or into the wrong one, breaks the diagonal.
TEST(BaseTechLoad, TerminalBooleanColumnsEachSetOnlyTheirField)
{
    struct Bool { int col; bool TBaseDiffuseur::*champ; };
    const Bool bools[] = {
        {11, &TBaseDiffuseur::can_calcul_acoustic_in_QM3D}, {12, &TBaseDiffuseur::is_deflexion_ailettes_verticales},
        {13, &TBaseDiffuseur::is_deflexion_horizontale_fixe}, {14, &TBaseDiffuseur::is_deflexion_horizontale_reglable},
        {15, &TBaseDiffuseur::is_registre_disponible}, {16, &TBaseDiffuseur::is_diffuseur_fentes_reglables},
        {17, &TBaseDiffuseur::is_diffuseur_fentes_fixes}, {18, &TBaseDiffuseur::is_nD},
        {41, &TBaseDiffuseur::is_jet_air_1d}, {43, &TBaseDiffuseur::connectable},
        {44, &TBaseDiffuseur::can_jet_vertical}, {45, &TBaseDiffuseur::must_jet_vertical},
        {46, &TBaseDiffuseur::is_flag_lineaire}, {47, &TBaseDiffuseur::is_correction_autre_angle},
        {136, &TBaseDiffuseur::is_filtre_disponible}, {137, &TBaseDiffuseur::must_add_filtre_reprise},
        {174, &TBaseDiffuseur::IsOrientable}, {178, &TBaseDiffuseur::IsCombined},
        {180, &TBaseDiffuseur::CanVmc}, {181, &TBaseDiffuseur::CanCTA}, {182, &TBaseDiffuseur::CanVC},
    };
    TempBaseFolder dir;
    QStringList rows;
    for (int i = 0; i < static_cast<int>(std::size(bools)); ++i)
    {
        // Families are 1 to 21 here and 148 to 166 in the next loop, so none is repeated.
        QStringList c = TerminalCells(i + 1);
        // The flags under test lie outside columns 48 to 66, so clearing this block cannot touch
        // them.
        for (int p = 48; p <= 66; ++p)
            c[p] = "0";
        c[bools[i].col] = "1";
        rows << c.join(';');
    }
    // the countries and markets, one at a time
    for (int col = 48; col <= 66; ++col)
    {
        QStringList c = TerminalCells(100 + col);
        c[col] = "1";
        rows << c.join(';');
    }
    dir.Write("BaseTech_Terminaux.csv", rows);
    TBaseTech base;
    base.LoadTerminalFromCsv(dir.Path() + "BaseTech_Terminaux.csv");
    // 21 flag rows plus 19 country and market rows make 40. The two loops below index on that.
    ASSERT_EQ(base.articles.Count(), static_cast<int>(std::size(bools)) + 19);
    for (int i = 0; i < static_cast<int>(std::size(bools)); ++i)
    {
        // Row order is article order, so item i comes from the row that set the column of
        // bools[i].
        auto* d = dynamic_cast<TBaseDiffuseur*>(base.articles.Items(i));
        for (int j = 0; j < static_cast<int>(std::size(bools)); ++j)
            EXPECT_EQ(d->*bools[j].champ, i == j) << "row for column " << bools[i].col << ", field of column "
                                                   << bools[j].col;
    }
    for (int col = 48; col <= 66; ++col)
    {
        // The country rows start after the 21 flag rows: column 48 is item 21 and column 66 is
        // item 39.
        const TBaseArticle* a = base.articles.Items(static_cast<int>(std::size(bools)) + col - 48);
        // Columns 48 to 63 are countries 1 to 16, columns 64 to 66 markets 1 to 3. Column 64 must
        // therefore leave all countries false and set market 1.
        for (int p = 1; p <= 16; ++p)
            EXPECT_EQ(a->is_pays[static_cast<size_t>(p)], col == 47 + p) << col << " pays " << p;
        for (int m = 1; m <= 3; ++m)
            EXPECT_EQ(a->is_marche[static_cast<size_t>(m)], col == 63 + m) << col << " marche " << m;
    }
}

// Accessories are family numbers appended to the end of a terminal row. The loader looks them up
// in turn, wraps an accessory article in the class that matches its kind, and ends the scan at an
// empty cell.
TEST(BaseTechLoad, AccessoryCellsStopAtTheFirstEmptyCellAndSkipNonAccessories)
{
    TempBaseFolder dir;
    dir.Write("BaseTech_Plenums.csv", {AccessoryRow(101)});
    dir.Write("BaseTech_Registres.csv", {AccessoryRow(201)});
    dir.Write("BaseTech_Montages.csv", {AccessoryRow(401)});
    dir.Write("BaseTech_Filtres.csv", {AccessoryRow(301)});
    // Of the eight cells appended next, 101, 201, 301 and 401 are kept, 2 and 999 are not, and the
    // 101 after the empty cell is never reached. A fifth accessory would mean the scan had not
    // stopped.
    QStringList t1 = TerminalCells(1);
    // a terminal family (2), an unknown family (999): passed over, the scan goes on
    t1 << "101" << "2" << "201" << "999" << "301" << "401" << "" << "101";
    QStringList t2 = TerminalCells(2);
    // The empty cell comes first, so the two valid families behind it are ignored.
    t2 << "" << "101" << "201";
    dir.Write("BaseTech_Terminaux.csv", {t1.join(';'), t2.join(';')});
    TBaseTech base;
    base.LoadBaseArticles(dir.Path());
    auto* d1 = dynamic_cast<TBaseDiffuseur*>(base.GetArticleByIdFam(1));
    ASSERT_NE(d1, nullptr);
    // Accessories keep the order of the cells, with no gap for those passed over: 201 was the
    // third cell but is item 1.
    ASSERT_EQ(d1->Accessoires.Count(), 4);
    EXPECT_NE(dynamic_cast<TBaseAccPlenum*>(d1->Accessoires.Items(0)), nullptr);
    EXPECT_EQ(d1->Accessoires.Items(0)->id_fam, 101);
    EXPECT_NE(dynamic_cast<TBaseAccRegistre*>(d1->Accessoires.Items(1)), nullptr);
    EXPECT_NE(dynamic_cast<TBaseAccFiltre*>(d1->Accessoires.Items(2)), nullptr);
    EXPECT_EQ(d1->Accessoires.Items(2)->id_fam, 301);
    EXPECT_NE(dynamic_cast<TBaseAccMontage*>(d1->Accessoires.Items(3)), nullptr);
    auto* d2 = dynamic_cast<TBaseDiffuseur*>(base.GetArticleByIdFam(2));
    ASSERT_NE(d2, nullptr);
    EXPECT_EQ(d2->Accessoires.Count(), 0);
    // family 2 did not exist yet when the first row was read; 999 never: both reported
    EXPECT_EQ(CountProblems(base, BaseTechProblemKind::UnknownFamily), 2);
}

// Families may be repeated, and a row may name a family of the wrong kind. A line goes to the
// first article of its family, provided that article is of the kind the file describes.
TEST(BaseTechLoad, LinesAttachToTheFirstArticleOfTheirKind)
{
    TempBaseFolder dir;
    dir.Write("BaseTech_Plenums.csv", {AccessoryRow(101), AccessoryRow(101, 0, "second")});
    // The first plenum line attaches. Family 7 does not exist and family 1 is a terminal, so the
    // other two find no plenum.
    dir.Write("BaseTech_Plenums_Dim.csv", {"101;0;300;300;250;0;0;2101001;40101", "7;0;300;300;250;0;0;0;0",
                                           "1;0;300;300;250;0;0;0;0"});
    dir.Write("BaseTech_Registres.csv", {AccessoryRow(201)});
    // a damper line naming a plenum family: wrong kind, skipped
    dir.Write("BaseTech_Registres_Dim.csv", {"101;0;300;300;0;0;0;1;0", "201;160;0;0;0;0;0;2;0"});
    dir.Write("BaseTech_Terminaux.csv", {TerminalCells(1).join(';'), TerminalCells(1).join(';')});
    // The second row names a plenum family in a terminal file and is skipped, like the second
    // equation row below.
    dir.Write("BaseTech_Terminaux_Dim.csv", {TerminalLineRow(1, 0, 600, 600, 0, 1001), TerminalLineRow(101, 0, 1, 1)});
    dir.Write("BaseTech_Terminaux_Acoustique_Eq.csv", {"1;1;26;21,7;195;0;0;0,25", "101;1;1;1;1;1;1;1"});
    TBaseTech base;
    base.LoadBaseArticles(dir.Path());
    // Duplicates stay in the list: two plenums, one damper and two terminals, in that order. The
    // item numbers used below depend on it.
    ASSERT_EQ(base.articles.Count(), 5);
    auto* p1 = dynamic_cast<TBasePlenum*>(base.articles.Items(0));
    auto* p2 = dynamic_cast<TBasePlenum*>(base.articles.Items(1));
    ASSERT_TRUE(p1 && p2);
    // Lookup by family returns the first of the duplicates, which is also the one that receives
    // the lines.
    EXPECT_EQ(base.GetArticleByIdFam(101), p1);
    ASSERT_EQ(p1->lignes.Count(), 1);
    EXPECT_EQ(p1->lignes.Items(0)->LGrille_mm, 300);
    EXPECT_EQ(p1->lignes.Items(0)->DPiquage1_mm, 250);
    EXPECT_EQ(p1->lignes.Items(0)->code_FERT, 2101001);
    EXPECT_EQ(p1->lignes.Items(0)->code_KAMAT, 40101);
    EXPECT_EQ(p2->lignes.Count(), 0);
    auto* reg = dynamic_cast<TBaseRegistre*>(base.GetArticleByIdFam(201));
    ASSERT_NE(reg, nullptr);
    ASSERT_EQ(reg->lignes.Count(), 1);
    EXPECT_EQ(reg->lignes.Items(0)->DGrille_mm, 160);
    auto* t1 = dynamic_cast<TBaseDiffuseur*>(base.articles.Items(3));
    auto* t2 = dynamic_cast<TBaseDiffuseur*>(base.articles.Items(4));
    EXPECT_EQ(base.GetArticleByIdFam(1), t1);
    ASSERT_EQ(t1->lignes.Count(), 1);
    EXPECT_EQ(t2->lignes.Count(), 0);
    ASSERT_EQ(t1->Kas.Count(), 1);
    EXPECT_EQ(t1->Kas.Items(0)->CoefB, 21.7);
    EXPECT_EQ(t1->Kas.Items(0)->VtRef, 0.25);
    // two duplicate families, four rows naming no article of their kind
    EXPECT_EQ(CountProblems(base, BaseTechProblemKind::DuplicateFamily), 2);
    // The rows counted are the plenum lines for 7 and 1, then the damper line, the terminal line
    // and the equation that name 101.
    EXPECT_EQ(CountProblems(base, BaseTechProblemKind::UnknownFamily), 5);
}

// One row of thirty cells is checked field by field. No two cells hold the same value, so a shift
// by one column cannot go unnoticed.
TEST(BaseTechLoad, TerminalLineColumns)
{
    TempBaseFolder dir;
    dir.Write("BaseTech_Terminaux.csv", {TerminalCells(3).join(';')});
    dir.Write("BaseTech_Terminaux_Dim.csv",
              {"3;160;300;12;200;340;330;4;8;675;20;335;1125;5,4;60,5;0,0624;0,0562;0,01;0,02;0,03;0,04;0,05;"
               "1005003;30503;2;R_GEN;S_FTR;A_GEN;J_GEN;ATT_STD"});
    TBaseTech base;
    // The article file goes first: a line can attach only to a terminal already in the base.
    base.LoadTerminalFromCsv(dir.Path() + "BaseTech_Terminaux.csv");
    base.LoadTerminalDimFromCsv(dir.Path() + "BaseTech_Terminaux_Dim.csv");
    auto* t = dynamic_cast<TBaseTerminal*>(base.GetArticleByIdFam(3));
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->lignes.Count(), 1);
    const TBaseTerminalLigne* l = t->lignes.Items(0);
    // No cell of the row supplies this number, so it stays at -1.
    EXPECT_EQ(l->NoOrdreFichier, -1);
    EXPECT_EQ(l->D_mm, 160);
    EXPECT_EQ(l->L_mm, 300);
    EXPECT_EQ(l->H_mm, 12);
    EXPECT_EQ(l->DExt_mm, 200);
    EXPECT_EQ(l->LExt_mm, 340);
    EXPECT_EQ(l->HExt_mm, 330);
    EXPECT_EQ(l->nG, 4);
    EXPECT_EQ(l->nD, 8);
    EXPECT_EQ(l->debit_confort, 675);
    EXPECT_EQ(l->pourcent_DC, 20);
    EXPECT_EQ(l->Qmin, 335);
    EXPECT_EQ(l->Qmax, 1125);
    EXPECT_EQ(l->plminAQmin, 5.4);
    // No column feeds plminAQmax: "5,4" goes to plminAQmin and the next cell, "60,5", goes
    // straight to Plmax.
    EXPECT_EQ(l->plminAQmax, 0.0);
    EXPECT_EQ(l->Plmax, 60.5);
    // The real values are compared exactly, so a cell must convert to the same double as the
    // literal.
    EXPECT_EQ(l->Ak_S, 0.0624);
    EXPECT_EQ(l->Ak_R, 0.0562);
    EXPECT_EQ(l->Ak1, 0.01);
    EXPECT_EQ(l->Ak2, 0.02);
    EXPECT_EQ(l->Ak3, 0.03);
    EXPECT_EQ(l->Ak4, 0.04);
    EXPECT_EQ(l->AkV, 0.05);
    EXPECT_EQ(l->code_FERT, 1005003);
    EXPECT_EQ(l->code_KAMAT, 30503);
    EXPECT_EQ(l->diffusion_a_voir, 2);
    // The file puts reprise before soufflage, then apport and rejet; the differing prefixes make a
    // swap visible.
    EXPECT_EQ(l->AbregeKoctReprise, "R_GEN");
    EXPECT_EQ(l->AbregeKoctSoufflage, "S_FTR");
    EXPECT_EQ(l->AbregeKoctApport, "A_GEN");
    EXPECT_EQ(l->AbregeKoctRejet, "J_GEN");
    EXPECT_EQ(l->AbregeAttOct, "ATT_STD");
}

// A terminal without a configurable code of its own takes one from its lines: the first that is
// neither zero nor already held by another article. The lines here carry 0, 12 and 13 in that
// order.
TEST(BaseTechLoad, CodePassGivesTheFirstFreeLineCode)
{
    struct Cas
    {
        int codeDejaPris; // 0: none
        int attendu;
    };
    // With nothing taken, 0 is passed over and 12 chosen. With 12 held by the damper, 13 is next.
    // With 13 held, 12 is still free and comes first.
    const Cas cas[] = {{0, 12}, {12, 13}, {13, 12}};
    for (const Cas& c : cas)
    {
        TempBaseFolder dir;
        // The damper is there to hold the taken code, which it gets directly from its article row.
        dir.Write("BaseTech_Registres.csv", {AccessoryRow(201, c.codeDejaPris)});
        dir.Write("BaseTech_Terminaux.csv", {TerminalCells(1).join(';')});
        dir.Write("BaseTech_Terminaux_Dim.csv", {TerminalLineRow(1, 0, 300, 300, 0), TerminalLineRow(1, 0, 400, 400, 12),
                                                 TerminalLineRow(1, 0, 500, 500, 13)});
        TBaseTech base;
        base.LoadBaseArticles(dir.Path());
        EXPECT_EQ(base.GetArticleByIdFam(1)->code_configurable, c.attendu) << c.codeDejaPris;
    }
}

// Codes handed out during the pass count as taken for the articles that follow, so the outcome
// depends on article order.
TEST(BaseTechLoad, CodePassCountsCodesGivenToEarlierArticles)
{
    TempBaseFolder dir;
    dir.Write("BaseTech_Plenums.csv", {AccessoryRow(101)});
    dir.Write("BaseTech_Plenums_Dim.csv", {"101;0;300;300;250;0;0;0;12"});
    dir.Write("BaseTech_Filtres.csv", {AccessoryRow(301)});
    dir.Write("BaseTech_Filtres_Dim.csv", {"301;0;300;300;0;0;0;0;55"});
    QStringList t = TerminalCells(1);
    // A negative code must be replaced as if it were absent, not kept.
    t[8] = "-3";
    dir.Write("BaseTech_Terminaux.csv", {t.join(';'), TerminalCells(2).join(';')});
    // Terminal 1 offers 12 and 14, terminal 2 offers 14 and 15, so each finds its first choice
    // gone and falls back on its second.
    dir.Write("BaseTech_Terminaux_Dim.csv", {TerminalLineRow(1, 0, 300, 300, 12), TerminalLineRow(1, 0, 300, 300, 14),
                                             TerminalLineRow(2, 0, 300, 300, 14), TerminalLineRow(2, 0, 300, 300, 15)});
    TBaseTech base;
    base.LoadBaseArticles(dir.Path());
    EXPECT_EQ(base.GetArticleByIdFam(101)->code_configurable, 12); // plenum boxes take part
    EXPECT_EQ(base.GetArticleByIdFam(301)->code_configurable, 0);  // filters do not
    EXPECT_EQ(base.GetArticleByIdFam(1)->code_configurable, 14);   // -3 counts as none; 12 is taken
    EXPECT_EQ(base.GetArticleByIdFam(2)->code_configurable, 15);   // 14 went to the earlier article
}

// Characteristic rows join articles by configurable code, not by family, so one row can serve
// several articles. The cells are the code, three flags, the id, the default option, the fert
// option and then the list of options.
TEST(BaseTechLoad, CharacteristicsByConfigurableCode)
{
    TempBaseFolder dir;
    QStringList t1 = TerminalCells(1);
    t1[8] = "30010";
    QStringList t2 = TerminalCells(2);
    t2[8] = "30010";
    dir.Write("BaseTech_Terminaux.csv", {t1.join(';'), t2.join(';'), TerminalCells(3).join(';')});
    // In the first row RAL9010 is the default and RAL9005 the fert option. The cells from index 7
    // on then give the options RAL9010, empty and RAL9005.
    dir.Write("BaseTech_Carac_Option_Id.csv", {
                                                  "30010;1;1;1;103;RAL9010;RAL9005;RAL9010;;RAL9005",
                                                  "30010;0;0;0;104", // five cells: nothing more
                                                  "30010;1;0;0;105;SANS",  // six: default only
                                                  "0;1;1;0;106;NON;NON",   // code 0: every article without code
                                                  "777;1;1;1;107;A;B;C",   // no article
                                              });
    TBaseTech base;
    base.LoadBaseArticles(dir.Path());
    const TBaseArticle* a1 = base.GetArticleByIdFam(1);
    const TBaseArticle* a2 = base.GetArticleByIdFam(2);
    const TBaseArticle* a3 = base.GetArticleByIdFam(3);
    // Three rows carry 30010. The row for code 0 must not reach articles that have a code, or this
    // would be 4.
    ASSERT_EQ(a1->caracs.Count(), 3);
    ASSERT_EQ(a2->caracs.Count(), 3);
    EXPECT_NE(a1->caracs.Items(0), a2->caracs.Items(0)); // each article its own objects
    const TBaseCarac* c = a1->caracs.Items(0);
    EXPECT_TRUE(c->visible_quilmo);
    EXPECT_TRUE(c->obligatoire);
    EXPECT_TRUE(c->is_carac_dans_fert);
    EXPECT_EQ(c->id_carac, 103);
    EXPECT_EQ(c->id_cond_option_par_defaut, "RAL9010");
    EXPECT_EQ(c->id_cond_option_fert, "RAL9005");
    ASSERT_EQ(c->options.Count(), 3);
    EXPECT_EQ(c->options.Items(0)->id_cond, "RAL9010");
    EXPECT_EQ(c->options.Items(1)->id_cond, ""); // empty cells are options too
    EXPECT_EQ(c->options.Items(2)->id_cond, "RAL9005");
    const TBaseCarac* c5 = a1->caracs.Items(1);
    // A row may end early: the cells it lacks leave the texts and the option list empty, and the
    // characteristic is still added.
    EXPECT_FALSE(c5->visible_quilmo);
    EXPECT_EQ(c5->id_carac, 104);
    EXPECT_TRUE(c5->id_cond_option_par_defaut.isEmpty());
    EXPECT_TRUE(c5->id_cond_option_fert.isEmpty());
    EXPECT_EQ(c5->options.Count(), 0);
    const TBaseCarac* c6 = a1->caracs.Items(2);
    EXPECT_EQ(c6->id_cond_option_par_defaut, "SANS");
    EXPECT_TRUE(c6->id_cond_option_fert.isEmpty());
    EXPECT_EQ(c6->options.Count(), 0);
    // The third terminal has neither a code nor lines to take one from, so it keeps 0 and receives
    // the row for code 0.
    ASSERT_EQ(a3->caracs.Count(), 1);
    EXPECT_EQ(a3->caracs.Items(0)->id_carac, 106);
}

// Labels with the same id are gathered from the language files into a single entry with a slot per
// language. The designation comes from the first language in load order that has the id; later
// files fill their own slot and leave it alone.
TEST(BaseTechLoad, LabelsComeFromTheFirstLanguageThatNamesThem)
{
    TempBaseFolder dir;
    dir.Write("BaseTech_Carac_Lib_FR.csv", {"103;FINITION;Fin;Finition"});
    // without a byte-order mark a label file is Windows-1252
    dir.Write("BaseTech_Carac_Lib_DE.csv", {"103;ANDERS;Ob;Oberfläche", "104;BEFESTIGUNG;Bef;Befestigung"}, {}, true);
    dir.Write("BaseTech_Carac_Lib_IT.csv", {"104;FISSAGGIO;Fis;Fissaggio"});
    dir.Write("BaseTech_Option_Lib_EN.csv", {"RAL9010;W;White", "ral9010;w;lower-case id"});
    dir.Write("BaseTech_Option_Lib_NL.csv", {"RAL9010;W;Wit"});
    TBaseTech base;
    base.LoadbaseCaracLib(dir.Path());
    base.LoadbaseOptionLib(dir.Path());
    // The three files hold four rows for 103 and 104, which make two entries.
    ASSERT_EQ(base.CaracLibs.Count(), 2);
    const TBaseCaracLib* f = base.GetCaracById(103);
    // French is read before German, so FINITION stays and ANDERS is dropped.
    EXPECT_EQ(f->designation, "FINITION");
    EXPECT_EQ(f->libelle[1], "Finition");
    EXPECT_EQ(f->libelle_sap[1], "Fin");
    EXPECT_EQ(f->libelle[3], "Oberfläche");
    EXPECT_TRUE(f->libelle[2].isEmpty()); // no fallback between languages
    const TBaseCaracLib* b = base.GetCaracById(104);
    // The French file does not name 104, so German supplies the designation, ahead of Italian.
    EXPECT_EQ(b->designation, "BEFESTIGUNG");
    EXPECT_TRUE(b->libelle[1].isEmpty());
    EXPECT_EQ(b->libelle[6], "Fissaggio");
    // Option ids are case-sensitive: the two spellings are separate entries, and a third spelling
    // finds nothing.
    ASSERT_EQ(base.OptionLibs.Count(), 2);
    EXPECT_EQ(base.GetOptionById("RAL9010")->libelle[2], "White");
    EXPECT_EQ(base.GetOptionById("RAL9010")->libelle[4], "Wit");
    EXPECT_EQ(base.GetOptionById("ral9010")->libelle[2], "lower-case id");
    EXPECT_EQ(base.GetOptionById("Ral9010"), nullptr);
    // the other languages of each table are noted missing, which leaves the base complete
    EXPECT_EQ(CountProblems(base, BaseTechProblemKind::MissingLabelFile), 14 + 15);
    // Seventeen languages are looked for per table. Three characteristic files and two option
    // files exist, which leaves the 14 and 15 above. They are reported under their own kind, so
    // this count stays zero.
    EXPECT_EQ(CountProblems(base, BaseTechProblemKind::MissingFile), 0);
    EXPECT_TRUE(base.IsLoadComplete());
}

// Mixes whole rows with damaged ones in three files. A row too short for its fixed columns is
// dropped, while a bad number costs just that cell; in both cases the rest of the file is still
// read.
TEST(BaseTechLoad, DamagedFilesKeepTheRestAndReportWhatWasLost)
{
    TempBaseFolder dir;
    QStringList ok = TerminalCells(1);
    QStringList court = TerminalCells(2);
    // Cut to 100 cells, so columns 100 and up are missing and family 2 does not load.
    court = court.mid(0, 100);
    QStringList texte = TerminalCells(3);
    texte[78] = "abc";   // throw coefficient
    texte[19] = "12abc"; // reads its leading number
    // The empty line and the lone "x" are passed over without counting as short rows, yet they
    // still advance the line number.
    dir.Write("BaseTech_Terminaux.csv", {ok.join(';'), court.join(';'), "", "x", texte.join(';')});
    dir.Write("BaseTech_Terminaux_Dim.csv",
              {TerminalLineRow(1, 0, 300, 300), "1;0;300", TerminalLineRow(3, 0, 400, 400)});
    // The first set has three values instead of 24 and is lost. The second is complete:
    // twenty-three ones, then 24 in the last place.
    dir.Write("BaseTech_Acoustique.csv", {"S_X;SOUFFLAGE;1;2;3", "S_Y;reprise;" + QString("1;").repeated(23) + "24"});
    TBaseTech base;
    base.LoadBaseTech(dir.Path(), dir.Path(), 1, true);
    ASSERT_EQ(base.articles.Count(), 2);
    EXPECT_EQ(base.articles.Items(0)->id_fam, 1);
    const auto* d3 = dynamic_cast<TBaseDiffuseur*>(base.articles.Items(1));
    ASSERT_NE(d3, nullptr);
    EXPECT_EQ(d3->id_fam, 3);
    // Text with no leading number reads as 0, while "12abc" in column 19 keeps its 12. Both are
    // reported.
    EXPECT_EQ(d3->K_Lt, 0.0);
    EXPECT_EQ(d3->Utilisation, 12);
    EXPECT_EQ(dynamic_cast<TBaseTerminal*>(base.articles.Items(0))->lignes.Count(), 1);
    EXPECT_EQ(d3->lignes.Count(), 1);
    ASSERT_EQ(base.Acous.Count(), 1);
    EXPECT_EQ(base.Acous.Items(0)->abrege, "S_Y");
    // The kind word is accepted in lower case.
    EXPECT_EQ(base.Acous.Items(0)->typeAcous, 2);
    EXPECT_EQ(base.Acous.Items(0)->TabAc[24], 24.0);

    EXPECT_FALSE(base.IsLoadComplete());
    // short terminal row, short line row, short acoustic row
    EXPECT_EQ(CountProblems(base, BaseTechProblemKind::ShortRow), 3);
    EXPECT_EQ(CountProblems(base, BaseTechProblemKind::NotANumber), 2);
    // The checks sit inside the condition, so without this flag a report with no entry for column
    // 78 would pass unnoticed.
    bool vuColonne78 = false;
    for (const BaseTechLoadProblem& p : base.LoadReport().Problems())
        if (p.kind == BaseTechProblemKind::NotANumber && p.colonne == 78)
        {
            vuColonne78 = true;
            EXPECT_EQ(p.fichier, "BaseTech_Terminaux.csv");
            EXPECT_EQ(p.ligne, 6); // header, three rows and a one-cell line before it
            EXPECT_EQ(p.detail, "abc");
        }
    EXPECT_TRUE(vuColonne78);
    // the matrix, the accessory files, the equations, the characteristics; and 34 label files noted
    EXPECT_EQ(CountProblems(base, BaseTechProblemKind::MissingFile), 1 + 8 + 1 + 1);
    // Two label tables with seventeen languages each, none of them present in this folder.
    EXPECT_EQ(CountProblems(base, BaseTechProblemKind::MissingLabelFile), 34);
}

// Nothing can be found, so the counts below fix the full set of files that the loader asks for.
TEST(BaseTechLoad, MissingFolderLoadsNothingAndSaysSo)
{
    TBaseTech base;
    base.LoadBaseTech("/nonexistent/quilmo/", "/nonexistent/quilmo/", 1, true);
    EXPECT_EQ(base.articles.Count(), 0);
    // Matrice exists even when its file was not found; it has no lines.
    EXPECT_EQ(base.Matrice->lignes.Count(), 0);
    // Two terminal files, eight accessory files, the equations and the characteristics make 12.
    // The matrix and the acoustic sets add one each.
    EXPECT_EQ(CountProblems(base, BaseTechProblemKind::MissingFile), 12 + 1 + 1);
    EXPECT_EQ(CountProblems(base, BaseTechProblemKind::MissingLabelFile), 34);
    // The total equals the 14 missing files plus the 34 missing label files, so no other kind of
    // problem was reported.
    EXPECT_EQ(base.LoadReport().Problems().size(), 12 + 1 + 34 + 1);
    EXPECT_FALSE(base.IsLoadComplete());
}

// A path that exists but cannot be read is told apart from a missing one, and it does not keep the
// terminals from loading.
TEST(BaseTechLoad, UnreadableFileIsReportedAndTheLoadGoesOn)
{
    TempBaseFolder dir;
    // a folder where a file is expected: it exists but cannot be read
    ASSERT_TRUE(QDir(dir.Path()).mkdir("BaseTech_Plenums.csv"));
    dir.Write("BaseTech_Terminaux.csv", {TerminalCells(1).join(';')});
    TBaseTech base;
    base.LoadBaseArticles(dir.Path());
    EXPECT_EQ(base.articles.Count(), 1);
    EXPECT_EQ(CountProblems(base, BaseTechProblemKind::UnreadableFile), 1);
}

// A header without rows is a valid empty table, while a file of zero bytes is reported.
TEST(BaseTechLoad, HeaderOnlyFilesLoadNothingWithoutComplaint)
{
    TempBaseFolder dir;
    // Write adds the header line itself, so an empty list of rows leaves a header and nothing
    // more.
    dir.Write("BaseTech_Acoustique.csv", {});
    TBaseTech base;
    base.LoadAcoustiqueFromCsv(dir.Path() + "BaseTech_Acoustique.csv");
    EXPECT_EQ(base.Acous.Count(), 0);
    // The report belongs to the base, so this is asked before the second file adds its entry.
    EXPECT_TRUE(base.IsLoadComplete());
    // Created directly, since Write would put a header in it.
    QFile vide(dir.Path() + "BaseTech_Filtres.csv");
    ASSERT_TRUE(vide.open(QIODevice::WriteOnly));
    vide.close();
    base.LoadFiltreFromCsv(dir.Path() + "BaseTech_Filtres.csv");
    EXPECT_EQ(base.articles.Count(), 0);
    EXPECT_EQ(CountProblems(base, BaseTechProblemKind::EmptyFile), 1);
}

// Reads stored files in several encodings. A wrong choice of encoding shows in the accented and
// Cyrillic letters.
TEST(BaseTechLoad, Encodings)
{
    TBaseTech base;
    // Terminals: UTF-8 with or without a mark.
    base.LoadTerminalFromCsv(FixturePath("catalogue/utf8_sans_bom/BaseTech_Terminaux.csv"));
    // Loading adds to what the base already holds, so the article of this second file becomes item
    // 1.
    base.LoadTerminalFromCsv(FixturePath("catalogue/utf8_bom/BaseTech_Terminaux.csv"));
    ASSERT_EQ(base.articles.Count(), 2);
    EXPECT_EQ(base.articles.Items(0)->nom, QStringLiteral("Diffuseur à fentes"));
    EXPECT_EQ(base.articles.Items(1)->nom, QStringLiteral("Diffuseur à fentes"));
    EXPECT_EQ(base.articles.Items(1)->isactive, true); // the mark did not glue to the first cell
    // Other files: Windows-1252 without a mark, UTF-16 with one.
    base.LoadbaseOptionLib(FixturePath("catalogue/labels/"));
    const TBaseOptionLib* o = base.GetOptionById("ISOL");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->libelle[1], QStringLiteral("Isolé"));
    // Cyrillic letters have no place in Windows-1252, so this text comes out right only if the
    // mark is honoured.
    EXPECT_EQ(o->libelle[9], QStringLiteral("Изолированный"));
    // The dash exists in Windows-1252 but not in Latin-1, so it tells the two apart where the
    // accented letters cannot.
    EXPECT_EQ(o->libelle[3], QStringLiteral("Isoliert – äöü"));
}
