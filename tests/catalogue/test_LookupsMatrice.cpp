/*
 * Runs the lookups of TBaseTech, its slot matrix and its acoustic sets against small catalogues
 * built in memory or in temporary CSV files. Articles are appended to base.articles, so the order
 * of the calls fixes their positions, and the expected results rest on that order wherever several
 * articles match. Slot rows go through AjouteLigne, directly or by way of a file, and
 * GetListeConfigsDiffuseurReglable then filters them for a diffuser and its line. The tests also
 * pin what a miss leaves behind: null, an empty list, zeros, or an untouched position.
 */
#include "BaseTechFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The base takes ownership of the new article, and the returned pointer only observes it, so it
// must not be used after the base is gone. T matters beyond its fields, since GetArticleByOrder
// picks articles by class name.
template <typename T>
T* Ajoute(TBaseTech& base, int id_fam, int code = 0, const QString& nom = QString(), int idNextPage = 0)
{
    auto a = std::make_unique<T>();
    a->id_fam = id_fam;
    a->code_configurable = code;
    a->nom = nom;
    a->IdNextPage = idNextPage;
    // Taken before the move, because the unique_ptr is null once the list has received it.
    T* p = a.get();
    base.articles.Add(std::move(a));
    return p;
}

} // namespace

TEST(BaseTechLookups, ByFamilyFirstMatchAndNothingBelowOne)
{
    TBaseTech base;
    auto* zero = Ajoute<TBaseDiffuseur>(base, 0, 5);
    auto* neg = Ajoute<TBaseDiffuseur>(base, -2);
    auto* a = Ajoute<TBasePlenum>(base, 7, 0, "Plénum", 70);
    auto* b = Ajoute<TBaseDiffuseur>(base, 7, 12, "Plénum", 70);
    auto* c = Ajoute<TBaseDiffuseur>(base, 8, 0, "Quadra", 80);
    (void)zero;
    (void)neg;
    (void)b;
    struct Cas { int id; TBaseArticle* attendu; };
    // Articles with ids 0 and -2 exist, yet both lookups give null: ids below 1 are refused, not
    // searched. Id 7 is shared by a and b, and a wins because it was added first.
    const Cas cas[] = {{0, nullptr}, {-2, nullptr}, {7, a}, {8, c}, {9, nullptr}};
    for (const Cas& k : cas)
        EXPECT_EQ(base.GetArticleByIdFam(k.id), k.attendu) << k.id;
    EXPECT_EQ(base.GetArticleByIdNextPage(70), a);
    EXPECT_EQ(base.GetArticleByIdNextPage(0), nullptr); // even though three articles have 0
    // Unlike the ids, code 0 is an ordinary value here: neg, a and c all carry it, and neg comes
    // first in the list.
    EXPECT_EQ(base.GetArticleByCodeConfigurable(0), neg);
    EXPECT_EQ(base.GetArticleByCodeConfigurable(5), zero);
    EXPECT_EQ(base.GetArticleByCodeConfigurable(12), b);
    EXPECT_EQ(base.GetArticleByCodeConfigurable(13), nullptr);
    EXPECT_EQ(base.GetArticleByNom("Plénum"), a);
    EXPECT_EQ(base.GetArticleByNom("plénum"), nullptr);
    // The article is found, but Ajoute leaves its abrege unset, so the result is empty just as it
    // would be for a miss.
    EXPECT_TRUE(base.GetAbregeByNom("Quadra").isEmpty());
    // Ranks start at 1 and count only articles of exactly that class. The diffusers are zero, neg,
    // b, c, so rank 3 is b even though the plenum a stands between neg and b. The base class name
    // matches nothing.
    EXPECT_EQ(base.GetArticleByOrder(1, "TBaseDiffuseur"), zero);
    EXPECT_EQ(base.GetArticleByOrder(3, "TBaseDiffuseur"), b);
    EXPECT_EQ(base.GetArticleByOrder(1, "TBasePlenum"), a);
    EXPECT_EQ(base.GetArticleByOrder(2, "TBasePlenum"), nullptr);
    EXPECT_EQ(base.GetArticleByOrder(0, "TBaseDiffuseur"), nullptr);
    EXPECT_EQ(base.GetArticleByOrder(1, "TBaseArticle"), nullptr);
}

