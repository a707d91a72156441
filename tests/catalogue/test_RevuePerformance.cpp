// Whole-line computations on small diffusers, each figure worked by hand step by step below, so a
// reviewer can follow the arithmetic with a calculator and compare it with the product data sheets.
#include "test_PerformanceFixture.h"

#include "catalogue/TBaseTech.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace perf_fixture;

namespace {

constexpr double kTol = 1e-9;

// Supply row: Lw = 20 ln Q - 10 ln Ak - 110; extract row: Lw = 18 ln Q - 8 ln Ak - 100.
double LwSoufflage(double Q, double A) { return 20.0 * std::log(Q) - 10.0 * std::log(A) - 110.0; }
double LwReprise(double Q, double A) { return 18.0 * std::log(Q) - 8.0 * std::log(A) - 100.0; }

} // namespace

// Ceiling diffuser on extract, G3 filter added to the grille's own loss, damper half open.
TEST(RevuePerformance, ExtractCeilingDiffuserWithFilterAndDamper)
{
    auto d = DiffuseurDeBase();
    d->is_registre_disponible = true;
    d->must_add_filtre_reprise = true;
    d->KFG3_grille = 1.2;
    d->KFG3_plafonnier = 0.5;
    d->KBG3 = 4.0;
    d->KCG3 = 1.5;
    d->K_Pdc_Ouv_50 = 0.8;
    d->K_Lw_Ouv_50 = 3.0;
    d->K_Pdc_R = 1.1;
    d->K_Nr_R = 2.0;

    THypotheseCalcul h = HypDeBase(300.0);
    h.psens_air = 3;
    h.pfiltre = 3;
    h.pregistre = 3;
    d->CalculeIndicateurs(h, true);

    const double vk = 300.0 / (0.025 * 3600.0); // extract area
    double pdc = 3.0 * std::pow(vk, 2.0);         // grille law B vk^C
    pdc = pdc * 1.2;                              // filter face factor
    pdc = pdc + 0.5 * vk * vk;                    // filter velocity term
    pdc = pdc + 4.0 * std::pow(vk, 1.5);          // filter term added (filter in the extract)
    pdc = pdc + 0.8 * vk * vk;                    // damper at 50 %
    pdc = pdc * 1.1;                              // extract factor
    double lw = LwReprise(300.0, 0.025);
    lw = lw + 3.0;                                // damper at 50 %
    lw = lw + 2.0;                                // extract NR correction

    const TBaseTerminalLigneIndicateurs& r = *d->lignes.First()->indicateurs;
    ASSERT_TRUE(r.calculok);
    EXPECT_NEAR(r.Ak, 0.025, kTol);
    EXPECT_NEAR(r.vk, vk, kTol);
    EXPECT_NEAR(r.pdc, pdc, 1e-9);
    EXPECT_NEAR(r.dbA, lw, 1e-9);
    EXPECT_NEAR(r.NR, lw - 5.0, 1e-9);
    EXPECT_DOUBLE_EQ(r.lt, -1.0); // no throw computed on extract
    EXPECT_DOUBLE_EQ(r.kChute, 0.0);
    EXPECT_EQ(r.code_configurable, 2001);
    EXPECT_EQ(r.code_article, 2001);
    EXPECT_EQ(r.code_configure, 0);
    EXPECT_TRUE(d->lignes.First()->indicateursReprise->calculok);
    EXPECT_NEAR(d->lignes.First()->indicateursReprise->pdc, pdc, 1e-9);

    // Same terminal with a G4 filter that replaces the grille's loss instead of adding to it.
    d->must_add_filtre_reprise = false;
    d->KFG4_grille = 1.3;
    d->KFG4_plafonnier = 0.7;
    d->KBG4 = 6.0;
    d->KCG4 = 1.8;
    h.pfiltre = 6;
    d->CalculeIndicateurs(h, true);
    double pdc4 = 6.0 * std::pow(vk, 1.8); // face and velocity terms discarded
    pdc4 = pdc4 + 0.8 * vk * vk;
    pdc4 = pdc4 * 1.1;
    EXPECT_NEAR(d->lignes.First()->indicateurs->pdc, pdc4, 1e-9);

    // On supply the filter plays no part.
    h.psens_air = 1;
    d->CalculeIndicateurs(h, false);
    const double vkS = 300.0 / (0.02 * 3600.0);
    EXPECT_NEAR(d->lignes.First()->indicateurs->pdc, 2.5 * vkS * vkS + 0.8 * vkS * vkS, 1e-9);
}

