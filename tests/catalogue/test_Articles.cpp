/*
 * Pins down the rules of the catalogue articles: eligibility by country, market and use, line
 * lookup by dimensions, copying, and labels. Most tests build their objects in memory and need no
 * global state; only the label test relies on BaseTechCourante, because characteristics and
 * options hold ids and fetch their texts from that base. Indexing differs between methods, some
 * counting from 0 and others from 1, and the bounds checks here fix which is which.
 */
#include "catalogue/TBaseTech.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Appends a line and returns a borrowed pointer, valid as long as the terminal keeps that line.
// The pointer is taken before the move, which leaves l empty.
TBaseTerminalLigne* AjouteLigne(TBaseTerminal& t, int D, int L, int H, int codeKamat = 0)
{
    auto l = std::make_unique<TBaseTerminalLigne>();
    l->D_mm = D;
    l->L_mm = L;
    l->H_mm = H;
    l->code_KAMAT = codeKamat;
    TBaseTerminalLigne* p = l.get();
    t.lignes.Add(std::move(l));
    return p;
}

} // namespace

// Countries and markets are numbered from 1, so slot 0 of these arrays is not checked.
TEST(Articles, NewArticleIsActiveEverywhere)
{
    TBaseArticle a;
    EXPECT_TRUE(a.isactive);
    EXPECT_FALSE(a.isdebugonly);
    for (int p = 1; p <= 16; ++p)
        EXPECT_TRUE(a.is_pays[static_cast<size_t>(p)]) << p;
    for (int m = 1; m <= 3; ++m)
        EXPECT_TRUE(a.is_marche[static_cast<size_t>(m)]) << m;
    EXPECT_EQ(a.code_configurable, 0);
    EXPECT_TRUE(a.caracs.IsEmpty());
}

TEST(Articles, IsOkForPays)
{
    // Each row starts from a new article, sold everywhere, and changes the sold flag of the tested
    // country only.
    struct Cas
    {
        bool actif, debug, vendu;
        int pays;
        bool client, attendu;
    };
    const Cas cas[] = {
        {true, false, true, 3, true, true},
        {false, false, true, 3, true, false},  // inactive: never
        {false, false, true, 3, false, false},
        {true, true, true, 3, true, false},    // debug-only refused in the client version
        {true, true, true, 3, false, true},
        {true, false, false, 3, true, false},  // not sold in that country
        {true, false, true, 1, true, true},
        {true, false, true, 16, true, true},
        {true, false, true, 0, true, false},   // outside 1..16: nothing is read past the array
        {true, false, true, 17, true, false},
        {true, false, true, -5, true, false},
    };
    for (const Cas& c : cas)
    {
        TBaseArticle a;
        a.isactive = c.actif;
        a.isdebugonly = c.debug;
        // Rows with country 0, 17 or -5 skip this write, which would fall outside the numbered
        // countries; they test only that the query answers false.
        if (c.pays >= 1 && c.pays <= 16)
            a.is_pays[static_cast<size_t>(c.pays)] = c.vendu;
        EXPECT_EQ(a.isOkForPays(c.pays, c.client), c.attendu) << c.actif << c.debug << c.vendu << " " << c.pays;
    }
}

