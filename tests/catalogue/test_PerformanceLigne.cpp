/*
 * Computes small diffusers whose figures can be worked by hand and compares the results with those
 * figures. The usual path is to build a fresh diffuser, change a few fields of it or of the
 * hypothesis, call CalculeIndicateurs, then read the line's indicateurs block. The next
 * computation of that diffuser rewrites the block, so results are read before computing again. A
 * combined diffuser also fills indicateursSoufflage and indicateursReprise, one per direction. The
 * overlap test replaces a handler shared by the whole program and has to put the former one back.
 */
#include "test_PerformanceFixture.h"

#include "catalogue/ComputationGuard.h"
#include "catalogue/TBaseTech.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

using namespace perf_fixture;

TEST(PerformanceLigne, ZeroAreaLeavesTheLineReset)
{
    auto d = DiffuseurDeBase();
    d->lignes.First()->Ak_S = 0.0;
    // Results of an earlier success are planted first. On a fresh block the checks could pass even
    // if a zero area made the computation leave without writing anything.
    d->lignes.First()->indicateurs->calculok = true;
    d->lignes.First()->indicateurs->lt = 5.0;
    d->CalculeIndicateurs(HypDeBase(), true);
    const TBaseTerminalLigneIndicateurs& r = *d->lignes.First()->indicateurs;
    EXPECT_FALSE(r.calculok);
    EXPECT_EQ(r.lt, -1.0);
    EXPECT_EQ(r.vk, 0.0);
    EXPECT_EQ(r.pdc, 0.0);
    EXPECT_FALSE(d->lignes.First()->indicateursSoufflage->calculok);

    // Extract looks at its own area only.
    THypotheseCalcul h = HypDeBase();
    h.psens_air = 3;
    d->CalculeIndicateurs(h, true);
    EXPECT_TRUE(d->lignes.First()->indicateurs->calculok);
}

TEST(PerformanceLigne, FilterOnTheUsersCriteria)
{
    // Line of 0.125 m2: 900 m3/h give exactly 2 m/s.
    struct Cas {
        const char* nom;
        double debit;
        int sens;
        bool vk2, acoustique, filtre;
        bool nrAuDessus; // the line's NR a tenth above pNR + pDeltaNr
        bool attendu;
    };
    // The velocity is debit / (0.125 * 3600): 900 gives 2.0 and passes, 899 gives 1.998 and fails,
    // 400 gives 0.889, accepted in direction 3 and refused in direction 6. The limits differ at
    // equality: a velocity of exactly 2 passes, a flow of exactly 1 does not.
    const Cas cas[] = {
        {"2 m/s exactly", 900, 1, true, false, true, false, true},
        {"just below 2 m/s", 899, 1, true, false, true, false, false},
        {"below 2 m/s, test off", 899, 1, false, false, true, false, true},
        {"extract is never held to 2 m/s", 400, 3, true, false, true, false, true},
        {"exhaust is", 400, 6, true, false, true, false, false},
        {"flow 1 fails", 1, 1, false, false, true, false, false},
        {"flow 1 without the filter", 1, 1, true, false, false, false, true},
        {"flow 1.5 passes", 1.5, 1, false, false, true, false, true},
        {"NR at the limit", 900, 1, true, true, true, false, true},
        {"NR one tenth above", 900, 1, true, true, true, true, false},
        {"NR above but test off", 900, 1, true, false, true, true, true},
    };
    for (const Cas& c : cas) {
        auto d = DiffuseurDeBase();
        d->lignes.First()->Ak_S = 0.125;
        d->lignes.First()->Ak_R = 0.125;
        // The base rows have to go first, or two rows per direction would be present. CoefC is
        // subtracted, hence -30 to obtain +30.
        d->Kas.Clear();
        // Lw = 30 dB(A) whatever the flow: NR 25, at the limit 23 + 2.
        AjouteKa(*d, 1, 0, 0, -30, 0, 0);
        AjouteKa(*d, 3, 0, 0, -30, 0, 0);
        THypotheseCalcul h = HypDeBase(c.debit);
        h.psens_air = c.sens;
        h.pIsVkSup2ms = c.vk2;
        h.pIsTestAcoustique = c.acoustique;
        h.pNR = 23;
        h.pDeltaNr = 2;
        // The offset joins the level before 5 is taken off: 30 + 0.1 - 5 = 25.1, just over the
        // limit of 25.
        if (c.nrAuDessus)
            d->K_Nr_S = 0.1;
        d->CalculeIndicateurs(h, c.filtre);
        EXPECT_EQ(d->lignes.First()->indicateurs->calculok, c.attendu) << c.nom;
    }
}