TEST(BaseTechLookups, ByAbbreviationStartsAtTheGivenPosition)
{
    TBaseTech base;
    // Lays out F, G, F, G, F at positions 0 to 4.
    for (int i = 0; i < 5; ++i)
        Ajoute<TBaseFiltre>(base, i + 1)->abrege = i % 2 == 0 ? "F" : "G";
    int pos = 0;
    EXPECT_EQ(base.GetArticleByAbg(pos, "F"), base.articles.Items(0));
    EXPECT_EQ(pos, 0);
    // from a previous hit: the same article again, the caller moves past it
    EXPECT_EQ(base.GetArticleByAbg(pos, "F"), base.articles.Items(0));
    // The position is both input and output: starting at 1, the search passes the G there, stops
    // at 2 and writes 2 back. On a miss it stays as it was, so a caller has to test the pointer
    // and not the position.
    pos = 1;
    EXPECT_EQ(base.GetArticleByAbg(pos, "F"), base.articles.Items(2));
    EXPECT_EQ(pos, 2);
    // A start equal to the article count is accepted and is simply a miss.
    pos = 5;
    EXPECT_EQ(base.GetArticleByAbg(pos, "F"), nullptr);
    EXPECT_EQ(pos, 5);
    pos = 3;
    EXPECT_EQ(base.GetArticleByAbg(pos, "X"), nullptr);
    EXPECT_EQ(pos, 3);
}

TEST(BaseTechLookups, PlenumSpigots)
{
    TBaseTech base;
    auto* p = Ajoute<TBasePlenum>(base, 101);
    struct L { int D, L, H, D1, D2, alt1, alt2; };
    const L lignes[] = {{0, 300, 300, 250, 0, 0, 0}, {0, 600, 300, 315, 200, 0, 0}, {0, 300, 300, 200, 160, 180, 150},
                        {250, 0, 0, 250, 0, 0, 0}};
    for (const L& l : lignes)
    {
        auto pl = std::make_unique<TBasePlenumLigne>();
        pl->DGrille_mm = l.D;
        pl->LGrille_mm = l.L;
        pl->HGrille_mm = l.H;
        pl->DPiquage1_mm = l.D1;
        pl->DPiquage2_mm = l.D2;
        pl->tabPlenumAlt[1][1] = l.alt1;
        pl->tabPlenumAlt[2][1] = l.alt2;
        // A marker in the second column: if GetDiamPlenum read that column instead of [n][1], 999
        // would turn up in the alternative diameters.
        pl->tabPlenumAlt[1][2] = 999;
        p->lignes.Add(std::move(pl));
    }
    Ajoute<TBaseRegistre>(base, 201);
    struct Cas { int id, D, L, H; bool ok; int D1, D2, a1, a2; };
    // For 300 x 300 the first and third lines both fit, and the third supplies 200, 160, 180 and
    // 150 instead of 250 and zeros. The 250 diameter query passes 1 x 1 and still finds the last
    // line.
    const Cas cas[] = {
        {101, 0, 300, 300, true, 200, 160, 180, 150}, // two lines match: the last one gives
        {101, 0, 600, 300, true, 315, 200, 0, 0},
        {101, 250, 1, 1, true, 250, 0, 0, 0},           // a diameter ignores L and H
        {101, 0, 300, 301, false, 0, 0, 0, 0},
        {201, 0, 300, 300, false, 0, 0, 0, 0},          // not a plenum box
        {0, 0, 300, 300, false, 0, 0, 0, 0},
        {555, 0, 300, 300, false, 0, 0, 0, 0},
    };
    for (const Cas& c : cas)
    {
        // Starting from -9 proves that a failed lookup writes 0 to all four outputs and does not
        // leave the caller's values in place.
        int D1 = -9, D2 = -9, a1 = -9, a2 = -9;
        EXPECT_EQ(base.GetDiamPlenum(c.id, c.D, c.L, c.H, D1, D2, a1, a2), c.ok) << c.id << " " << c.L;
        EXPECT_EQ(D1, c.D1);
        EXPECT_EQ(D2, c.D2);
        EXPECT_EQ(a1, c.a1);
        EXPECT_EQ(a2, c.a2);
    }
}