// The starting values are not uniform: the _grille factors are 1.0, whereas KFG2_plafonnier, K_Lt
// and K_Pdc_Ouv_0 are 0.0. Zeroing the whole object would therefore change results.
TEST(Articles, NewDiffuserDefaults)
{
    TBaseDiffuseur d;
    EXPECT_EQ(d.KFG2_grille, 1.0);
    EXPECT_EQ(d.KFG3_grille, 1.0);
    EXPECT_EQ(d.KFGX_grille, 1.0);
    EXPECT_EQ(d.KFGALF_grille, 1.0);
    EXPECT_EQ(d.KFG4_grille, 1.0);
    EXPECT_EQ(d.KFG2_plafonnier, 0.0);
    EXPECT_EQ(d.K_Pdc_Ouv_0, 0.0);
    EXPECT_EQ(d.K_Pdc_Ouv_25, 1.0);
    EXPECT_EQ(d.K_Pdc_Ouv_50, 1.0);
    EXPECT_EQ(d.K_Pdc_Ouv_100, 1.0);
    EXPECT_EQ(d.K_Lt, 0.0);
    EXPECT_EQ(d.FormeJetDair, 1);
    EXPECT_TRUE(d.CanVmc);
    EXPECT_FALSE(d.CanCTA);
    EXPECT_FALSE(d.CanVC);
    EXPECT_FALSE(d.IsOrientable);
    EXPECT_FALSE(d.IsCombined);
    EXPECT_EQ(d.LongueurMIn, 0);
    EXPECT_EQ(d.LongueurMax, 0);
    EXPECT_TRUE(d.Kas.IsEmpty());
    EXPECT_EQ(d.Utilisation, 1);
    EXPECT_EQ(d.Pose, 1);
    EXPECT_EQ(d.type_terminal, 1);
    EXPECT_EQ(d.commande, 1);
    EXPECT_EQ(d.ClassName(), "TBaseDiffuseur");
}

// All three dimensions must match. With two 400 x 200 lines the later one wins, and asking for
// diameter 160 with the same sides finds nothing.
TEST(Articles, GetLigneFromDimReturnsTheLastEqualLine)
{
    TBaseDiffuseur d;
    AjouteLigne(d, 0, 300, 300);
    TBaseTerminalLigne* premier = AjouteLigne(d, 0, 400, 200);
    TBaseTerminalLigne* second = AjouteLigne(d, 0, 400, 200);
    TBaseTerminal& asTerminal = d;
    EXPECT_EQ(asTerminal.GetLigneFromDim(0, 400, 200), second);
    EXPECT_NE(second, premier);
    EXPECT_EQ(asTerminal.GetLigneFromDim(0, 400, 300), nullptr);
    EXPECT_EQ(asTerminal.GetLigneFromDim(160, 400, 200), nullptr);
}

TEST(Articles, LinearDiffuserFallsBackOnTheLastLineOfThatHeight)
{
    TBaseDiffuseur d;
    AjouteLigne(d, 0, 1000, 2);
    TBaseTerminalLigne* h2b = AjouteLigne(d, 0, 1200, 2);
    AjouteLigne(d, 0, 1000, 3);
    TBaseTerminal& t = d;
    // not linear: no fallback
    EXPECT_EQ(t.GetLigneFromDim(0, 1750, 2), nullptr);
    // Once the flag is set, a missing length is ignored and only the height counts: 1750 x 2 gives
    // the 1200 x 2 line, the last of height 2, and not the 1000 x 3 line added after it. A height
    // of 5 has no line, so the result stays null.
    d.is_flag_lineaire = true;
    EXPECT_EQ(t.GetLigneFromDim(0, 1750, 2), h2b);
    EXPECT_EQ(t.GetLigneFromDim(0, 1750, 5), nullptr);
    // an exact line still wins over the fallback
    EXPECT_EQ(t.GetLigneFromDim(0, 1000, 2), d.lignes.Items(0));
}

// A terminal counts as square unless a line with both sizes positive has different ones, or its
// first line has a diameter. An empty list is therefore square, and so is one whose odd line has a
// length of -400. A diameter on a later line does not matter.
TEST(Articles, IsGrilleCarree)
{
    struct Dim { int D, L, H; };
    struct Cas { std::vector<Dim> lignes; bool attendu; };
    const Cas cas[] = {
        {{}, true},
        {{{0, 300, 300}, {0, 600, 600}}, true},
        {{{0, 300, 300}, {0, 600, 300}}, false},
        {{{1, 300, 300}}, false},            // first line has a diameter
        {{{0, 300, 300}, {250, 0, 0}}, true}, // lines without both sizes are ignored
        {{{0, 0, 200}, {0, 500, 0}}, true},
        {{{0, 300, 300}, {0, -400, 200}}, true},
    };
    for (const Cas& c : cas)
    {
        TBaseTerminal t;
        for (const Dim& d : c.lignes)
            AjouteLigne(t, d.D, d.L, d.H);
        EXPECT_EQ(t.isGrilleCarree(), c.attendu) << c.lignes.size();
    }
}