// A line refused by the acoustic test holds a mix of computed and reset values. Readers must check
// calculok first: the NR of 0 left here does not mean a quiet line.
TEST(PerformanceLigne, FailedLineKeepsItsThrowAndDropOnly)
{
    auto d = DiffuseurDeBase();
    THypotheseCalcul h = HypDeBase();
    // Deflection 2 adds 3 dB to the base 43.196 dB(A); less 5, that is an NR near 41.2, far over
    // the 10 asked for below. The throw is expected unchanged.
    h.pDeflexionHFixe = 2;
    h.pIsTestAcoustique = true;
    h.pNR = 10;
    d->CalculeIndicateurs(h, true);
    const TBaseTerminalLigneIndicateurs& r = *d->lignes.First()->indicateurs;
    EXPECT_FALSE(r.calculok);
    EXPECT_NEAR(r.lt, kLt, 1e-12);
    EXPECT_NEAR(r.kChute, std::sqrt(kLt) - 1.0, 1e-12);
    EXPECT_EQ(r.vk, 0.0);
    EXPECT_EQ(r.NR, 0.0);
    EXPECT_EQ(r.code_article, 0);
    EXPECT_FALSE(d->lignes.First()->indicateursSoufflage->calculok);
}

TEST(PerformanceLigne, RangeAndArticleCodes)
{
    struct Cas {
        const char* nom;
        bool standard, tout;
        int fert, kamat, codeDiffuseur;
        bool ok;
        int article, configure, configurable;
    };
    // The standard range takes code_FERT and refuses 0 or -1, even with the override. The extended
    // range takes code_KAMAT first, so 2001 wins over the diffuser's 3000, and falls back to the
    // diffuser's code when the line has none. With the override a line without a code is accepted
    // with article 0, so calculok alone does not promise an article code.
    const Cas cas[] = {
        {"standard range, standard code", true, false, 1001, 2001, 0, true, 1001, 1001, 0},
        {"standard range without standard code", true, false, 0, 2001, 0, false, 0, 0, 0},
        {"standard range ignores the override", true, true, -1, 2001, 0, false, 0, 0, 0},
        {"extended, line code", false, false, 1001, 2001, 3000, true, 2001, 0, 2001},
        {"extended, diffuser code not taken by a line", false, false, 1001, 0, 3000, true, 3000, 0, 3000},
        {"extended, no code anywhere", false, false, 1001, 0, 0, false, 0, 0, 0},
        {"extended, no code but override", false, true, 1001, 0, 0, true, 0, 0, 0},
    };
    for (const Cas& c : cas) {
        auto d = DiffuseurDeBase();
        d->lignes.First()->code_FERT = c.fert;
        d->lignes.First()->code_KAMAT = c.kamat;
        d->code_configurable = c.codeDiffuseur;
        THypotheseCalcul h = HypDeBase();
        h.pIsGammeStandard = c.standard;
        h.prendreAllFertEtKamatEnGammeEtendue = c.tout;
        // The filter is off so that velocity and noise cannot refuse the line, and the codes alone
        // decide.
        d->CalculeIndicateurs(h, false);
        const TBaseTerminalLigneIndicateurs& r = *d->lignes.First()->indicateurs;
        EXPECT_EQ(r.calculok, c.ok) << c.nom;
        EXPECT_EQ(r.code_article, c.article) << c.nom;
        EXPECT_EQ(r.code_configure, c.configure) << c.nom;
        EXPECT_EQ(r.code_configurable, c.configurable) << c.nom;
        if (c.ok) {
            EXPECT_EQ(r.is_dim_standard, c.standard) << c.nom;
        }
    }
}