TEST(SlotMatrix, ReadingRows)
{
    struct Cas
    {
        QStringList cells;
        int nb_fente;
        QString libelle;
        int groupes;
        bool isnD, vertical;
        int ignores;
    };
    // Groups are read from the fifth cell on. "10D", "V" and the empty cell are passed over
    // without adding to the ignored count, while "xD" still makes a group. At most four groups are
    // kept: the row with six reports 2 ignored, and as those two are its V groups it does not
    // count as vertical. A row without groups counts as all D.
    const Cas cas[] = {
        {{"1", "12", "a.png", "b.png", "8D", "4G"}, 12, "8D+4G", 2, false, false, 0},
        {{"2", "12", "a.png", "b.png", "10D", "V", "", "6D", "6D"}, 12, "6D+6D", 2, true, false, 0},
        {{"3", "8"}, 8, "", 0, true, false, 0},
        {{"4", "8", "", "", "4D", "4V"}, 8, "4D+4V", 2, false, true, 0},
        {{"5", "16", "", "", "4D", "4G", "2D", "2G", "2V", "2V"}, 16, "4D+4G+2D+2G", 4, false, false, 2},
        {{"6", "6", "", "", "xD"}, 6, "xD", 1, true, false, 0},
    };
    TMatriceDiffuseurReglable m;
    for (const Cas& c : cas)
    {
        // The return value is the number of groups dropped for lack of room; the row is stored
        // even when it is not 0.
        EXPECT_EQ(m.AjouteLigne(c.cells), c.ignores);
        const TLigneMatriceDiffuseurReglable* l = m.lignes.Last();
        EXPECT_EQ(l->nb_fente, c.nb_fente);
        EXPECT_EQ(l->libelle, c.libelle);
        EXPECT_EQ(l->config_count, c.groupes);
        EXPECT_EQ(l->isnD, c.isnD) << c.libelle.toStdString();
        EXPECT_EQ(l->is_au_moins_une_fente_verticale, c.vertical);
    }
    const TLigneMatriceDiffuseurReglable* l = m.lignes.Items(0);
    EXPECT_EQ(l->nom_schema, "a.png");
    EXPECT_EQ(l->schema_portee_pour_impression, "b.png");
    // The config array is used from index 1, so config_count is also the index of the last group
    // in use.
    EXPECT_EQ(l->config[1].nb_fente, 8);
    EXPECT_EQ(l->config[1].lettre, "D");
    EXPECT_EQ(l->config[2].nb_fente, 4);
    EXPECT_EQ(l->config[2].lettre, "G");
    EXPECT_FALSE(l->config[2].is_vertical);
    EXPECT_TRUE(m.lignes.Items(3)->config[2].is_vertical);
    EXPECT_EQ(m.lignes.Items(5)->config[1].nb_fente, 0); // a non-digit count reads 0
}

TEST(SlotMatrix, FileWithTooManyGroupsIsReported)
{
    TempBaseFolder dir;
    // The second row has six groups, two more than a row can hold. The one-cell row and the blank
    // one add nothing, which leaves two rows.
    dir.Write("matrice_diffuseurs_reglables.csv", {"1;8;s.png;p.png;4D;4G", "2;9;s;p;1D;2D;3D;1G;1G;1G", "3", ""});
    TBaseTech base;
    base.Matrice->LoadMatriceDiffuseursFentesReglables(dir.Path(), nullptr);
    ASSERT_EQ(base.Matrice->lignes.Count(), 2);
    EXPECT_EQ(base.Matrice->lignes.Items(1)->config_count, 4);
    EXPECT_EQ(base.Matrice->lignes.Items(1)->libelle, "1D+2D+3D+1G");

    TBaseTech loaded;
    // The first folder is one this test never creates; the matrix is still read from the second.
    loaded.LoadBaseTech(dir.Path() + "nothing/", dir.Path(), 1, true);
    ASSERT_EQ(loaded.Matrice->lignes.Count(), 2);
    // A row gives one problem however many groups it loses: here two are dropped and one entry is
    // made.
    ASSERT_EQ(loaded.LoadReport().Count(BaseTechProblemKind::TooManySlotGroups), 1);
    for (const BaseTechLoadProblem& p : loaded.LoadReport().Problems())
        if (p.kind == BaseTechProblemKind::TooManySlotGroups)
        {
            EXPECT_EQ(p.ligne, 3);
            EXPECT_EQ(p.detail, "2");
        }
}

namespace {

// Holds the base, the diffuser and the line together, so a test can change d or ligne between
// calls and Configs sees the current values.
struct BaseAvecMatrice
{
    BaseAvecMatrice(std::initializer_list<QStringList> rows)
    {
        // All rows get the same first cell, "0", and 12 slots. The "1", "2" and so on that Configs
        // returns are therefore positions in the matrix counted from 1, not values of that cell.
        for (const QStringList& r : rows)
            base.Matrice->AjouteLigne(QStringList{"0", "12", "", ""} + r);
    }
    QStringList Configs(bool vertical) { return base.GetListeConfigsDiffuseurReglable(&d, &ligne, vertical); }
    TBaseTech base;
    TBaseDiffuseur d;
    TBaseTerminalLigne ligne;
};

} // namespace