// Wall grille mounted in the ceiling blowing down: every deflection and the +10 K vertical-jet tables.
TEST(RevuePerformance, GrilleWithDeflectionsBlowingAVerticalJet)
{
    auto d = DiffuseurDeBase();
    d->is_deflexion_ailettes_verticales = true;
    d->is_deflexion_horizontale_fixe = true;
    d->is_deflexion_horizontale_reglable = true;
    d->can_jet_vertical = true;
    d->K_LtD_T_P10 = 0.8;
    d->K_LtM_T_P10 = 0.3; // floor table: not the one of a ceiling mounting
    d->K_Vk_T_P10 = 1.1;
    d->K_Pdc_T_P10 = 1.2;
    d->K_Lw_T_P10 = 2.5;

    THypotheseCalcul h = HypDeBase(300.0);
    h.pDeflexionAilettesVert = 2;
    h.pDeflexionHFixe = 3;
    h.pDeflexionHReglable = 2;
    h.pIsJetVertical = true;
    h.ptemperature = 10;
    h.ppose = 2;
    h.pVT = 0.25;
    h.pIsEffetParoi = false;
    d->CalculeIndicateurs(h, true);

    const double vk0 = 300.0 / (0.02 * 3600.0);
    double vk = vk0;
    vk = vk * 1.25; // blades 2
    vk = vk * 1.15; // fixed horizontal deflection
    vk = vk * 1.15; // adjustable horizontal deflection
    vk = vk * 1.1;  // vertical jet at +10 K
    double lt = std::sqrt(0.02) * 7.0 * vk0;
    lt = lt * 0.55; // blades 2
    lt = lt * 0.7;  // Vt 0.25 without ceiling effect
    lt = lt * 0.8;  // ceiling-mounted vertical jet at +10 K
    const double chute = std::sqrt(lt) - 1.0;
    double pdc = 2.5 * vk0 * vk0;
    pdc = pdc * 1.8 * 1.3 * 1.3;
    pdc = pdc * 1.2;
    double lw = LwSoufflage(300.0, 0.02);
    lw = lw + 6.0 + 3.0 + 3.0;
    lw = lw + 2.5;

    const TBaseTerminalLigneIndicateurs& r = *d->lignes.First()->indicateurs;
    ASSERT_TRUE(r.calculok);
    ASSERT_GE(lt, 1.0);
    EXPECT_NEAR(r.vk, vk, kTol);
    EXPECT_NEAR(r.lt, lt, kTol);
    EXPECT_NEAR(r.kChute, chute, kTol);
    EXPECT_NEAR(r.pdc, pdc, 1e-9);
    EXPECT_NEAR(r.dbA, lw, 1e-9);
    EXPECT_NEAR(r.NR, lw - 5.0, 1e-9);
    EXPECT_TRUE(d->lignes.First()->indicateursSoufflage->calculok);

    // A difference between two table steps corrects nothing in the line computation.
    h.ptemperature = 7;
    d->CalculeIndicateurs(h, true);
    EXPECT_NEAR(d->lignes.First()->indicateurs->lt, lt / 0.8, kTol);
    EXPECT_NEAR(d->lignes.First()->indicateurs->dbA, lw - 2.5, 1e-9);

    // Interpolated throw table, between two steps and beyond the ends.
    d->K_LtD_T_P5 = 0.9;
    d->K_LtD_T_M15 = 1.3;
    d->K_LtD_T_M10 = 1.2;
    d->K_LtD_T_M20 = 1.4;
    d->K_LtD_T_P20 = 0.6;
    d->K_LtM_T_P5 = 0.5;
    struct Cas { int pose; double t; double attendu; };
    const Cas cas[] = {
        {2, 7.5, 0.9 + (0.8 - 0.9) * (7.5 - 5.0) / (10.0 - 5.0)},
        {3, -12.0, 1.3 + (1.2 - 1.3) * (-12.0 - -15.0) / (-10.0 - -15.0)},
        {2, 10.0, 0.8},
        {2, -30.0, 1.4},
        {2, 25.0, 0.6},
        {4, 7.5, 0.5 + (0.3 - 0.5) * (7.5 - 5.0) / (10.0 - 5.0)},
        {1, 7.5, 1.0}, // wall mounting has no table
    };
    for (const Cas& c : cas) {
        double k = -99.0;
        d->Get_Coefficient_Lt_DeltaT_Ex(c.pose, c.t, k);
        EXPECT_NEAR(k, c.attendu, 1e-12) << "pose " << c.pose << " at " << c.t << " K";
    }
}