TEST(Articles, PoseLists)
{
    struct Cas { int pose; QStringList liste; int defaut; };
    // Codes 5 to 7 stand for two poses, and the default is the first of the list: 6 gives 2 then
    // 1, hence 2. An unknown code such as 9 lists "0" but is returned unchanged as its own
    // default.
    const Cas cas[] = {{1, {"1"}, 1}, {2, {"2"}, 2}, {3, {"3"}, 3}, {4, {"4"}, 4}, {5, {"1", "2"}, 1},
                       {6, {"2", "1"}, 2}, {7, {"4", "1"}, 4}, {8, {"8"}, 8}, {0, {"0"}, 0}, {9, {"0"}, 9}};
    for (const Cas& c : cas)
    {
        TBaseTerminal t;
        t.Pose = c.pose;
        EXPECT_EQ(t.GetListePoseInt(), c.liste) << c.pose;
        EXPECT_EQ(t.GetPoseDefault(), c.defaut) << c.pose;
    }
}

TEST(Articles, IsTerminalCompatible)
{
    struct Cas { int utilisation; bool connecte; int sens; bool attendu; };
    const Cas cas[] = {
        {1, false, 1, true}, {2, false, 1, true}, {6, false, 1, true}, {7, false, 1, true}, {3, false, 1, false},
        {1, true, 1, true},  {6, true, 1, false}, {2, true, 3, true},  {5, false, 3, true}, {5, true, 3, false},
        {1, false, 3, false}, {7, false, 5, true}, {6, false, 5, false}, {6, false, 6, true}, {1, false, 4, true},
    };
    for (const Cas& c : cas)
    {
        TBaseTerminal t;
        t.Utilisation = c.utilisation;
        // The product gets the same connection flag as the request, so the table tests use and
        // direction alone; the inverted call below then fails for every row. Connection also
        // affects the use: 6 accepts direction 1 unconnected but refuses it connected.
        t.connectable = c.connecte;
        EXPECT_EQ(t.isTerminalCompatible(1, c.connecte, c.sens, 0, 0), c.attendu)
            << c.utilisation << " " << c.connecte << " " << c.sens;
        // the connection flag must match the product's
        EXPECT_FALSE(t.isTerminalCompatible(1, !c.connecte, c.sens, 0, 0));
    }
    TBaseTerminal t;
    // Closing market 2 leaves market 3 open, while an inactive terminal is refused even on market
    // 1.
    t.is_marche[2] = false;
    EXPECT_FALSE(t.isTerminalCompatible(2, false, 1, 0, 0));
    EXPECT_TRUE(t.isTerminalCompatible(3, false, 1, 0, 0));
    EXPECT_FALSE(t.isTerminalCompatible(4, false, 1, 0, 0)); // no market 4
    t.isactive = false;
    EXPECT_FALSE(t.isTerminalCompatible(1, false, 1, 0, 0));
}

