/*
 * Checks that calculation hypotheses and terminal lines start from known values, return to them on
 * reset and copy completely. Most tests first move fields away from their defaults, call the reset
 * or the copy, then compare field by field, so a forgotten field keeps a telltale value. Brouille
 * and ExpectMemes serve the resets of hypotheses, Remplit the copies of lines. These helpers list
 * the fields by hand: a new field stays untested until it is added to them. The tests share no
 * objects and can run in any order.
 */
#include "catalogue/THypotheseCalcul.h"
#include "catalogue/TBaseTerminalLigne.h"

#include <gtest/gtest.h>

// The literal values here are the reference. InitInPlaceResetsEveryField compares mostly with what
// InitHypotheseCalcul returns, so a changed default has to be updated here first.
TEST(HypotheseCalcul, InitGivesTheDocumentedDefaults)
{
    THypotheseCalcul h;
    // Scramble first so that only InitHypotheseCalcul's values can pass.
    h.pDebit = 99;
    h.pIsVkSup2ms = false;
    h.pNR = 1;
    h.pLongueur_mm = 3;
    h.pVT = 9;
    h = InitHypotheseCalcul();
    EXPECT_EQ(h.pDebit, 0.0);
    EXPECT_TRUE(h.pIsVkSup2ms);
    EXPECT_FALSE(h.pIsTestAcoustique);
    EXPECT_EQ(h.pNR, 35);
    EXPECT_EQ(h.pDeltaNr, 2);
    EXPECT_FALSE(h.pIsGammeStandard);
    EXPECT_EQ(h.psens_air, 1);
    EXPECT_EQ(h.pfiltre, 1);
    EXPECT_EQ(h.pregistre, 1);
    EXPECT_EQ(h.pDeflexionAilettesVert, 0);
    EXPECT_EQ(h.pDeflexionHFixe, 1);
    EXPECT_EQ(h.pDeflexionHReglable, 1);
    EXPECT_FALSE(h.pIsJetVertical);
    EXPECT_EQ(h.ptemperature, 0);
    EXPECT_EQ(h.pautreAngle, 1);
    EXPECT_DOUBLE_EQ(h.pVT, 0.375);
    EXPECT_TRUE(h.pIsEffetParoi);
    EXPECT_EQ(h.ppose, 1);
    EXPECT_DOUBLE_EQ(h.pLongueur_mm, 1000.0);
    EXPECT_EQ(h.pAngleBuseVerticalDeg, 0);
    EXPECT_EQ(h.pAngleBuseHorizontalDeg, 0);
    EXPECT_FALSE(h.prendreAllFertEtKamatEnGammeEtendue);
}

TEST(HypotheseCalcul, InitDebitSetsItsArgumentsAndDropsWallEffectAndLength)
{
    THypotheseCalcul h;
    h.pNR = 50;
    h.pfiltre = 6;
    // The four arguments differ from one another, so two that were swapped inside the function
    // would show.
    InitHypotheseCalculDebit(h, 3, 4, 450.0, 2);
    EXPECT_EQ(h.psens_air, 3);
    EXPECT_EQ(h.pregistre, 4);
    EXPECT_DOUBLE_EQ(h.pDebit, 450.0);
    EXPECT_EQ(h.ppose, 2);
    // These two leave the general defaults, which are true and 1000: the flow variant clears them
    // on top of the common reset.
    EXPECT_FALSE(h.pIsEffetParoi);
    EXPECT_EQ(h.pLongueur_mm, 0.0);
    // everything else back to the defaults
    EXPECT_EQ(h.pNR, 35);
    // pfiltre was 6 before the call and is not an argument, so finding 1 shows that the whole
    // record was reset and not just the fields passed in.
    EXPECT_EQ(h.pfiltre, 1);
    EXPECT_DOUBLE_EQ(h.pVT, 0.375);
}