// Linear slot diffuser 2 m long: the line is sized per metre and reports the whole terminal.
TEST(RevuePerformance, LinearDiffuserOfTwoMetres)
{
    auto d = DiffuseurDeBase();
    d->is_flag_lineaire = true;
    d->lignes.First()->Ak_S = 0.01; // per metre
    d->lignes.First()->L_mm = 0;
    d->lignes.First()->H_mm = 50;

    THypotheseCalcul h = HypDeBase(300.0);
    h.pLongueur_mm = 2000.0;
    d->CalculeIndicateurs(h, true);

    const double Q = 300.0 / 2.0; // per metre
    const double vk = Q / (0.01 * 3600.0);
    double lt = std::sqrt(0.01) * 7.0 * vk;
    lt = lt * 0.67; // Vt 0.375 along the ceiling
    lt = lt * 1.1;  // 1.5 m < 2 m <= 6 m
    const double pdc = 2.5 * vk * vk;
    const double lw = LwSoufflage(Q, 0.01) + 3.0; // 2 m: + 3 dB

    const TBaseTerminalLigneIndicateurs& r = *d->lignes.First()->indicateurs;
    ASSERT_TRUE(r.calculok);
    EXPECT_EQ(r.L, 2000);
    EXPECT_NEAR(r.Ak, 0.01 * 2.0, kTol);
    EXPECT_NEAR(r.vk, vk, kTol);
    EXPECT_NEAR(r.lt, lt, kTol);
    EXPECT_NEAR(r.kChute, 0.0, kTol); // no horizontal deflection asked
    EXPECT_NEAR(r.pdc, pdc, 1e-9);
    EXPECT_NEAR(r.dbA, lw, 1e-9);

    // Face-area law: no B, the slot face is H x the terminal's length.
    d->K_S_pdc_B = 0.0;
    d->K_S_pdc_B1 = 3.0;
    d->K_S_pdc_B2 = 2.0;
    d->CalculeIndicateurs(h, true);
    const double S = 0.05 * 2.0;
    const double f = 2.0;
    const double pdcFace = 3.0 * std::pow(0.01 * f / S, 2.0) * std::pow(vk, 2.0);
    EXPECT_NEAR(d->lignes.First()->indicateurs->pdc, pdcFace, 1e-9);
}