TEST(Articles, IsTerminalOkStoresTheFirstLineCoveringTheFlows)
{
    TBaseTerminal t;
    // A line covers its comfort flow plus or minus its percentage: 90 to 110, 320 to 480 and 250
    // to 750. Both flows must fit in one line. 330 to 470 fits the second and third, and the
    // second is kept because it comes first; 300 to 700 fits only the third.
    struct { double dc, pc; } lignes[] = {{100, 10}, {400, 20}, {500, 50}};
    for (auto& l : lignes)
    {
        TBaseTerminalLigne* p = AjouteLigne(t, 0, 300, 300);
        p->debit_confort = l.dc;
        p->pourcent_DC = l.pc;
    }
    EXPECT_TRUE(t.isTerminalOk(1, false, 1, 1, 330, 470));
    // currentligne counts from 1, so 2 is the line at index 1.
    EXPECT_EQ(t.currentligne, 2);
    EXPECT_TRUE(t.isTerminalOk(1, false, 1, 1, 330, 480)); // bounds are inclusive
    EXPECT_EQ(t.currentligne, 2);
    EXPECT_TRUE(t.isTerminalOk(1, false, 1, 1, 300, 700));
    EXPECT_EQ(t.currentligne, 3);
    t.currentligne = 0;
    EXPECT_FALSE(t.isTerminalOk(1, false, 1, 1, 10, 1000));
    // range 2 looks at no line
    EXPECT_TRUE(t.isTerminalOk(1, false, 2, 1, 10, 1000));
    // Skipping the lines does not skip the other conditions: terminal type 2 is refused in range
    // 2, where the default type was accepted.
    t.type_terminal = 2;
    EXPECT_FALSE(t.isTerminalOk(1, false, 2, 1, 10, 1000));
    EXPECT_FALSE(t.isTerminalOk(1, false, 1, 3, 330, 470)); // not compatible with extract
}

TEST(Articles, TerminalCopyFromAndPlmin)
{
    TBaseTerminal src;
    src.Utilisation = 3;
    src.Pose = 5;
    src.connectable = true;
    src.modele = "M";
    src.regule = true;
    src.NeedMR = true;
    src.NeedReglage = true;
    src.commande = 4;
    src.tension = 230;
    src.hierarchie[2] = "Grilles";
    src.nom = "not copied";
    TBaseTerminal dst;
    // The copy takes the terminal's own settings but leaves the name alone, and a null source
    // changes nothing.
    dst.CopyFrom(&src);
    EXPECT_EQ(dst.Utilisation, 3);
    EXPECT_EQ(dst.Pose, 5);
    EXPECT_TRUE(dst.connectable);
    EXPECT_EQ(dst.modele, "M");
    EXPECT_TRUE(dst.regule && dst.NeedMR && dst.NeedReglage);
    EXPECT_EQ(dst.commande, 4);
    EXPECT_EQ(dst.tension, 230);
    EXPECT_EQ(dst.hierarchie[2], "Grilles");
    EXPECT_TRUE(dst.nom.isEmpty());
    dst.CopyFrom(nullptr);
    EXPECT_EQ(dst.Pose, 5);

    TBaseTerminalLigne* l = AjouteLigne(src, 0, 1, 1);
    l->plminAQmin = 12;
    l->plminAQmax = 34;
    // The index counts from 0 here, and the flag picks the value at maximum flow. With one line,
    // index 1 already throws.
    EXPECT_EQ(src.GetPlmin(0, false), 12);
    EXPECT_EQ(src.GetPlmin(0, true), 34);
    EXPECT_THROW(src.GetPlmin(1, true), std::out_of_range);
}

// The damper added first is passed over, and of the two plenums the first added wins. With no
// accessory the result is null.
TEST(Articles, DefaultPlenumIsTheFirstPlenumReference)
{
    TBaseTerminal t;
    EXPECT_EQ(t.GetDefaultPlenum(), nullptr);
    t.Accessoires.Add(std::make_unique<TBaseAccRegistre>());
    auto p1 = std::make_unique<TBaseAccPlenum>();
    p1->id_fam = 101;
    t.Accessoires.Add(std::move(p1));
    auto p2 = std::make_unique<TBaseAccPlenum>();
    p2->id_fam = 102;
    t.Accessoires.Add(std::move(p2));
    ASSERT_NE(t.GetDefaultPlenum(), nullptr);
    EXPECT_EQ(t.GetDefaultPlenum()->id_fam, 101);
}