TEST(PerformanceLigne, ConfigurableCodePredicates)
{
    auto d = DiffuseurDeBase();           // line 1: code_KAMAT 2001
    AjouteLigne(*d, 300, 300, 0.01, 0.01, 1002, 0);
    struct Cas { int code; bool automatique; bool ligne2; };
    // A diffuser code that a line carries is automatic: lines without their own code are not
    // configurable then; a code of its own makes every line configurable.
    const Cas cas[] = {{0, false, false}, {2001, true, false}, {4000, false, true}, {-5, false, false}};
    for (const Cas& c : cas) {
        d->code_configurable = c.code;
        EXPECT_EQ(d->IsCodeConfigurableAutomatique(), c.automatique) << c.code;
        EXPECT_TRUE(d->ExisteEnConfigurable(1)) << c.code;
        EXPECT_EQ(d->ExisteEnConfigurable(2), c.ligne2) << c.code;
    }
    EXPECT_THROW(d->ExisteEnConfigurable(0), std::out_of_range);
    EXPECT_THROW(d->ExisteEnConfigurable(3), std::out_of_range);
}

TEST(PerformanceLigne, LineNumbersOutsideTheListAreErrorsTheCallerCatches)
{
    auto d = DiffuseurDeBase();
    TBaseTech base;
    for (int n : {0, 2, -1, 1000}) {
        EXPECT_THROW(d->CalculeLigneIndicateurs(n, HypDeBase(), true), std::out_of_range) << n;
        EXPECT_THROW(base.CalculePorteeEtLwDiffuseurReglableWall(d.get(), n, HypDeBase()), std::out_of_range) << n;
    }
    d->CalculeLigneIndicateurs(1, HypDeBase(), true);
    EXPECT_TRUE(d->lignes.First()->indicateurs->calculok);
    // The matrix is empty: any row number is outside it.
    EXPECT_THROW(base.CalculePorteeEtLwDiffuseurReglable(d.get(), 1, 1, HypDeBase()), std::out_of_range);
    // A failed call released the overlap check: a later computation runs without a report.
    const int avant = ComputationGuard::OverlapCount();
    d->CalculeIndicateurs(HypDeBase(), true);
    // The count may already hold reports from elsewhere, so it is compared with its value just
    // before.
    EXPECT_EQ(ComputationGuard::OverlapCount(), avant);
}

TEST(PerformanceLigne, LinearDiffuserWorksPerMetreAndReportsTheWholeTerminal)
{
    auto d = DiffuseurDeBase();
    d->is_flag_lineaire = true;
    TBaseTerminalLigne* l = d->lignes.First();
    l->Ak_S = 0.01;  // per metre
    THypotheseCalcul h = HypDeBase(600.0);
    // The length is cut to whole millimetres: 2000.9 counts as 2 m, and 600 m3/h become 300 per
    // metre. Taken as 2.0009 m it would fall in the next length step, which adds 4 dB instead of
    // 3.
    h.pLongueur_mm = 2000.9;
    d->CalculeIndicateurs(h, true);
    const TBaseTerminalLigneIndicateurs& r = *l->indicateurs;
    // 300 m3/h per metre through 0.01 m2: 8.3333 m/s.
    const double vk = 300.0 / (0.01 * 3600.0);
    ASSERT_TRUE(r.calculok);
    EXPECT_NEAR(r.vk, vk, 1e-12);
    EXPECT_NEAR(r.lt, std::sqrt(0.01) * 7.0 * vk * 0.67 * 1.1, 1e-12);
    EXPECT_EQ(r.L, 2000);
    EXPECT_NEAR(r.Ak, 0.02, 1e-15);
    EXPECT_NEAR(r.dbA, 20 * std::log(300.0) - 10 * std::log(0.01) - 110 + 3, 1e-9);
}