// Supply and extract in one linear body of 3 m: extract first, then supply, throw over half the length.
TEST(RevuePerformance, CombinedLinearDiffuser)
{
    auto d = DiffuseurDeBase();
    d->is_flag_lineaire = true;
    d->IsCombined = true;
    d->lignes.First()->Ak_S = 0.01;
    d->lignes.First()->Ak_R = 0.012;

    THypotheseCalcul h = HypDeBase(300.0);
    h.pLongueur_mm = 3000.0;
    h.psens_air = 3; // whatever the caller asks, both directions are computed
    d->CalculeIndicateurs(h, true);

    const double Q = 300.0 / 3.0; // per metre of the whole body
    const double vkR = Q / (0.012 * 3600.0);
    const double pdcR = 3.0 * vkR * vkR;
    const double lwR = LwReprise(Q, 0.012) + 5.0; // 3 m: + 5 dB
    const double vkS = Q / (0.01 * 3600.0);
    double ltS = std::sqrt(0.01) * 7.0 * vkS;
    ltS = ltS * 0.67;
    ltS = ltS * 1.05; // half of 3 m is 1.5 m
    const double pdcS = 2.5 * vkS * vkS;
    const double lwS = LwSoufflage(Q, 0.01) + 5.0;

    const TBaseTerminalLigne* l = d->lignes.First();
    ASSERT_TRUE(l->indicateursReprise->calculok);
    EXPECT_NEAR(l->indicateursReprise->Ak, 0.012 * 3.0, kTol);
    EXPECT_NEAR(l->indicateursReprise->vk, vkR, kTol);
    EXPECT_NEAR(l->indicateursReprise->pdc, pdcR, 1e-9);
    EXPECT_NEAR(l->indicateursReprise->dbA, lwR, 1e-9);
    ASSERT_TRUE(l->indicateursSoufflage->calculok);
    EXPECT_NEAR(l->indicateursSoufflage->lt, ltS, kTol);
    EXPECT_NEAR(l->indicateursSoufflage->dbA, lwS, 1e-9);
    ASSERT_TRUE(l->indicateurs->calculok);
    EXPECT_NEAR(l->indicateurs->Ak, 0.01 * 3.0, kTol);
    EXPECT_NEAR(l->indicateurs->vk, vkS, kTol);
    EXPECT_NEAR(l->indicateurs->lt, ltS, kTol);
    EXPECT_NEAR(l->indicateurs->pdc, pdcS, 1e-9);
    EXPECT_NEAR(l->indicateurs->dbA, lwS, 1e-9);
    EXPECT_EQ(l->indicateurs->L, 3000);
}

// Linear adjustable-slot diffuser 2 m long, 12 slots set as 8 horizontal and 4 vertical.
TEST(RevuePerformance, AdjustableSlotRowOfTwoGroups)
{
    TBaseTech base;
    auto row = std::make_unique<TLigneMatriceDiffuseurReglable>();
    row->nb_fente = 12;
    row->config_count = 2;
    row->config[1].nb_fente = 8;
    row->config[1].lettre = QStringLiteral("D");
    row->config[1].is_vertical = false;
    row->config[2].nb_fente = 4;
    row->config[2].lettre = QStringLiteral("V");
    row->config[2].is_vertical = true;
    base.Matrice->lignes.Add(std::move(row));
    auto tout = std::make_unique<TLigneMatriceDiffuseurReglable>();
    tout->nb_fente = 12;
    tout->config_count = 1;
    tout->config[1].nb_fente = 12;
    tout->config[1].lettre = QStringLiteral("V");
    tout->config[1].is_vertical = true;
    base.Matrice->lignes.Add(std::move(tout));

    auto d = DiffuseurDeBase();
    d->is_flag_lineaire = true;
    d->is_diffuseur_fentes_reglables = true;
    d->can_jet_vertical = true;
    d->lignes.First()->Ak_S = 0.024; // per metre
    d->K_LtD_T0 = 2.0;
    d->K_Vk_T0 = 1.5;
    d->K_Lw_T0 = 4.0;

    THypotheseCalcul h = HypDeBase(864.0);
    h.pLongueur_mm = 2000.0;
    h.ppose = 2;
    d->CalculeIndicateurs(h, true);
    ASSERT_NEAR(d->lignes.First()->indicateurs->Ak, 0.048, kTol); // whole terminal
    base.CalculePorteeEtLwDiffuseurReglable(d.get(), 1, 1, h);

    const double Q = 864.0 / 2.0;   // per metre
    const double A = 0.048 / 2.0;   // per metre
    const double q = Q / 12.0, a = A / 12.0;
    const double Q1 = 8.0 * q, A1 = 8.0 * a, Q2 = 4.0 * q, A2 = 4.0 * a;
    const double vk1 = Q1 / (A1 * 3600.0);
    const double lt1 = std::sqrt(A1) * 7.0 * vk1 * 0.67 * 1.1;
    const double vk2 = Q2 / (A2 * 3600.0) * 1.5;          // vertical jet at 0 K
    const double lt2 = std::sqrt(A2) * 7.0 * (Q2 / (A2 * 3600.0)) * 0.67 * 2.0 * 1.1;
    const double lw = LwSoufflage(Q, A) + 3.0;            // not every group vertical; 2 m: + 3 dB

    const TBaseTerminalLigneIndicateurs& r = *d->lignes.First()->indicateurs;
    EXPECT_NEAR(r.pAk1, A1, kTol);
    EXPECT_NEAR(r.pAk2, A2, kTol);
    EXPECT_NEAR(r.vk1, vk1, kTol);
    EXPECT_NEAR(r.vk2, vk2, kTol);
    EXPECT_NEAR(r.lt1, lt1, kTol);
    EXPECT_NEAR(r.lt2, lt2, kTol);
    EXPECT_DOUBLE_EQ(r.lt3, -1.0);
    EXPECT_NEAR(r.dbA, lw, 1e-9);
    EXPECT_NEAR(r.NR, lw - 5.0, 1e-9);

    // Every slot vertical: the sound takes the vertical-jet addition.
    d->CalculeIndicateurs(h, true);
    base.CalculePorteeEtLwDiffuseurReglable(d.get(), 1, 2, h);
    EXPECT_NEAR(d->lignes.First()->indicateurs->dbA, lw + 4.0, 1e-9);
    EXPECT_NEAR(d->lignes.First()->indicateurs->lt1,
                std::sqrt(A) * 7.0 * (Q / (A * 3600.0)) * 0.67 * 2.0 * 1.1, kTol);
}