TEST(SlotMatrix, RowsThatFitALine)
{
    // 1: 8D+4G, 2: 4D+8G, 3: 8D+4V, 4: 6D+6D, 5: 8D+4G+0D (three groups), 6: no group
    BaseAvecMatrice m({{"8D", "4G"}, {"4D", "8G"}, {"8D", "4V"}, {"6D", "6D"}, {"8D", "4G", "0D"}, {}});
    // H_mm is compared with the slot count of a row, so 12 lets all six rows through this first
    // filter.
    m.ligne.H_mm = 12;
    m.ligne.nD = 8;
    m.ligne.nG = 4;

    // an adjustable-slot diffuser that cannot blow vertically: every row without a vertical group
    m.d.is_diffuseur_fentes_reglables = true;
    // With adjustable slots alone, nD and nG play no part: row 2, 4D+8G, is listed although the
    // line has 8 and 4.
    EXPECT_EQ(m.Configs(false), QStringList({"1", "2", "4", "5", "6"}));
    EXPECT_EQ(m.Configs(true), QStringList({"1", "2", "4", "5", "6"}));
    // one that can: the vertical choice must match
    m.d.can_jet_vertical = true;
    EXPECT_EQ(m.Configs(true), QStringList({"3"}));
    EXPECT_EQ(m.Configs(false), QStringList({"1", "2", "4", "5", "6"}));

    // fixed slots, not all D: exactly two groups with the line's D and G counts
    m.d.can_jet_vertical = false;
    // The adjustable flag stays set from the steps above; the fixed-slot rule narrows the list all
    // the same. Row 2 fails on its counts and row 5 on its third group.
    m.d.is_diffuseur_fentes_fixes = true;
    m.d.is_nD = false;
    EXPECT_EQ(m.Configs(false), QStringList({"1"}));
    // 8D+4V has no G group: it fits a line with nG 0, only blowing vertically
    m.ligne.nG = 0;
    EXPECT_TRUE(m.Configs(false).isEmpty());
    m.d.can_jet_vertical = true;
    EXPECT_EQ(m.Configs(true), QStringList({"3"}));
    // all D
    m.d.can_jet_vertical = false;
    m.d.is_nD = true;
    // Here nD is still 8, yet 6D+6D fits: for an all-D diffuser the split is not compared.
    EXPECT_EQ(m.Configs(false), QStringList({"4", "6"}));
    // another slot count
    m.ligne.H_mm = 8;
    EXPECT_TRUE(m.Configs(false).isEmpty());
    EXPECT_TRUE(m.base.GetListeConfigsDiffuseurReglable(nullptr, &m.ligne, false).isEmpty());
}

TEST(AcousticSets, KindsAndSpectra)
{
    struct Kind { const char* texte; int code; };
    // Case is ignored but spaces are not trimmed, so "SOUFFLAGE " falls to 3, the code given to
    // any text that is not recognised.
    const Kind kinds[] = {{"SOUFFLAGE", 1}, {"soufflage", 1}, {"Reprise", 2}, {"REJET", 4}, {"airneuf", 5},
                          {"ATTENUATION", 3}, {"", 3}, {"SOUFFLAGE ", 3}};
    for (const Kind& k : kinds)
        EXPECT_EQ(TBaseTech::TypeAcousStrtoInt(k.texte), k.code) << k.texte;
    const struct { int code; const char* texte; } back[] = {
        {1, "SOUFFLAGE"}, {2, "REPRISE"}, {3, "ATTENUATION"}, {4, "REJET"}, {5, "AIRNEUF"}, {0, "ATTENUATION"}};
    for (const auto& b : back)
        EXPECT_EQ(TBaseTech::TypeAcousIntToStr(b.code), b.texte);

    TempBaseFolder dir;
    // The first two rows share the key S_A but differ in type and values, so the 99s would show if
    // the later row were used.
    QString a = "S_A;soufflage", a2 = "S_A;REPRISE", z = "R_B;REJET";
    for (int i = 1; i <= 24; ++i)
    {
        // The values are written with a decimal comma: "-1,5" has to be read as -1.5.
        a += ";-" + QString::number(i) + ",5";
        a2 += ";99";
        z += ";" + QString::number(i);
    }
    dir.Write("BaseTech_Acoustique.csv", {a, a2, z});
    TBaseTech base;
    base.LoadAcoustiqueFromCsv(dir.Path() + "BaseTech_Acoustique.csv");
    ASSERT_EQ(base.Acous.Count(), 3);
    EXPECT_EQ(base.Acous.Items(0)->typeAcous, 1);
    EXPECT_EQ(base.Acous.Items(2)->typeAcous, 4);
    const TBaseSpectreTiersOctave s = base.GetSpectreTiersOctaveFromAbrege("S_A");
    EXPECT_EQ(s[1], -1.5);
    EXPECT_EQ(s[24], -24.5); // the first set with the key
    // The key is compared with case, and a miss gives a spectrum of 25 zeros, index 0 included,
    // rather than an error.
    const TBaseSpectreTiersOctave none = base.GetSpectreTiersOctaveFromAbrege("s_a");
    for (int i = 0; i <= 24; ++i)
        EXPECT_EQ(none[static_cast<size_t>(i)], 0.0);
}