TEST(PerformanceLigne, CombinedDiffuserLeavesSupplyInTheWorkingBlock)
{
    auto d = DiffuseurDeBase();
    d->IsCombined = true;
    THypotheseCalcul h = HypDeBase();
    h.psens_air = 3; // the asked direction does not matter
    d->CalculeIndicateurs(h, true);
    const TBaseTerminalLigne* l = d->lignes.First();
    EXPECT_TRUE(l->indicateurs->calculok);
    // Both directions were computed, but this block holds one at a time: 4.1667 rather than 3.3333
    // m/s shows that supply is what remains.
    EXPECT_NEAR(l->indicateurs->vk, kVk, 1e-12);
    EXPECT_NEAR(l->indicateursSoufflage->vk, kVk, 1e-12);
    EXPECT_NEAR(l->indicateursSoufflage->pdc, kPdc, 1e-9);
    EXPECT_TRUE(l->indicateursReprise->calculok);
    EXPECT_NEAR(l->indicateursReprise->vk, kVkR, 1e-12);
    EXPECT_NEAR(l->indicateursReprise->dbA, kLwR, 1e-9);
    // Extract has no throw, so lt keeps its reset value of -1.
    EXPECT_EQ(l->indicateursReprise->lt, -1.0);
}

TEST(PerformanceLigne, OnlySupplyAndExtractKeepACopy)
{
    for (int sens : {4, 5, 6, 8}) {
        auto d = DiffuseurDeBase();
        THypotheseCalcul h = HypDeBase();
        h.psens_air = sens;
        h.pIsVkSup2ms = false;
        d->CalculeIndicateurs(h, true);
        EXPECT_TRUE(d->lignes.First()->indicateurs->calculok) << sens;
        EXPECT_FALSE(d->lignes.First()->indicateursSoufflage->calculok) << sens;
        EXPECT_FALSE(d->lignes.First()->indicateursReprise->calculok) << sens;
    }
}

TEST(PerformanceLigne, VerticalJetNeedsSupplyAndAVerticalDiffuser)
{
    struct Cas { int sens; bool peut; bool demande; bool vertical; };
    const Cas cas[] = {{1, true, true, true}, {1, false, true, false}, {1, true, false, false}, {3, true, true, false}};
    for (const Cas& c : cas) {
        auto d = DiffuseurDeBase();
        d->can_jet_vertical = c.peut;
        d->K_Vk_T0 = 1.5;
        d->K_LtD_T0 = 2.0;
        THypotheseCalcul h = HypDeBase();
        h.psens_air = c.sens;
        h.pIsJetVertical = c.demande;
        h.ppose = 2;
        d->CalculeIndicateurs(h, false);
        const TBaseTerminalLigneIndicateurs& r = *d->lignes.First()->indicateurs;
        // When the vertical jet applies, supply goes from 4.1667 to 6.25 m/s; extract stays at
        // 3.3333 although both flags are set.
        const double vk = (c.sens == 1 ? kVk : kVkR) * (c.vertical ? 1.5 : 1.0);
        EXPECT_NEAR(r.vk, vk, 1e-12) << c.sens << c.peut << c.demande;
        if (c.sens == 1) {
            // The throw goes from 2.7636 to 5.5272 m and no further: the factor 1.5 on the
            // reported velocity must not enter it.
            EXPECT_NEAR(r.lt, kLt * (c.vertical ? 2.0 : 1.0), 1e-12) << c.peut << c.demande;
        }
    }
}