// Lines refused by the user's criteria or the range keep only the throw and drop of the supply step.
TEST(RevuePerformance, LinesThatFailTheCriteria)
{
    auto d = DiffuseurDeBase();
    d->is_deflexion_horizontale_fixe = true;
    d->lignes.Delete(0);
    AjouteLigne(*d, 600, 600, 0.05, 0.05, 1001, 2001); // 1 : 1.67 m/s, too slow
    AjouteLigne(*d, 300, 100, 0.005, 0.005, 1002, 2002); // 2 : loud
    AjouteLigne(*d, 600, 300, 0.02, 0.02, 0, 2003);     // 3 : passes, but no standard code
    AjouteLigne(*d, 600, 300, 0.02, 0.02, 1004, 2004);  // 4 : passes

    THypotheseCalcul h = HypDeBase(300.0);
    h.pDeflexionHFixe = 2;
    h.pIsTestAcoustique = true;
    h.pNR = 45;
    h.pDeltaNr = 2;
    h.pIsGammeStandard = true;
    d->CalculeIndicateurs(h, true);

    auto ltDe = [](double A) {
        const double vk = 300.0 / (A * 3600.0);
        return std::sqrt(A) * 7.0 * vk * 0.67;
    };
    // line 2 is indeed above NR 47 and line 1 below 2 m/s, by the same formulas
    ASSERT_LT(300.0 / (0.05 * 3600.0) * 1.15, 2.0);
    ASSERT_GT(LwSoufflage(300.0, 0.005) + 3.0 - 5.0, 47.0);
    ASSERT_LE(LwSoufflage(300.0, 0.02) + 3.0 - 5.0, 47.0);

    for (int i : {1, 2, 3}) {
        const TBaseTerminalLigneIndicateurs& r = *d->lignes.Items(i - 1)->indicateurs;
        EXPECT_FALSE(r.calculok) << "line " << i;
        EXPECT_DOUBLE_EQ(r.Ak, 0.0) << "line " << i;
        EXPECT_DOUBLE_EQ(r.vk, 0.0) << "line " << i;
        EXPECT_DOUBLE_EQ(r.pdc, 0.0) << "line " << i;
        EXPECT_EQ(r.code_article, 0) << "line " << i;
    }
    const double A[] = {0.05, 0.005, 0.02};
    for (int i = 0; i < 3; ++i) {
        const double lt = ltDe(A[i]);
        const double chute = lt < 1.0 ? 0.0 : std::sqrt(lt) - 1.0;
        EXPECT_NEAR(d->lignes.Items(i)->indicateurs->lt, lt, kTol) << "line " << i + 1;
        EXPECT_NEAR(d->lignes.Items(i)->indicateurs->kChute, chute, kTol) << "line " << i + 1;
    }
    const TBaseTerminalLigneIndicateurs& ok = *d->lignes.Items(3)->indicateurs;
    ASSERT_TRUE(ok.calculok);
    EXPECT_NEAR(ok.vk, 300.0 / (0.02 * 3600.0) * 1.15, kTol);
    EXPECT_NEAR(ok.pdc, 2.5 * std::pow(300.0 / 72.0, 2.0) * 1.3, 1e-9);
    EXPECT_NEAR(ok.dbA, LwSoufflage(300.0, 0.02) + 3.0, 1e-9);
    EXPECT_TRUE(ok.is_dim_standard);
    EXPECT_EQ(ok.code_article, 1004);
    EXPECT_EQ(ok.code_configure, 1004);
    EXPECT_EQ(ok.code_configurable, 0);

    // Without the filter only the range counts: the slow and loud lines pass, the one without code does not.
    d->CalculeIndicateurs(h, false);
    EXPECT_TRUE(d->lignes.Items(0)->indicateurs->calculok);
    EXPECT_TRUE(d->lignes.Items(1)->indicateurs->calculok);
    EXPECT_FALSE(d->lignes.Items(2)->indicateurs->calculok);
}