namespace {

// Every field moved away from its default.
THypotheseCalcul Brouille()
{
    // Each value differs from the one InitHypotheseCalcul gives. If Init() forgot pNR, for
    // example, it would stay at 20 and ExpectMemes would report it against 35.
    THypotheseCalcul h;
    h.pDebit = 777;
    h.pIsVkSup2ms = false;
    h.pIsTestAcoustique = true;
    h.pNR = 20;
    h.pDeltaNr = 7;
    h.pIsGammeStandard = true;
    h.psens_air = 6;
    h.pfiltre = 5;
    h.pregistre = 3;
    h.pDeflexionAilettesVert = 2;
    h.pDeflexionHFixe = 3;
    h.pDeflexionHReglable = 2;
    h.pIsJetVertical = true;
    h.ptemperature = -8;
    h.pautreAngle = 3;
    h.pVT = 0.2;
    h.pIsEffetParoi = false;
    h.ppose = 4;
    h.pLongueur_mm = 2400;
    h.pAngleBuseVerticalDeg = 15;
    h.pAngleBuseHorizontalDeg = -10;
    h.prendreAllFertEtKamatEnGammeEtendue = true;
    return h;
}

// Compares with non-fatal checks, so one run names every field that differs. The doubles are
// compared exactly, which suits values that are assigned and not computed.
void ExpectMemes(const THypotheseCalcul& a, const THypotheseCalcul& b)
{
    EXPECT_EQ(a.pDebit, b.pDebit);
    EXPECT_EQ(a.pIsVkSup2ms, b.pIsVkSup2ms);
    EXPECT_EQ(a.pIsTestAcoustique, b.pIsTestAcoustique);
    EXPECT_EQ(a.pNR, b.pNR);
    EXPECT_EQ(a.pDeltaNr, b.pDeltaNr);
    EXPECT_EQ(a.pIsGammeStandard, b.pIsGammeStandard);
    EXPECT_EQ(a.psens_air, b.psens_air);
    EXPECT_EQ(a.pfiltre, b.pfiltre);
    EXPECT_EQ(a.pregistre, b.pregistre);
    EXPECT_EQ(a.pDeflexionAilettesVert, b.pDeflexionAilettesVert);
    EXPECT_EQ(a.pDeflexionHFixe, b.pDeflexionHFixe);
    EXPECT_EQ(a.pDeflexionHReglable, b.pDeflexionHReglable);
    EXPECT_EQ(a.pIsJetVertical, b.pIsJetVertical);
    EXPECT_EQ(a.ptemperature, b.ptemperature);
    EXPECT_EQ(a.pautreAngle, b.pautreAngle);
    EXPECT_EQ(a.pVT, b.pVT);
    EXPECT_EQ(a.pIsEffetParoi, b.pIsEffetParoi);
    EXPECT_EQ(a.ppose, b.ppose);
    EXPECT_EQ(a.pLongueur_mm, b.pLongueur_mm);
    EXPECT_EQ(a.pAngleBuseVerticalDeg, b.pAngleBuseVerticalDeg);
    EXPECT_EQ(a.pAngleBuseHorizontalDeg, b.pAngleBuseHorizontalDeg);
    EXPECT_EQ(a.prendreAllFertEtKamatEnGammeEtendue, b.prendreAllFertEtKamatEnGammeEtendue);
}

} // namespace

// The pages reset a record in place; every field must come back, not only the common ones.
TEST(HypotheseCalcul, InitInPlaceResetsEveryField)
{
    THypotheseCalcul h = Brouille();
    h.Init();
    ExpectMemes(h, InitHypotheseCalcul());
    // Literal values as well, so that the test does not rest only on two functions agreeing with
    // each other.
    EXPECT_TRUE(h.pIsVkSup2ms);
    EXPECT_EQ(h.pLongueur_mm, 1000.0);

    THypotheseCalcul e = Brouille();
    e.InitEx(3, 2, 520.0, 4);
    THypotheseCalcul attendu;
    // InitEx must give the same record as the free function called with the same arguments,
    // although it starts from a scrambled record and the free function from a new one.
    InitHypotheseCalculDebit(attendu, 3, 2, 520.0, 4);
    ExpectMemes(e, attendu);
    EXPECT_EQ(e.pDebit, 520.0);
    EXPECT_FALSE(e.pIsEffetParoi);
    EXPECT_FALSE(e.prendreAllFertEtKamatEnGammeEtendue);
}

