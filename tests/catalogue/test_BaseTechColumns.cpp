// Every column of the article, line, equation and acoustic-set files lands in its own field: each
// cell holds a value no other cell holds, so a shifted or swapped column shows.

#include "BaseTechFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Ties a cell index in the terminal row to the double member that cell must fill. The same table
// drives both the writing of the row and the check of the article, so a column is described in one
// place.
struct ColonneReelle
{
    // Zero-based index into the split row, so 67 is the sixty-eighth cell.
    int col;
    double TBaseDiffuseur::*champ;
};

// The real columns of the terminal table, in file order.
const ColonneReelle kReelsTerminal[] = {
    {67, &TBaseDiffuseur::K_S_pdc_B},     {68, &TBaseDiffuseur::K_S_pdc_C},     {69, &TBaseDiffuseur::K_S_pdc_B1},
    {70, &TBaseDiffuseur::K_S_pdc_B2},    {71, &TBaseDiffuseur::K_R_pdc_B},     {72, &TBaseDiffuseur::K_R_pdc_C},
    {73, &TBaseDiffuseur::K_R_pdc_B1},    {74, &TBaseDiffuseur::K_R_pdc_B2},    {75, &TBaseDiffuseur::K_Vr},
    {76, &TBaseDiffuseur::K_VrEte},       {77, &TBaseDiffuseur::K_VrHiver},     {78, &TBaseDiffuseur::K_Lt},
    {79, &TBaseDiffuseur::K_LtD_T_M20},   {80, &TBaseDiffuseur::K_LtD_T_M15},   {81, &TBaseDiffuseur::K_LtD_T_M10},
    {82, &TBaseDiffuseur::K_LtD_T_M5},    {83, &TBaseDiffuseur::K_LtD_T0},      {84, &TBaseDiffuseur::K_LtD_T_P5},
    {85, &TBaseDiffuseur::K_LtD_T_P10},   {86, &TBaseDiffuseur::K_LtD_T_P15},   {87, &TBaseDiffuseur::K_LtD_T_P20},
    {88, &TBaseDiffuseur::K_LtM_T_M20},   {89, &TBaseDiffuseur::K_LtM_T_M15},   {90, &TBaseDiffuseur::K_LtM_T_M10},
    {91, &TBaseDiffuseur::K_LtM_T_M5},    {92, &TBaseDiffuseur::K_LtM_T0},      {93, &TBaseDiffuseur::K_LtM_T_P5},
    {94, &TBaseDiffuseur::K_LtM_T_P10},   {95, &TBaseDiffuseur::K_LtM_T_P15},   {96, &TBaseDiffuseur::K_LtM_T_P20},
    {97, &TBaseDiffuseur::K_Vk_T_M20},    {98, &TBaseDiffuseur::K_Vk_T_M15},    {99, &TBaseDiffuseur::K_Vk_T_M10},
    {100, &TBaseDiffuseur::K_Vk_T_M5},    {101, &TBaseDiffuseur::K_Vk_T0},      {102, &TBaseDiffuseur::K_Vk_T_P5},
    {103, &TBaseDiffuseur::K_Vk_T_P10},   {104, &TBaseDiffuseur::K_Vk_T_P15},   {105, &TBaseDiffuseur::K_Vk_T_P20},
    {106, &TBaseDiffuseur::K_Pdc_T_M20},  {107, &TBaseDiffuseur::K_Pdc_T_M15},  {108, &TBaseDiffuseur::K_Pdc_T_M10},
    {109, &TBaseDiffuseur::K_Pdc_T_M5},   {110, &TBaseDiffuseur::K_Pdc_T0},     {111, &TBaseDiffuseur::K_Pdc_T_P5},
    {112, &TBaseDiffuseur::K_Pdc_T_P10},  {113, &TBaseDiffuseur::K_Pdc_T_P15},  {114, &TBaseDiffuseur::K_Pdc_T_P20},
    {115, &TBaseDiffuseur::K_Lw_T_M20},   {116, &TBaseDiffuseur::K_Lw_T_M15},   {117, &TBaseDiffuseur::K_Lw_T_M10},
    {118, &TBaseDiffuseur::K_Lw_T_M5},    {119, &TBaseDiffuseur::K_Lw_T0},      {120, &TBaseDiffuseur::K_Lw_T_P5},
    {121, &TBaseDiffuseur::K_Lw_T_P10},   {122, &TBaseDiffuseur::K_Lw_T_P15},   {123, &TBaseDiffuseur::K_Lw_T_P20},
    {124, &TBaseDiffuseur::K_Pdc_S},      {125, &TBaseDiffuseur::K_Nr_S},       {126, &TBaseDiffuseur::K_Pdc_R},
    {127, &TBaseDiffuseur::K_Nr_R},       {128, &TBaseDiffuseur::K_Pdc_Ouv_0},  {129, &TBaseDiffuseur::K_Pdc_Ouv_100},
    {130, &TBaseDiffuseur::K_Pdc_Ouv_50}, {131, &TBaseDiffuseur::K_Pdc_Ouv_25}, {132, &TBaseDiffuseur::K_Lw_Ouv_0},
    {133, &TBaseDiffuseur::K_Lw_Ouv_100}, {134, &TBaseDiffuseur::K_Lw_Ouv_50},  {135, &TBaseDiffuseur::K_Lw_Ouv_25},
    {138, &TBaseDiffuseur::KFG2_grille},  {139, &TBaseDiffuseur::KFG2_plafonnier}, {140, &TBaseDiffuseur::KBG2},
    {141, &TBaseDiffuseur::KCG2},         {142, &TBaseDiffuseur::KFG3_grille},  {143, &TBaseDiffuseur::KFG3_plafonnier},
    {144, &TBaseDiffuseur::KBG3},         {145, &TBaseDiffuseur::KCG3},         {146, &TBaseDiffuseur::KFGX_grille},
    {147, &TBaseDiffuseur::KFGX_plafonnier}, {148, &TBaseDiffuseur::KBGX},      {149, &TBaseDiffuseur::KCGX},
    {150, &TBaseDiffuseur::KFGALF_grille}, {151, &TBaseDiffuseur::KFGALF_plafonnier}, {152, &TBaseDiffuseur::KBGALF},
    {153, &TBaseDiffuseur::KCGALF},       {154, &TBaseDiffuseur::KFG4_grille},  {155, &TBaseDiffuseur::KFG4_plafonnier},
    {156, &TBaseDiffuseur::KBG4},         {157, &TBaseDiffuseur::KCG4},         {160, &TBaseDiffuseur::K_45_LtM},
    {161, &TBaseDiffuseur::K_45_Vk},      {162, &TBaseDiffuseur::K_45_DPt},     {163, &TBaseDiffuseur::K_45_Lw},
    {164, &TBaseDiffuseur::K_45_Ak},      {165, &TBaseDiffuseur::K_60_LtM},     {166, &TBaseDiffuseur::K_60_Vk},
    {167, &TBaseDiffuseur::K_60_DPt},     {168, &TBaseDiffuseur::K_60_Lw},      {169, &TBaseDiffuseur::K_60_Ak},
    {171, &TBaseDiffuseur::K_TMA},        {172, &TBaseDiffuseur::K_TMB},        {173, &TBaseDiffuseur::K_TMC},
};

} // namespace