// Blowing at 60 degrees: each figure takes its own factor of the angle, the 45 degree ones stay unused.
TEST(RevuePerformance, OtherBlowingAngleOnAWholeLine)
{
    auto d = DiffuseurDeBase();
    d->is_correction_autre_angle = true;
    d->K_60_LtM = 0.9;
    d->K_60_Vk = 1.2;
    d->K_60_DPt = 1.5;
    d->K_60_Lw = 2.0;
    d->K_60_Ak = 0.8;
    d->K_45_LtM = 0.5;
    d->K_45_Vk = 0.5;
    d->K_45_DPt = 0.5;
    d->K_45_Lw = 9.0;
    d->K_45_Ak = 0.5;

    THypotheseCalcul h = HypDeBase(300.0);
    h.pautreAngle = 3;
    d->CalculeIndicateurs(h, true);

    const double vk0 = 300.0 / (0.02 * 3600.0);
    const double lt = std::sqrt(0.02) * 7.0 * vk0 * 0.67 * 0.9;
    const TBaseTerminalLigneIndicateurs& r = *d->lignes.First()->indicateurs;
    ASSERT_TRUE(r.calculok);
    EXPECT_NEAR(r.vk, vk0 * 1.2, kTol);
    EXPECT_NEAR(r.lt, lt, kTol);
    EXPECT_NEAR(r.pdc, 2.5 * vk0 * vk0 * 1.5, 1e-9);
    EXPECT_NEAR(r.dbA, LwSoufflage(300.0, 0.02) + 2.0, 1e-9);
    EXPECT_NEAR(r.Ak, 0.02 * 0.8, kTol);

    // A zero factor of the angle is neutral; without the correction flag the angle changes nothing.
    d->K_60_Vk = 0.0;
    d->CalculeIndicateurs(h, true);
    EXPECT_NEAR(d->lignes.First()->indicateurs->vk, vk0, kTol);
    d->is_correction_autre_angle = false;
    d->CalculeIndicateurs(h, true);
    EXPECT_NEAR(d->lignes.First()->indicateurs->lt, lt / 0.9, kTol);
    EXPECT_NEAR(d->lignes.First()->indicateurs->dbA, LwSoufflage(300.0, 0.02), 1e-9);
    EXPECT_NEAR(d->lignes.First()->indicateurs->Ak, 0.02, kTol);
}