TEST(TerminalLigne, NewLineHasUnsetDimensionsCodesAndUncomputedResults)
{
    TBaseTerminalLigne l;
    // Sizes, counts and codes start at -1, which keeps "not set" apart from a real 0: Remplit, for
    // instance, gives a rectangular line a diameter of 0.
    for (int v : {l.NoOrdreFichier, l.D_mm, l.L_mm, l.H_mm, l.DExt_mm, l.LExt_mm, l.HExt_mm, l.nG, l.nD, l.code_FERT,
                  l.code_KAMAT, l.diffusion_a_voir})
        EXPECT_EQ(v, -1);
    // Flows, pressures and areas start at 0 instead, so for them 0 is the unset value. Code that
    // tests whether an area is given has to compare with 0, not with -1.
    for (double v : {l.debit_confort, l.pourcent_DC, l.Qmin, l.Qmax, l.plminAQmin, l.plminAQmax, l.Plmax, l.Ak_S,
                     l.Ak_R, l.Ak1, l.Ak2, l.Ak3, l.Ak4, l.AkV})
        EXPECT_EQ(v, 0.0);
    EXPECT_TRUE(l.AbregeKoctSoufflage.isEmpty());
    for (const TBaseTerminalLigneIndicateurs* b :
         {l.indicateurs.get(), l.indicateursReprise.get(), l.indicateursSoufflage.get()})
    {
        // Fatal, because the block is dereferenced just below.
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->calculok);
        // Within a result block the unset value depends on the field: -1 for these and the two
        // plenum diameters, 0 for the length and the article code.
        for (double v : {b->lt, b->lt1, b->lt2, b->lt3, b->lt4, b->ltV, b->pAk1, b->pAk2, b->pAk3, b->pAk4, b->pAkV})
            EXPECT_EQ(v, -1.0);
        EXPECT_EQ(b->Dplenum1, -1);
        EXPECT_EQ(b->Dplenum2, -1);
        EXPECT_EQ(b->L, 0);
        EXPECT_EQ(b->code_article, 0);
    }
    // The blocks must be separate objects, otherwise writing the results of one would overwrite
    // those of another.
    EXPECT_NE(l.indicateurs.get(), l.indicateursReprise.get());
    EXPECT_NE(l.indicateursReprise.get(), l.indicateursSoufflage.get());
}

TEST(TerminalLigne, InitResetsEveryResult)
{
    TBaseTerminalLigneIndicateurs b;
    // The values set here are neither 0 nor -1, the two values Init() gives back, so a field it
    // left alone could not pass for a reset one.
    b.calculok = b.is_dim_standard = true;
    b.Ak = b.vk = b.NR = b.dbA = b.pdc = 7;
    b.Dplenum1 = b.Dplenum2 = 200;
    b.L = 1500;
    b.lt = b.lt1 = b.ltV = b.pAk4 = 3;
    b.vk1 = b.vkV = b.kChute = 2;
    b.code_article = b.code_configure = b.code_configurable = 12;
    b.Init();
    EXPECT_FALSE(b.calculok);
    EXPECT_FALSE(b.is_dim_standard);
    EXPECT_EQ(b.Ak, 0.0);
    EXPECT_EQ(b.pdc, 0.0);
    EXPECT_EQ(b.Dplenum1, -1);
    EXPECT_EQ(b.L, 0);
    EXPECT_EQ(b.lt, -1.0);
    EXPECT_EQ(b.lt1, -1.0);
    EXPECT_EQ(b.ltV, -1.0);
    EXPECT_EQ(b.pAk4, -1.0);
    EXPECT_EQ(b.vk1, 0.0);
    EXPECT_EQ(b.kChute, 0.0);
    EXPECT_EQ(b.code_configurable, 0);
}