// One row is written and read back. Odd columns get a quarter with a comma, even ones three
// quarters with a point: column 67 holds "67,25" and must read 67.25, column 68 holds "68.75" and
// must read 68.75. Both fractions are exact in binary, so the expected values bring no rounding of
// their own.
TEST(BaseTechColumns, EveryRealColumnOfTheTerminalTable)
{
    // The sum is 69 + 20 + 10 + 3. Columns 136, 137, 158, 159 and 170 lie between these ranges but
    // fill flags or whole-number fields, so they have no entry here. The count catches an entry
    // lost from the table.
    ASSERT_EQ(std::size(kReelsTerminal), 102u) << "columns 67-135, 138-157, 160-169 and 171-173";
    QStringList c = TerminalCells(8);
    // Decimal comma in half the cells, point in the other half.
    for (const ColonneReelle& r : kReelsTerminal)
        c[r.col] = QString::number(r.col) + (r.col % 2 ? ",25" : ".75");
    TempBaseFolder dir;
    // The cells are joined with semicolons, so a decimal comma can stand inside a cell without
    // splitting it.
    dir.Write("BaseTech_Terminaux.csv", {c.join(';')});
    TBaseTech base;
    base.LoadTerminalFromCsv(dir.Path() + "BaseTech_Terminaux.csv");
    ASSERT_EQ(base.articles.Count(), 1);
    // The list holds base-class pointers. The cast reaches the coefficient members and also proves
    // which class the terminal loader made.
    const auto* d = dynamic_cast<const TBaseDiffuseur*>(base.articles.First());
    ASSERT_NE(d, nullptr);
    for (const ColonneReelle& r : kReelsTerminal)
        EXPECT_DOUBLE_EQ(d->*r.champ, r.col + (r.col % 2 ? 0.25 : 0.75)) << "column " << r.col;
    // Mixing the two decimal signs in one row must not count against the load either.
    EXPECT_TRUE(base.IsLoadComplete());
}