TEST(Articles, AccessoryLinesAndTheirSlots)
{
    TBasePlenum p;
    p.nom = "Plenum";
    p.code_configurable = 77;
    // Two rows share the 300 x 300 grille so that the choice between equals shows. The codes are
    // derived from the spigot diameter, 315 giving 3150 and 31500, so a value read back tells
    // which row it came from.
    struct { int D, L, H, D1; } dims[] = {{0, 300, 300, 250}, {0, 600, 300, 315}, {0, 300, 300, 200}, {160, 0, 0, 160}};
    for (auto& d : dims)
    {
        auto l = std::make_unique<TBasePlenumLigne>();
        l->DGrille_mm = d.D;
        l->LGrille_mm = d.L;
        l->HGrille_mm = d.H;
        l->DPiquage1_mm = d.D1;
        l->code_FERT = d.D1 * 10;
        l->code_KAMAT = d.D1 * 100;
        p.lignes.Add(std::move(l));
    }
    EXPECT_EQ(p.GetNbLigne(), 4);
    EXPECT_EQ(p.getDiametrePlenum(0, 300, 300), 200); // the last equal line
    EXPECT_EQ(p.getDiametrePlenum(0, 300, 301), 0);
    EXPECT_EQ(p.GetLigneFromLxH(300, 300), p.lignes.Items(2));
    // Length and height are not interchangeable: a 600 x 300 line exists, but 300 x 600 is not
    // found.
    EXPECT_EQ(p.GetLigneFromLxH(300, 600), nullptr);
    EXPECT_EQ(p.lignes.Items(0)->tabPlenumAlt[1][1], 0);

    // The outputs start at -1 so that one left unwritten would show.
    int D = -1, L = -1, H = -1, fert = -1, kamat = -1, code = -1;
    QString nom;
    // Slots count from 1, unlike lignes.Items: slot 2 is the 600 x 300 line, and 0 and 5 throw
    // with four lines. The configurable code and the name come from the article, not from the
    // line.
    p.GetInfoLigneAccessoire(2, D, L, H, fert, kamat, code, nom);
    EXPECT_EQ(D, 0);
    EXPECT_EQ(L, 600);
    EXPECT_EQ(H, 300);
    EXPECT_EQ(fert, 3150);
    EXPECT_EQ(kamat, 31500);
    EXPECT_EQ(code, 77);
    EXPECT_EQ(nom, "Plenum");
    EXPECT_THROW(p.GetInfoLigneAccessoire(0, D, L, H, fert, kamat, code, nom), std::out_of_range);
    EXPECT_THROW(p.GetInfoLigneAccessoire(5, D, L, H, fert, kamat, code, nom), std::out_of_range);

    // the base article has no lines and leaves the outputs alone
    TBaseArticle a;
    D = 9;
    a.GetInfoLigneAccessoire(1, D, L, H, fert, kamat, code, nom);
    EXPECT_EQ(D, 9);
    EXPECT_EQ(a.GetNbLigne(), 0);

    TBasePlenum copie;
    copie.nom = "kept";
    copie.lignes.Add(std::make_unique<TBasePlenumLigne>());
    // The lines are replaced, not appended: one becomes four. They are new objects, so the copy
    // does not depend on p's lines, and its name is kept.
    copie.CopyFrom(&p);
    EXPECT_EQ(copie.nom, "kept");
    ASSERT_EQ(copie.lignes.Count(), 4);
    EXPECT_EQ(copie.lignes.Items(1)->DPiquage1_mm, 315);
    EXPECT_NE(copie.lignes.Items(1), p.lignes.Items(1));
    copie.CopyFrom(nullptr);
    EXPECT_EQ(copie.lignes.Count(), 4);
}

namespace {
// Makes its own base the current one for as long as it lives. The destructor clears the global
// before the base is destroyed, even when an assertion leaves the test early. It sets null and not
// the former base, so two of these must not be nested.
struct BaseCourante
{
    BaseCourante() { BaseTechCourante = &base; }
    ~BaseCourante() { BaseTechCourante = nullptr; }
    TBaseTech base;
};
} // namespace