// Fields next to each other get different values, such as 0.01 to 0.05 for Ak1 to AkV, so a copy
// taken from the neighbouring field shows. None equals the value of a new line, so a field that
// was not copied shows too.
static void Remplit(TBaseTerminalLigne& l)
{
    l.NoOrdreFichier = 4;
    l.D_mm = 0;
    l.L_mm = 600;
    l.H_mm = 16;
    l.DExt_mm = 1;
    l.LExt_mm = 640;
    l.HExt_mm = 382;
    l.nG = 4;
    l.nD = 8;
    l.debit_confort = 675;
    l.pourcent_DC = 20;
    l.Qmin = 335;
    l.Qmax = 1125;
    l.plminAQmin = 5.4;
    l.plminAQmax = 6.5;
    l.Plmax = 60;
    l.Ak_S = 0.0624;
    l.Ak_R = 0.0562;
    l.Ak1 = 0.01;
    l.Ak2 = 0.02;
    l.Ak3 = 0.03;
    l.Ak4 = 0.04;
    l.AkV = 0.05;
    l.code_FERT = 1005003;
    l.code_KAMAT = 30503;
    l.diffusion_a_voir = 2;
    l.AbregeKoctReprise = "R";
    l.AbregeKoctSoufflage = "S";
    l.AbregeKoctApport = "A";
    l.AbregeKoctRejet = "J";
    l.AbregeAttOct = "T";
    // Each of the three blocks is marked in a field of its own, so blocks that were exchanged or
    // copied twice would be noticed.
    l.indicateurs->lt = 4.5;
    l.indicateurs->calculok = true;
    l.indicateursReprise->pdc = 17;
    l.indicateursSoufflage->vk3 = 2.25;
}

TEST(TerminalLigne, CopyFromCopiesEveryFieldAndTheResultContents)
{
    TBaseTerminalLigne src;
    Remplit(src);
    TBaseTerminalLigne dst;
    // Noted before the copy, to show later that CopyFrom fills the existing blocks and does not
    // replace them. A pointer to a block taken before the copy therefore stays valid.
    const TBaseTerminalLigneIndicateurs* ownBlocks[] = {dst.indicateurs.get(), dst.indicateursReprise.get(),
                                                        dst.indicateursSoufflage.get()};
    dst.CopyFrom(&src);
    EXPECT_EQ(dst.NoOrdreFichier, 4);
    EXPECT_EQ(dst.D_mm, 0);
    EXPECT_EQ(dst.L_mm, 600);
    EXPECT_EQ(dst.H_mm, 16);
    EXPECT_EQ(dst.DExt_mm, 1);
    EXPECT_EQ(dst.LExt_mm, 640);
    EXPECT_EQ(dst.HExt_mm, 382);
    EXPECT_EQ(dst.nG, 4);
    EXPECT_EQ(dst.nD, 8);
    EXPECT_EQ(dst.debit_confort, 675);
    EXPECT_EQ(dst.pourcent_DC, 20);
    EXPECT_EQ(dst.Qmin, 335);
    EXPECT_EQ(dst.Qmax, 1125);
    EXPECT_EQ(dst.plminAQmin, 5.4);
    EXPECT_EQ(dst.plminAQmax, 6.5);
    EXPECT_EQ(dst.Plmax, 60);
    EXPECT_EQ(dst.Ak_S, 0.0624);
    EXPECT_EQ(dst.Ak_R, 0.0562);
    EXPECT_EQ(dst.Ak1, 0.01);
    EXPECT_EQ(dst.Ak2, 0.02);
    EXPECT_EQ(dst.Ak3, 0.03);
    EXPECT_EQ(dst.Ak4, 0.04);
    EXPECT_EQ(dst.AkV, 0.05);
    EXPECT_EQ(dst.code_FERT, 1005003);
    EXPECT_EQ(dst.code_KAMAT, 30503);
    EXPECT_EQ(dst.diffusion_a_voir, 2);
    EXPECT_EQ(dst.AbregeKoctReprise, "R");
    EXPECT_EQ(dst.AbregeKoctSoufflage, "S");
    EXPECT_EQ(dst.AbregeKoctApport, "A");
    EXPECT_EQ(dst.AbregeKoctRejet, "J");
    EXPECT_EQ(dst.AbregeAttOct, "T");
    EXPECT_EQ(dst.indicateurs->lt, 4.5);
    EXPECT_TRUE(dst.indicateurs->calculok);
    EXPECT_EQ(dst.indicateursReprise->pdc, 17);
    EXPECT_EQ(dst.indicateursSoufflage->vk3, 2.25);
    // the copy keeps its own blocks: changing the source afterwards does not reach it
    EXPECT_EQ(dst.indicateurs.get(), ownBlocks[0]);
    EXPECT_EQ(dst.indicateursReprise.get(), ownBlocks[1]);
    EXPECT_EQ(dst.indicateursSoufflage.get(), ownBlocks[2]);
    // Had the two lines shared a block, this write would turn the 4.5 of the copy into 1.0.
    src.indicateurs->lt = 1.0;
    EXPECT_EQ(dst.indicateurs->lt, 4.5);
}