// The four accessory files share one article layout, so the same twenty rows go through each
// loader. The class name proves that a loader made its own kind. The first row checks the nine
// leading cells; the other nineteen set one country or market flag each.
TEST(BaseTechColumns, AccessoryArticlesOfTheFourFiles)
{
    struct Fichier
    {
        const char* nom;
        // Holding the loader as a callable lets four differently named member functions go through
        // one test body.
        std::function<void(TBaseTech&, const QString&)> charge;
        const char* classe;
    };
    const Fichier fichiers[] = {
        {"BaseTech_Plenums.csv", [](TBaseTech& b, const QString& f) { b.LoadPlenumFromCsv(f); }, "TBasePlenum"},
        {"BaseTech_Filtres.csv", [](TBaseTech& b, const QString& f) { b.LoadFiltreFromCsv(f); }, "TBaseFiltre"},
        {"BaseTech_Registres.csv", [](TBaseTech& b, const QString& f) { b.LoadRegistreFromCsv(f); }, "TBaseRegistre"},
        {"BaseTech_Montages.csv", [](TBaseTech& b, const QString& f) { b.LoadMontageFromCsv(f); }, "TBaseMontage"},
    };
    for (const Fichier& f : fichiers) {
        // Row 1: every text and number column distinct, inactive and debug-only, sold nowhere.
        QStringList premier = {"0", "1", "321", "37", "Caisson 321", "40321", "LARGEUR", "HAUTEUR", "4"};
        // Columns 9 to 27 are the sixteen countries followed by the three markets; this row leaves
        // all nineteen off.
        for (int i = 9; i < 28; ++i)
            premier << "0";
        QStringList lignes = {premier.join(';')};
        // Then one row per country or market column, that column alone set.
        for (int col = 9; col < 28; ++col) {
            // Families run from 1009 to 1027, so no two rows share one. The two leading flags are
            // the reverse of the first row's, so both states of isactive and isdebugonly are read.
            QStringList c = {"1", "0", QString::number(1000 + col), "0", "x", "0", "", "", "0"};
            for (int i = 9; i < 28; ++i)
                c << (i == col ? "1" : "0");
            lignes << c.join(';');
        }
        // A new folder and a new base for each file keep the count to this file's rows, with
        // nothing carried over from the previous loader.
        TempBaseFolder dir;
        dir.Write(f.nom, lignes);
        TBaseTech base;
        f.charge(base, dir.Path() + f.nom);
        // One full row plus nineteen flag rows. The indexing below relies on this count, hence the
        // assert.
        ASSERT_EQ(base.articles.Count(), 20) << f.nom;
        const TBaseArticle* a = base.articles.First();
        EXPECT_EQ(a->ClassName(), f.classe);
        EXPECT_FALSE(a->isactive) << f.nom;
        EXPECT_TRUE(a->isdebugonly) << f.nom;
        EXPECT_EQ(a->id_fam, 321) << f.nom;
        EXPECT_EQ(a->id_nk, 37) << f.nom;
        EXPECT_EQ(a->nom, "Caisson 321") << f.nom;
        EXPECT_EQ(a->code_configurable, 40321) << f.nom;
        EXPECT_EQ(a->Id_Carac_X, "LARGEUR") << f.nom;
        EXPECT_EQ(a->Id_Carac_Y, "HAUTEUR") << f.nom;
        EXPECT_EQ(a->id_photo_nk, 4) << f.nom;
        // No dimension file is loaded here, so the article has no lines.
        EXPECT_EQ(a->GetNbLigne(), 0) << f.nom;
        // Articles keep the file order and item 0 is the full row, so column 9 is item 1 and
        // column 27 is item 19.
        for (int col = 9; col < 28; ++col) {
            const TBaseArticle* p = base.articles.Items(col - 8);
            EXPECT_EQ(p->ClassName(), f.classe);
            EXPECT_TRUE(p->isactive);
            EXPECT_FALSE(p->isdebugonly);
            // Country n comes from column 8 + n: column 9 sets country 1 and column 24 sets
            // country 16. For columns 25 to 27 all sixteen must stay false.
            for (int n = 1; n <= 16; ++n)
                EXPECT_EQ(p->is_pays[static_cast<size_t>(n)], col == 8 + n) << f.nom << " column " << col << " country " << n;
            // Markets follow the countries: column 25 is market 1 and column 27 is market 3.
            for (int m = 1; m <= 3; ++m)
                EXPECT_EQ(p->is_marche[static_cast<size_t>(m)], col == 24 + m) << f.nom << " column " << col << " market " << m;
        }
        EXPECT_TRUE(base.IsLoadComplete()) << f.nom;
    }
}