TEST(Articles, CaracAndOptionLabelsGoThroughTheCurrentBase)
{
    BaseCourante fixture;
    auto lib = std::make_unique<TBaseCaracLib>();
    lib->Id_carac = 103;
    lib->designation = "FINITION";
    lib->libelle[2] = "Finish";
    lib->libelle_sap[2] = "FIN";
    fixture.base.CaracLibs.Add(std::move(lib));
    auto olib = std::make_unique<TBaseOptionLib>();
    olib->Id_Cond = "RAL9010";
    olib->libelle[1] = "Blanc";
    olib->libelle_sap[1] = "B9010";
    fixture.base.OptionLibs.Add(std::move(olib));

    TBaseCarac c;
    c.id_carac = 103;
    c.id_cond_option_par_defaut = "RAL9010";
    c.id_cond_option_fert = "RAL9005";
    // RAL9005 gets an option but no label record, which later shows that a missing record reads as
    // an empty text.
    for (const char* id : {"RAL9010", "RAL9005"})
    {
        auto o = std::make_unique<TBaseOption>();
        o->id_cond = id;
        c.options.Add(std::move(o));
    }
    EXPECT_EQ(c.get_designation(), "FINITION");
    EXPECT_EQ(c.get_libelle(2), "Finish");
    EXPECT_EQ(c.get_libelle_SAP(2), "FIN");
    EXPECT_TRUE(c.get_libelle(1).isEmpty());
    // a language outside 1..17 reads nothing and writes nothing
    EXPECT_TRUE(c.get_libelle(0).isEmpty());
    EXPECT_TRUE(c.get_libelle(18).isEmpty());
    c.Set_libelle(18, "x");
    // The text goes into the base record with this id, not into c, so any characteristic with id
    // 103 then reads it.
    c.Set_libelle(3, "Oberfläche");
    EXPECT_EQ(fixture.base.GetCaracById(103)->libelle[3], "Oberfläche");

    // Options count from 1 here, although options.Items counts from 0: 1 is RAL9010, the default,
    // and 2 is RAL9005. Positions 0 and 3 throw.
    EXPECT_TRUE(c.Is_Option_Par_Defaut(1));
    EXPECT_FALSE(c.Is_Option_Par_Defaut(2));
    EXPECT_TRUE(c.Is_Option_Fert(2));
    EXPECT_THROW(c.Is_Option_Fert(3), std::out_of_range);
    EXPECT_THROW(c.Is_Option_Par_Defaut(0), std::out_of_range);

    const TBaseOption* o = c.options.Items(0);
    EXPECT_EQ(o->Get_Libelle(1), "Blanc");
    EXPECT_EQ(o->Get_Libelle_SAP(1), "B9010");
    // Setting a label through a const option works because the text is stored in the current base.
    o->Set_Libelle(4, "Wit");
    EXPECT_EQ(o->Get_Libelle(4), "Wit");
    EXPECT_TRUE(c.options.Items(1)->Get_Libelle(1).isEmpty()); // no label record

    TBaseCarac inconnu;
    inconnu.id_carac = 999;
    EXPECT_TRUE(inconnu.get_designation().isEmpty());
    // An id without a record makes the write do nothing.
    inconnu.Set_libelle(1, "nothing to write to");
}

TEST(Articles, JeuAcDefaultsAndCopy)
{
    TBaseJeuAc j;
    EXPECT_TRUE(j.abrege.isEmpty());
    EXPECT_EQ(j.typeAcous, 2);
    // The 24 values sit in slots 1 to 24, so the last one is at index 24; copying must reach it.
    for (int i = 1; i <= 24; ++i)
        EXPECT_EQ(j.TabAc[static_cast<size_t>(i)], 0.0);
    TBaseJeuAc src;
    src.abrege = "S_X";
    src.typeAcous = 5;
    src.TabAc[24] = -12.5;
    j.CopyFrom(&src);
    EXPECT_EQ(j.abrege, "S_X");
    EXPECT_EQ(j.typeAcous, 5);
    EXPECT_EQ(j.TabAc[24], -12.5);
    j.CopyFrom(nullptr);
    EXPECT_EQ(j.abrege, "S_X");
}