// Deflections asked of a diffuser that has none: throw and sound still take them, velocity and pressure
// drop only follow the deflections the diffuser has.
TEST(RevuePerformance, DeflectionsAskedOfADiffuserWithoutThem)
{
    auto d = DiffuseurDeBase();
    THypotheseCalcul h = HypDeBase(300.0);
    h.pDeflexionAilettesVert = 1;
    h.pDeflexionHFixe = 2;
    h.pDeflexionHReglable = 2;
    d->CalculeIndicateurs(h, true);

    const double vk0 = 300.0 / (0.02 * 3600.0);
    const double lt = std::sqrt(0.02) * 7.0 * vk0 * 0.7 * 0.67;
    ASSERT_GE(lt, 1.0);
    const TBaseTerminalLigneIndicateurs& r = *d->lignes.First()->indicateurs;
    ASSERT_TRUE(r.calculok);
    EXPECT_NEAR(r.vk, vk0, kTol);
    EXPECT_NEAR(r.pdc, 2.5 * vk0 * vk0, 1e-9);
    EXPECT_NEAR(r.lt, lt, kTol);
    EXPECT_NEAR(r.kChute, std::sqrt(lt) - 1.0, kTol);
    EXPECT_NEAR(r.dbA, LwSoufflage(300.0, 0.02) + 3.0 + 3.0 + 3.0, 1e-9);
}

// Combined linear diffuser with partial areas, 2 m long: one jet per metre of the supply half.
TEST(RevuePerformance, PartialAreaCombinedLinearLine)
{
    TBaseTech base;
    auto d = DiffuseurDeBase();
    d->is_flag_lineaire = true;
    d->IsCombined = true;
    d->lignes.First()->Ak_S = 0.01;
    d->lignes.First()->Ak1 = 0.004;
    ASSERT_TRUE(d->IsAkPartiels());

    THypotheseCalcul h = HypDeBase(400.0);
    h.pLongueur_mm = 2000.0;
    d->CalculeIndicateurs(h, true);
    ASSERT_NEAR(d->lignes.First()->indicateurs->Ak, 0.01 * 2.0, kTol);
    base.CalculePorteeEtLwDiffuseurReglableWall(d.get(), 1, h);

    const double Q = 400.0 / 1.0;  // the supply half is 1 m
    const double A = 0.02 / 1.0;
    const double vk = Q / (A * 3600.0);
    const double lt = std::sqrt(A) * 7.0 * vk * 0.67 * 1.0; // 1 m: no length factor
    const double Qs = 400.0 / 2.0, As = 0.02 / 2.0;           // sound over the whole body
    const double lw = LwSoufflage(Qs, As) + 3.0;

    const TBaseTerminalLigneIndicateurs& r = *d->lignes.First()->indicateurs;
    EXPECT_NEAR(r.Ak, A, kTol);
    EXPECT_NEAR(r.vk, vk, kTol);
    EXPECT_NEAR(r.lt, lt, kTol);
    EXPECT_NEAR(r.dbA, lw, 1e-9);
    EXPECT_NEAR(r.NR, lw - 5.0, 1e-9);
}

// A damaged base with a negative free area: the line is left out rather than computed into NaN figures.
TEST(RevuePerformance, NegativeAreaLeavesTheLineReset)
{
    auto d = DiffuseurDeBase();
    d->lignes.First()->Ak_S = -0.02;
    AjouteLigne(*d, 600, 300, 0.02, 0.025);
    d->CalculeIndicateurs(HypDeBase(300.0), false);

    const TBaseTerminalLigneIndicateurs& r = *d->lignes.First()->indicateurs;
    EXPECT_FALSE(r.calculok);
    EXPECT_DOUBLE_EQ(r.lt, -1.0);
    EXPECT_DOUBLE_EQ(r.dbA, 0.0);
    EXPECT_DOUBLE_EQ(r.kChute, 0.0);
    const TBaseTerminalLigneIndicateurs& ok = *d->lignes.Items(1)->indicateurs;
    ASSERT_TRUE(ok.calculok);
    EXPECT_NEAR(ok.dbA, LwSoufflage(300.0, 0.02), 1e-9);
}