// Values are coded so that a failure names its origin: the tens digit tells the file and the units
// digit the column. A 23 found in a plenum line would mean that the third damper value landed
// there.
TEST(BaseTechColumns, AccessoryLinesOfTheFourFiles)
{
    TempBaseFolder dir;
    dir.Write("BaseTech_Plenums.csv", {AccessoryRow(101)});
    dir.Write("BaseTech_Filtres.csv", {AccessoryRow(301)});
    dir.Write("BaseTech_Registres.csv", {AccessoryRow(201)});
    dir.Write("BaseTech_Montages.csv", {AccessoryRow(401)});
    // The first cell is the family that links the line to its article; the eight after it are the
    // values.
    dir.Write("BaseTech_Plenums_Dim.csv", {"101;11;12;13;14;15;16;17;18"});
    dir.Write("BaseTech_Filtres_Dim.csv", {"301;31;32;33;34;35;36;37;38"});
    dir.Write("BaseTech_Registres_Dim.csv", {"201;21;22;23;24;25;26;27;28"});
    dir.Write("BaseTech_Montages_Dim.csv", {"401;41;42;43;44;45;46;47;48"});
    TBaseTech base;
    // Loading the whole folder, rather than one file, lets the lines find the articles made from
    // the article files.
    base.LoadBaseArticles(dir.Path());

    // Takes any of the four line kinds through their common fields. The array lists the loaded
    // fields in file order, so with base10 at 20 the fourth entry, DPiquage1_mm, must be 24.
    auto verifie = [](const AccessoryLineFields& l, int base10, const char* quoi) {
        const int attendu[] = {l.DGrille_mm, l.LGrille_mm, l.HGrille_mm, l.DPiquage1_mm,
                               l.DPiquage2_mm, l.DPiquage3_mm, l.code_FERT, l.code_KAMAT};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(attendu[i], base10 + i + 1) << quoi << " column " << i + 1;
    };
    const auto* p = dynamic_cast<const TBasePlenum*>(base.GetArticleByIdFam(101));
    const auto* f = dynamic_cast<const TBaseFiltre*>(base.GetArticleByIdFam(301));
    const auto* r = dynamic_cast<const TBaseRegistre*>(base.GetArticleByIdFam(201));
    const auto* m = dynamic_cast<const TBaseMontage*>(base.GetArticleByIdFam(401));
    // The cast gives null for an article of another class as well as for a null lookup, so one
    // assert covers both before the pointers are used.
    ASSERT_TRUE(p && f && r && m);
    ASSERT_EQ(p->lignes.Count(), 1);
    ASSERT_EQ(f->lignes.Count(), 1);
    ASSERT_EQ(r->lignes.Count(), 1);
    ASSERT_EQ(m->lignes.Count(), 1);
    verifie(*p->lignes.First(), 10, "plenum");
    verifie(*f->lignes.First(), 30, "filter");
    verifie(*r->lignes.First(), 20, "damper");
    verifie(*m->lignes.First(), 40, "mounting");
    for (const auto& paire : p->lignes.First()->tabPlenumAlt)
        for (int v : paire)
            EXPECT_EQ(v, 0) << "no file fills the alternative spigots";
}