TEST(PerformanceLigne, OtherAngleCorrectsTheReportedArea)
{
    auto d = DiffuseurDeBase();
    d->is_correction_autre_angle = true;
    d->K_60_Ak = 0.8;
    THypotheseCalcul h = HypDeBase();
    // Angle 3 selects K_60_Ak, which turns 0.02 into 0.016 m2. Dividing the flow by that area
    // would give 5.2083 m/s instead of the 4.1667 expected.
    h.pautreAngle = 3;
    d->CalculeIndicateurs(h, true);
    EXPECT_NEAR(d->lignes.First()->indicateurs->Ak, 0.02 * 0.8, 1e-15);
    EXPECT_NEAR(d->lignes.First()->indicateurs->vk, kVk, 1e-12) << "the velocity is that of the catalogue area";
}

TEST(PerformanceLigne, EveryLineOfTheDiffuserIsComputed)
{
    auto d = DiffuseurDeBase();
    AjouteLigne(*d, 300, 300, 0.01, 0.01);
    AjouteLigne(*d, 1200, 600, 0.5, 0.5); // too slow at 300 m3/h
    d->CalculeIndicateurs(HypDeBase(), true);
    // Items counts from 0, while CalculeLigneIndicateurs and ExisteEnConfigurable count from 1.
    EXPECT_TRUE(d->lignes.Items(0)->indicateurs->calculok);
    EXPECT_TRUE(d->lignes.Items(1)->indicateurs->calculok);
    EXPECT_NEAR(d->lignes.Items(1)->indicateurs->vk, 300.0 / 36.0, 1e-12);
    EXPECT_FALSE(d->lignes.Items(2)->indicateurs->calculok);
}

TEST(PerformancePredicates, PartialAreasAndThirdOctaves)
{
    TBaseDiffuseur vide;
    EXPECT_FALSE(vide.IsAkPartiels());
    struct Cas { int champ; bool attendu; };
    for (const Cas& c : {Cas{0, false}, Cas{1, true}, Cas{2, true}, Cas{3, true}, Cas{4, true}, Cas{5, true}}) {
        auto d = DiffuseurDeBase();
        TBaseTerminalLigne* l = d->lignes.First();
        // The case number indexes this array; entry 0 is null and leaves the partial areas as
        // built, the case that must answer false.
        double* champs[] = {nullptr, &l->Ak1, &l->Ak2, &l->Ak3, &l->Ak4, &l->AkV};
        if (champs[c.champ])
            *champs[c.champ] = 0.004;
        // Only the first line counts.
        AjouteLigne(*d, 300, 300, 0.01, 0.01)->Ak1 = 0.003;
        EXPECT_EQ(d->IsAkPartiels(), c.attendu) << c.champ;
    }
    std::array<double, 21> f{};
    vide.GetListeFrequenceTiersOctave(f);
    EXPECT_EQ(f.front(), 100.0);
    EXPECT_EQ(f[10], 1000.0);
    EXPECT_EQ(f.back(), 10000.0);
    // Twenty equal steps lead from 100 to 10000 Hz, a ratio of 1.2589. The margin of 0.03 leaves
    // room for rounded nominal values, such as 160 / 125 = 1.28.
    for (size_t i = 1; i < f.size(); ++i)
        EXPECT_NEAR(f[i] / f[i - 1], std::pow(10.0, 0.1), 0.03) << i;
}