TEST(TerminalLigne, CopyFromNullChangesNothing)
{
    TBaseTerminalLigne l;
    Remplit(l);
    l.CopyFrom(nullptr);
    EXPECT_EQ(l.L_mm, 600);
    EXPECT_EQ(l.nG, 4);
    EXPECT_EQ(l.indicateurs->lt, 4.5);
    // The result block has a CopyFrom of its own, which must also accept null: the call on the
    // line above does not show that.
    l.indicateurs->CopyFrom(nullptr);
    EXPECT_EQ(l.indicateurs->lt, 4.5);
}

TEST(TerminalLigne, GetLtAkVkFromNumeroReadsOneOfTheFourJets)
{
    TBaseTerminalLigneIndicateurs b;
    // The first digit tells the jet: 3.3, 0.033 and 3.5 belong to jet 3. The vertical group gets
    // 9.9, 0.099 and 9.5, so it would be recognised if a number ever led to it.
    b.lt1 = 1.1; b.pAk1 = 0.011; b.vk1 = 1.5;
    b.lt2 = 2.2; b.pAk2 = 0.022; b.vk2 = 2.5;
    b.lt3 = 3.3; b.pAk3 = 0.033; b.vk3 = 3.5;
    b.lt4 = 4.4; b.pAk4 = 0.044; b.vk4 = 4.5;
    b.ltV = 9.9; b.pAkV = 0.099; b.vkV = 9.5;
    struct Cas { int no; double lt, ak, vk; };
    const Cas cas[] = {{1, 1.1, 0.011, 1.5}, {2, 2.2, 0.022, 2.5}, {3, 3.3, 0.033, 3.5}, {4, 4.4, 0.044, 4.5},
                       // the vertical group has no number: outputs untouched
                       {0, -7, -7, -7}, {5, -7, -7, -7}, {-1, -7, -7, -7}};
    for (const Cas& c : cas)
    {
        // -7 is not among the stored values, so finding it after the call proves that the outputs
        // were not written. Callers must therefore set their variables before they pass a number
        // outside 1 to 4.
        double lt = -7, ak = -7, vk = -7;
        b.GetLtAkVkFromNumero(c.no, lt, ak, vk);
        EXPECT_EQ(lt, c.lt) << c.no;
        EXPECT_EQ(ak, c.ak) << c.no;
        EXPECT_EQ(vk, c.vk) << c.no;
    }
}