// Equation rows attach to a terminal by family, while acoustic sets form a list of their own in
// the base. One folder load fills both.
TEST(BaseTechColumns, AcousticEquationRowsAndSets)
{
    TempBaseFolder dir;
    dir.Write("BaseTech_Terminaux.csv", {TerminalCells(4).join(';')});
    // Cells run family, sens_air, CoefA to CoefE, VtRef. The first row mixes a negative value with
    // several fractions, all different, so swapped coefficients show.
    dir.Write("BaseTech_Terminaux_Acoustique_Eq.csv", {"4;3;21,5;11,25;98,5;-0,75;2,5;0,375", "4;7;1;2;3;4;5;6"});
    // Builds the name, the kind word and twenty-four values from "11,5" to "34,5"; value i stands
    // in cell i + 1.
    QString jeu = "S_LIN;Airneuf";
    for (int i = 1; i <= 24; ++i)
        jeu += ";" + QString::number(10 + i) + ",5";
    dir.Write("BaseTech_Acoustique.csv", {jeu});
    TBaseTech base;
    base.LoadBaseArticles(dir.Path());
    const auto* d = dynamic_cast<const TBaseDiffuseur*>(base.GetArticleByIdFam(4));
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->Kas.Count(), 2);
    const TBaseTerminalKa* ka = d->Kas.First();
    EXPECT_EQ(ka->sens_air, 3);
    EXPECT_DOUBLE_EQ(ka->CoefA, 21.5);
    EXPECT_DOUBLE_EQ(ka->CoefB, 11.25);
    EXPECT_DOUBLE_EQ(ka->CoefC, 98.5);
    EXPECT_DOUBLE_EQ(ka->CoefD, -0.75);
    EXPECT_DOUBLE_EQ(ka->CoefE, 2.5);
    EXPECT_DOUBLE_EQ(ka->VtRef, 0.375);
    // The second equation of the family is added after the first, not written over it.
    EXPECT_EQ(d->Kas.Items(1)->sens_air, 7);

    ASSERT_EQ(base.Acous.Count(), 1);
    EXPECT_EQ(base.Acous.First()->abrege, "S_LIN");
    // The kind is stored as a number: the word Airneuf becomes 5.
    EXPECT_EQ(base.Acous.First()->typeAcous, 5);
    for (int i = 1; i <= 24; ++i)
        EXPECT_DOUBLE_EQ(base.Acous.First()->TabAc[static_cast<size_t>(i)], 10 + i + 0.5) << "band " << i;
    // The values fill elements 1 to 24; element 0 receives no cell and stays zero.
    EXPECT_EQ(base.Acous.First()->TabAc[0], 0.0);
}

// Three rows share code 30060, each with one of the three flags set. Comparing a flag with the row
// index checks that it is true in its own row and false in the other two.
TEST(BaseTechColumns, CharacteristicFlagsEachFromTheirColumn)
{
    TempBaseFolder dir;
    QStringList t = TerminalCells(6);
    // Cell 8 is the configurable code. It joins the characteristic rows to the article, whose
    // family 6 does not appear in their file.
    t[8] = "30060";
    dir.Write("BaseTech_Terminaux.csv", {t.join(';')});
    dir.Write("BaseTech_Carac_Option_Id.csv", {"30060;1;0;0;201", "30060;0;1;0;202", "30060;0;0;1;203"});
    TBaseTech base;
    base.LoadBaseArticles(dir.Path());
    const TBaseArticle* a = base.GetArticleByIdFam(6);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->caracs.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        const TBaseCarac* c = a->caracs.Items(i);
        // Characteristics keep the file order, so item 0 must be 201.
        EXPECT_EQ(c->id_carac, 201 + i);
        EXPECT_EQ(c->visible_quilmo, i == 0) << "row " << i;
        EXPECT_EQ(c->obligatoire, i == 1) << "row " << i;
        EXPECT_EQ(c->is_carac_dans_fert, i == 2) << "row " << i;
    }
}