TEST(PerformanceCopy, DiffuserCopyIsDeep)
{
    auto source = DiffuseurDeBase();
    source->K_Lt = 5.5;
    source->Hint_FR = "Diffuseur";
    source->CanCTA = true;
    source->KBG4 = 3.0;
    source->Accessoires.Add(std::make_unique<TBaseAccPlenum>());
    source->Accessoires.Items(0)->id_fam = 101;
    source->Accessoires.Add(std::make_unique<TBaseAccFiltre>());
    source->Accessoires.Items(1)->id_fam = 401;
    source->CalculeIndicateurs(HypDeBase(), true);

    TBaseDiffuseur copie;
    // An accessory already in the target has to vanish: if the copy appended, the count checked
    // below would be 3.
    copie.Accessoires.Add(std::make_unique<TBaseAccRegistre>());
    copie.CopyFrom(source.get());
    // A null source is ignored, and the checks that follow show that it does not empty the copy.
    copie.CopyFrom(nullptr);
    EXPECT_EQ(copie.K_Lt, 5.5);
    EXPECT_EQ(copie.Hint_FR, "Diffuseur");
    EXPECT_TRUE(copie.CanCTA);
    EXPECT_EQ(copie.KBG4, 3.0);
    ASSERT_EQ(copie.Kas.Count(), 2);
    EXPECT_NE(copie.Kas.Items(0), source->Kas.Items(0));
    EXPECT_EQ(copie.Kas.Items(1)->CoefC, 100.0);
    ASSERT_EQ(copie.lignes.Count(), 1);
    EXPECT_NE(copie.lignes.First(), source->lignes.First());
    EXPECT_EQ(copie.lignes.First()->Ak_S, 0.02);
    EXPECT_TRUE(copie.lignes.First()->indicateurs->calculok);
    ASSERT_EQ(copie.Accessoires.Count(), 2);
    // The list hands out base pointers, so copying through the base type alone would lose the
    // derived class.
    EXPECT_NE(dynamic_cast<TBaseAccPlenum*>(copie.Accessoires.Items(0)), nullptr);
    EXPECT_NE(dynamic_cast<TBaseAccFiltre*>(copie.Accessoires.Items(1)), nullptr);
    EXPECT_EQ(copie.Accessoires.Items(1)->id_fam, 401);

    // Computing the copy leaves the source's results alone.
    copie.CalculeIndicateurs(HypDeBase(600.0), true);
    EXPECT_NEAR(copie.lignes.First()->indicateurs->vk, 2 * kVk, 1e-12);
    EXPECT_NEAR(source->lignes.First()->indicateurs->vk, kVk, 1e-12);

    TBaseTerminalKa ka;
    ka.CopyFrom(source->Kas.Items(0));
    ka.CopyFrom(nullptr);
    EXPECT_EQ(ka.CoefA, 20.0);
    TBaseAccessoire acc;
    acc.CopyFrom(source->Accessoires.Items(0));
    acc.CopyFrom(nullptr);
    EXPECT_EQ(acc.id_fam, 101);
}

TEST(PerformanceOverlap, ASecondComputationOnAnotherThreadIsReported)
{
    std::atomic<int> rapports{0};
    // The handler captures a local counter by reference. Left in place after the test, it would
    // write to a dead variable at the next report.
    ComputationGuard::Handler ancien = ComputationGuard::SetOverlapHandler([&] { ++rapports; });
    auto d = DiffuseurDeBase();
    auto autre = DiffuseurDeBase();

    // Sequential computations, nested ones on one thread: nothing to report.
    d->CalculeIndicateurs(HypDeBase(), true);
    {
        ComputationGuard enCours;
        d->CalculeIndicateurs(HypDeBase(), true);
        d->CalculeLigneIndicateurs(1, HypDeBase(), true);
    }
    std::thread([&] { autre->CalculeIndicateurs(HypDeBase(), true); }).join();
    EXPECT_EQ(rapports.load(), 0);

    // A computation holds the results while another thread starts one.
    {
        // This guard names no diffuser, yet work on autre is reported: the check covers the whole
        // program, not one object. Each thread is joined while the guard is held, which makes the
        // overlap certain instead of a matter of timing.
        ComputationGuard enCours;
        std::thread([&] { autre->CalculeIndicateurs(HypDeBase(), true); }).join();
        std::thread([&] { autre->CalculeLigneIndicateurs(1, HypDeBase(), true); }).join();
        TBaseTech base;
        std::thread([&] { base.CalculePorteeEtLwDiffuseurReglableWall(autre.get(), 1, HypDeBase()); }).join();
    }
    // One report per entry point called: the family, the single line and the adjustable wall
    // diffuser.
    EXPECT_EQ(rapports.load(), 3);

    // Once it ends, the other thread may compute.
    std::thread([&] { autre->CalculeIndicateurs(HypDeBase(), true); }).join();
    EXPECT_EQ(rapports.load(), 3);
    ComputationGuard::SetOverlapHandler(ancien);
}
