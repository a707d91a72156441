/*
 * Pins down in numbers how a diffuser's neck velocity, throw, pressure drop and sound power follow
 * from flow, area and the chosen options. The case tables start from the fixture's base diffuser
 * and hypothesis, change a few coefficients or choices, and compare one calculation with the base
 * figure multiplied or increased by the expected correction. Two tests run the full pass of
 * CalculeIndicateurs and read the results stored on the line; the others call the calculation
 * methods directly. Zero coefficients, temperatures between table steps and lengths just past a
 * limit have their own rows, because they take a different branch.
 */
#include "test_PerformanceFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

using namespace perf_fixture;

namespace {

// One row of a correction table. prepare may change both objects, since many corrections need a
// capability on the diffuser as well as a choice in the hypothesis. attendu is the complete
// expected result, not the factor, and nom goes into the failure message because all rows share
// one assertion.
struct CasCorrection {
    const char* nom;
    std::function<void(TBaseDiffuseur&, THypotheseCalcul&)> prepare;
    double attendu;
};

// Serves the reference row of a table: nothing is changed, so a failure there points at the base
// figures and not at a correction.
void Aucun(TBaseDiffuseur&, THypotheseCalcul&) {}

} // namespace

// Anchors the calculation to literal figures, where the correction tests compare against fixture
// constants and would follow a shift in those. With no option chosen, the corrected velocity
// equals the plain one: 300 / (0.02 x 3600) = 4.1667 m/s.
TEST(PerformanceWorkedFigures, SquareDiffuserOf002SquareMetresAt300CubicMetresPerHour)
{
    auto d = DiffuseurDeBase();
    const THypotheseCalcul h = HypDeBase();
    EXPECT_NEAR(d->CalculeVk(300.0, 0.02), 4.1667, 1e-4);
    EXPECT_NEAR(d->CalculeVkCorrige(300.0, 0.02, false, h), 4.1667, 1e-4);
    // sqrt(0.02) x 7 x 4.1667 = 4.1248 m, x 0.67 for Vt 0.375 m/s along the ceiling.
    EXPECT_NEAR(d->CalculePortee(300.0, 0.02, false, h), 2.7636, 1e-4);
    // 2.5 x 4.1667^2
    double ak = 0.0, pdc = 0.0;
    // Both areas are passed, 0.02 for supply and 0.025 for extract, and the method reports through
    // ak which one it used. Getting 0.02 back proves the supply side was taken; the drop is then
    // 2.5 x 17.361 = 43.403 Pa.
    d->CalculePdc(300.0, 600, 300, 0.02, 0.025, h, ak, pdc);
    EXPECT_DOUBLE_EQ(ak, 0.02);
    EXPECT_NEAR(pdc, 43.403, 1e-3);
    // 20 ln 300 - 10 ln 0.02 - 110
    EXPECT_NEAR(d->CalculeLwdBA(0.02, 300.0, false, h), 43.196, 1e-3);
    // The NR figure is the dB(A) figure less 5: 43.196 - 5 = 38.196.
    EXPECT_NEAR(d->CalculeLwNR(0.02, 300.0, false, h), 38.196, 1e-3);

    // The full pass has to reach the same figures as the direct calls above, this time taking
    // flow, dimensions and areas from the hypothesis and the line. lt1 belongs to the slot groups,
    // which this pass does not compute, so it stays at -1.
    d->CalculeIndicateurs(h, true);
    const TBaseTerminalLigneIndicateurs& r = *d->lignes.First()->indicateurs;
    EXPECT_TRUE(r.calculok);
    EXPECT_NEAR(r.vk, 4.1667, 1e-4);
    EXPECT_NEAR(r.lt, 2.7636, 1e-4);
    EXPECT_NEAR(r.pdc, 43.403, 1e-3);
    EXPECT_NEAR(r.dbA, 43.196, 1e-3);
    EXPECT_NEAR(r.NR, 38.196, 1e-3);
    EXPECT_DOUBLE_EQ(r.Ak, 0.02);
    EXPECT_EQ(r.kChute, 0.0) << "no horizontal deflection: no drop correction";
    EXPECT_EQ(r.code_article, 2001);
    EXPECT_EQ(r.code_configurable, 2001);
    EXPECT_EQ(r.code_configure, 0);
    EXPECT_FALSE(r.is_dim_standard);
    EXPECT_EQ(r.Dplenum1, -1);
    EXPECT_EQ(r.Dplenum2, -1);
    EXPECT_EQ(r.lt1, -1.0);
}

// Direction 3 switches both the area and the law: 300 / (0.025 x 3600) = 3.3333 m/s, and the drop
// becomes 3.0 x 11.111 = 33.333 Pa where supply has 2.5 x Vk squared.
TEST(PerformanceWorkedFigures, ExtractLineUsesTheExtractAreaAndCoefficients)
{
    auto d = DiffuseurDeBase();
    THypotheseCalcul h = HypDeBase();
    h.psens_air = 3;
    d->CalculeIndicateurs(h, true);
    const TBaseTerminalLigneIndicateurs& r = *d->lignes.First()->indicateurs;
    ASSERT_TRUE(r.calculok) << "an extract line is never held to 2 m/s";
    EXPECT_NEAR(r.vk, 3.3333, 1e-4);
    EXPECT_NEAR(r.pdc, 3.0 * kVkR * kVkR, 1e-9);  // 33.333 Pa
    EXPECT_NEAR(r.dbA, kLwR, 1e-9);
    EXPECT_EQ(r.lt, -1.0) << "only supply computes a throw";
    // Extract and supply results are kept in separate sets on the line. An extract calculation
    // marks only its own set as computed, so a reader must check calculok on the set it uses.
    EXPECT_TRUE(d->lignes.First()->indicateursReprise->calculok);
    EXPECT_FALSE(d->lignes.First()->indicateursSoufflage->calculok);
}

// A deflection raises the neck velocity only if it is both fitted on the diffuser and asked for in
// the hypothesis; either one alone leaves kVk. The same holds for the other-angle correction,
// which also needs a non-zero coefficient: at 60 degrees with K_60_Vk left at 0 the velocity stays
// as it was instead of dropping to 0.
TEST(PerformanceCorrections, NeckVelocity)
{
    const CasCorrection cas[] = {
        {"none", Aucun, kVk},
        {"blades 1", [](TBaseDiffuseur& d, THypotheseCalcul& h) { d.is_deflexion_ailettes_verticales = true; h.pDeflexionAilettesVert = 1; }, kVk * 1.04},
        {"blades 2", [](TBaseDiffuseur& d, THypotheseCalcul& h) { d.is_deflexion_ailettes_verticales = true; h.pDeflexionAilettesVert = 2; }, kVk * 1.25},
        {"blades asked, none fitted", [](TBaseDiffuseur&, THypotheseCalcul& h) { h.pDeflexionAilettesVert = 2; }, kVk},
        {"fixed 2", [](TBaseDiffuseur& d, THypotheseCalcul& h) { d.is_deflexion_horizontale_fixe = true; h.pDeflexionHFixe = 2; }, kVk * 1.15},
        {"fixed 3", [](TBaseDiffuseur& d, THypotheseCalcul& h) { d.is_deflexion_horizontale_fixe = true; h.pDeflexionHFixe = 3; }, kVk * 1.15},
        {"fixed asked, none fitted", [](TBaseDiffuseur&, THypotheseCalcul& h) { h.pDeflexionHFixe = 3; }, kVk},
        {"adjustable 2", [](TBaseDiffuseur& d, THypotheseCalcul& h) { d.is_deflexion_horizontale_reglable = true; h.pDeflexionHReglable = 2; }, kVk * 1.15},
        {"all deflections", [](TBaseDiffuseur& d, THypotheseCalcul& h) {
             // The factors multiply, so no single deflection overrides the others: 1.25 x 1.15 x
             // 1.15 = 1.653, which takes 4.1667 m/s to 6.888 m/s.
             d.is_deflexion_ailettes_verticales = d.is_deflexion_horizontale_fixe = d.is_deflexion_horizontale_reglable = true;
             h.pDeflexionAilettesVert = 2; h.pDeflexionHFixe = 3; h.pDeflexionHReglable = 2; }, kVk * 1.25 * 1.15 * 1.15},
        {"45 degrees", [](TBaseDiffuseur& d, THypotheseCalcul& h) { d.is_correction_autre_angle = true; d.K_45_Vk = 1.1; h.pautreAngle = 2; }, kVk * 1.1},
        {"60 degrees", [](TBaseDiffuseur& d, THypotheseCalcul& h) { d.is_correction_autre_angle = true; d.K_60_Vk = 0.9; h.pautreAngle = 3; }, kVk * 0.9},
        {"60 degrees, coefficient 0", [](TBaseDiffuseur& d, THypotheseCalcul& h) { d.is_correction_autre_angle = true; d.K_45_Vk = 1.1; h.pautreAngle = 3; }, kVk},
        {"45 degrees, no angle correction", [](TBaseDiffuseur& d, THypotheseCalcul& h) { d.K_45_Vk = 1.1; h.pautreAngle = 2; }, kVk},
    };
    for (const CasCorrection& c : cas) {
        // Built anew for each row, because prepare leaves flags and coefficients behind that would
        // otherwise carry over into the following rows.
        auto d = DiffuseurDeBase();
        THypotheseCalcul h = HypDeBase();
        c.prepare(*d, h);
        EXPECT_NEAR(d->CalculeVkCorrige(kQ, kAkS, false, h), c.attendu, 1e-12) << c.nom;
    }
}

// The temperature tables are read only when the third argument says the jet is vertical: at 5
// degrees the factor 1.2 gives 5.0 m/s, but with false the velocity stays 4.1667. The lookup needs
// an exact step, so 7 (between steps) and -25 (beyond the table) are left uncorrected, neither
// interpolated nor clamped.
TEST(PerformanceCorrections, NeckVelocityOfAVerticalJetByTemperatureStep)
{
    struct Cas { int temperature; bool reel; double attendu; };
    const Cas cas[] = {{-20, true, kVk * 1.3}, {-5, true, kVk * 1.1}, {0, true, kVk * 0.95}, {5, true, kVk * 1.2},
                       {20, true, kVk * 0.8},  {7, true, kVk},         {-25, true, kVk},        {5, false, kVk}};
    auto d = DiffuseurDeBase();
    d->K_Vk_T_M20 = 1.3;
    d->K_Vk_T_M5 = 1.1;
    d->K_Vk_T0 = 0.95;
    d->K_Vk_T_P5 = 1.2;
    d->K_Vk_T_P20 = 0.8;
    for (const Cas& c : cas) {
        THypotheseCalcul h = HypDeBase();
        h.ptemperature = c.temperature;
        EXPECT_NEAR(d->CalculeVkCorrige(kQ, kAkS, c.reel, h), c.attendu, 1e-12) << c.temperature << " " << c.reel;
    }
}

// Starts from the raw throw of 4.1248 m and multiplies the terminal velocity, blade and angle
// factors. Usual terminal velocities use tabulated factors, others the ratio 0.25 / Vt along the
// ceiling or 0.175 / Vt free. The neighbours 0.375 and 0.376 separate the two: 0.67 exactly
// against 0.25 / 0.376 = 0.665. Vt 0 is neutral, which avoids a division by zero.
TEST(PerformanceCorrections, Throw)
{
    const CasCorrection cas[] = {
        {"Vt 0.375 along the ceiling", Aucun, kLtBrut * 0.67},
        {"Vt 0.375 free", [](TBaseDiffuseur&, THypotheseCalcul& h) { h.pIsEffetParoi = false; }, kLtBrut * 0.47},
        {"Vt 0.25", [](TBaseDiffuseur&, THypotheseCalcul& h) { h.pVT = 0.25; }, kLtBrut * 1.0},
        {"Vt 0.25 free", [](TBaseDiffuseur&, THypotheseCalcul& h) { h.pVT = 0.25; h.pIsEffetParoi = false; }, kLtBrut * 0.7},
        {"Vt 0.5", [](TBaseDiffuseur&, THypotheseCalcul& h) { h.pVT = 0.5; }, kLtBrut * 0.5},
        {"Vt 0.625 free", [](TBaseDiffuseur&, THypotheseCalcul& h) { h.pVT = 0.625; h.pIsEffetParoi = false; }, kLtBrut * 0.28},
        {"Vt 0.376", [](TBaseDiffuseur&, THypotheseCalcul& h) { h.pVT = 0.376; }, kLtBrut * (0.25 / 0.376)},
        {"Vt 0.376 free", [](TBaseDiffuseur&, THypotheseCalcul& h) { h.pVT = 0.376; h.pIsEffetParoi = false; }, kLtBrut * (0.175 / 0.376)},
        {"Vt 0", [](TBaseDiffuseur&, THypotheseCalcul& h) { h.pVT = 0.0; }, kLtBrut},
        // Blade deflection shortens the throw whatever the diffuser's flags.
        {"blades 1", [](TBaseDiffuseur&, THypotheseCalcul& h) { h.pDeflexionAilettesVert = 1; }, kLtBrut * 0.7 * 0.67},
        {"blades 2", [](TBaseDiffuseur& d, THypotheseCalcul& h) { d.is_deflexion_ailettes_verticales = true; h.pDeflexionAilettesVert = 2; }, kLtBrut * 0.55 * 0.67},
        {"horizontal deflection leaves the throw", [](TBaseDiffuseur& d, THypotheseCalcul& h) { d.is_deflexion_horizontale_fixe = true; h.pDeflexionHFixe = 2; }, kLtBrut * 0.67},
        {"45 degrees", [](TBaseDiffuseur& d, THypotheseCalcul& h) { d.is_correction_autre_angle = true; d.K_45_LtM = 0.8; h.pautreAngle = 2; }, kLtBrut * 0.67 * 0.8},
        {"60 degrees", [](TBaseDiffuseur& d, THypotheseCalcul& h) { d.is_correction_autre_angle = true; d.K_60_LtM = 0.6; h.pautreAngle = 3; }, kLtBrut * 0.67 * 0.6},
        {"angle without its coefficient", [](TBaseDiffuseur& d, THypotheseCalcul& h) { d.is_correction_autre_angle = true; h.pautreAngle = 2; }, kLtBrut * 0.67},
    };
    for (const CasCorrection& c : cas) {
        auto d = DiffuseurDeBase();
        THypotheseCalcul h = HypDeBase();
        c.prepare(*d, h);
        EXPECT_NEAR(d->CalculePortee(kQ, kAkS, false, h), c.attendu, 1e-12) << c.nom;
    }
}

// Keeps the two velocities apart. With fixed deflection 2 the corrected neck velocity rises to
// 4.1667 x 1.15 = 4.792 m/s, while the throw stays at 2.7636 m because it starts from the plain
// velocity. Feeding the corrected one into the throw would count the deflection there as well.
TEST(PerformanceCorrections, ThrowUsesTheUncorrectedVelocity)
{
    auto d = DiffuseurDeBase();
    d->is_deflexion_horizontale_fixe = true;
    THypotheseCalcul h = HypDeBase();
    h.pDeflexionHFixe = 2;
    EXPECT_NEAR(d->CalculePortee(kQ, kAkS, false, h), kLtBrut * 0.67, 1e-12);
    EXPECT_NEAR(d->CalculeVkCorrige(kQ, kAkS, false, h), kVk * 1.15, 1e-12);
}

// The upper limits belong to the lower band: 1500 mm still gives 1.05 and 1501 mm gives 1.1, and
// likewise 6000 against 6001. For a combined diffuser the length is halved before the lookup, so
// 3000 mm is judged as 1500 (1.05) and 3002 mm as 1501 (1.1). A length of 0 leaves the throw
// unchanged.
TEST(PerformanceCorrections, ThrowOfLinearDiffusersByLength)
{
    struct Cas { double longueur; bool combine; double facteur; };
    const Cas cas[] = {{1000, false, 1.0}, {1500, false, 1.05}, {1501, false, 1.1}, {6000, false, 1.1},
                       {6001, false, 1.15}, {500, false, 1.0},  {0, false, 1.0},
                       // A combined diffuser blows over half its length.
                       {3000, true, 1.05}, {3002, true, 1.1}, {2000, true, 1.0}, {12002, true, 1.15}};
    for (const Cas& c : cas) {
        auto d = DiffuseurDeBase();
        d->is_flag_lineaire = true;
        d->IsCombined = c.combine;
        THypotheseCalcul h = HypDeBase();
        h.pLongueur_mm = c.longueur;
        EXPECT_NEAR(d->CalculePortee(kQ, kAkS, false, h), kLtBrut * 0.67 * c.facteur, 1e-12)
            << c.longueur << " combined " << c.combine;
    }
}

TEST(PerformanceCorrections, VerticalJetThrowTables)
{
    struct Cas { int pose; int temperature; bool reel; double facteur; };
    const Cas cas[] = {
        {2, -10, true, 1.4},  // ceiling: first table
        {3, -10, true, 1.4},  // duct: first table
        {4, -10, true, 0.9},  // floor: second table
        {1, -10, true, 1.0},  // wall: no table
        {2, 20, true, 0.5},   {4, 20, true, 1.6},
        {2, 7, true, 1.0},    // between steps
        {2, -10, false, 1.0}, // not a vertical jet
    };
    auto d = DiffuseurDeBase();
    d->K_LtD_T_M10 = 1.4;
    d->K_LtD_T_P20 = 0.5;
    d->K_LtM_T_M10 = 0.9;
    d->K_LtM_T_P20 = 1.6;
    for (const Cas& c : cas) {
        THypotheseCalcul h = HypDeBase();
        h.ppose = c.pose;
        h.ptemperature = c.temperature;
        EXPECT_NEAR(d->CalculePortee(kQ, kAkS, c.reel, h), kLtBrut * 0.67 * c.facteur, 1e-12)
            << c.pose << " " << c.temperature << " " << c.reel;
        // Starts at an impossible value so that the later check for 1.0 proves the lookup writes
        // its neutral factor even when it returns false.
        double k = -7.0;
        const bool ok = d->Get_Coefficient_Lt_DeltaT(c.pose, c.temperature, k);
        // The lookup does not know whether the jet is vertical, so it still succeeds for the last
        // row, where CalculePortee ignores the table.
        EXPECT_EQ(ok, c.pose >= 2 && c.pose <= 4 && c.temperature % 5 == 0) << c.pose << " " << c.temperature;
        if (!ok) {
            EXPECT_EQ(k, 1.0);
        }
    }
}

// The _Ex lookup interpolates linearly between neighbouring 5 degree steps and holds the end
// values beyond -20 and 20, whereas the plain lookup refuses such temperatures. At -7 the position
// between -10 and -5 is 3 / 5 = 0.6, giving 1.4 + (1.2 - 1.4) x 0.6 = 1.28.
TEST(PerformanceCorrections, ThrowTableInterpolation)
{
    auto d = DiffuseurDeBase();
    const double tab[9] = {1.6, 1.5, 1.4, 1.2, 1.0, 0.9, 0.8, 0.7, 0.6};
    // Runs from -20 to 20 in the same order as tab. The two arrays are paired by index, so a field
    // moved here would silently get the factor of another temperature.
    double* champs[9] = {&d->K_LtD_T_M20, &d->K_LtD_T_M15, &d->K_LtD_T_M10, &d->K_LtD_T_M5, &d->K_LtD_T0,
                         &d->K_LtD_T_P5,  &d->K_LtD_T_P10, &d->K_LtD_T_P15, &d->K_LtD_T_P20};
    for (int i = 0; i < 9; ++i)
        *champs[i] = tab[i];
    struct Cas { int pose; double temperature; double attendu; };
    const Cas cas[] = {
        {2, 7.5, (0.9 + 0.8) / 2},           {2, 5.0, 0.9},   {2, -30.0, 1.6},  {2, 30.0, 0.6},
        {2, -20.0, 1.6},                     {2, 20.0, 0.6},  {2, -17.5, 1.55}, {2, 1.0, 1.0 + (0.9 - 1.0) * 0.2},
        {3, -7.0, 1.4 + (1.2 - 1.4) * 0.6},  {1, 7.5, 1.0},   {4, 7.5, 0.0},    // floor table left at 0
    };
    for (const Cas& c : cas) {
        double k = -1.0;
        d->Get_Coefficient_Lt_DeltaT_Ex(c.pose, c.temperature, k);
        EXPECT_NEAR(k, c.attendu, 1e-12) << c.pose << " " << c.temperature;
    }
}

// Returns a pair, with and without ceiling effect, leaving the choice to the caller. Velocities
// without a table entry are computed: 1.0 m/s gives 0.25 and 0.175. For 0 it returns false and
// sets both to 1.0, so a caller that ignores the result still multiplies by a neutral factor.
TEST(PerformanceCorrections, OtherTerminalVelocityCoefficients)
{
    struct Cas { double vt; bool ok; double avec, sans; };
    const Cas cas[] = {{0.25, true, 1.0, 0.7},   {0.375, true, 0.67, 0.47}, {0.5, true, 0.5, 0.35},
                       {0.625, true, 0.4, 0.28}, {0.376, true, 0.25 / 0.376, 0.175 / 0.376},
                       {1.0, true, 0.25, 0.175}, {0.0, false, 1.0, 1.0}};
    TBaseDiffuseur d;
    for (const Cas& c : cas) {
        double a = -1, s = -1;
        EXPECT_EQ(d.Get_Coefficients_Pour_Autre_Vt(c.vt, a, s), c.ok) << c.vt;
        EXPECT_DOUBLE_EQ(a, c.avec) << c.vt;
        EXPECT_DOUBLE_EQ(s, c.sans) << c.vt;
    }
}

// The expected values follow sqrt(lt) - 1: a throw of 9 gives 2.0 and 2.25 gives 0.5. Either
// horizontal deflection, fixed or adjustable, is enough to switch it on, and having both adds
// nothing more. Below 1 m the result is held at 0, where the formula would turn negative.
TEST(PerformanceCorrections, DropCorrection)
{
    struct Cas { double lt; int fixe, reglable; double attendu; };
    const Cas cas[] = {{4.0, 2, 1, 1.0},       {4.0, 1, 2, 1.0}, {4.0, 1, 1, 0.0}, {0.99, 2, 1, 0.0},
                       {1.0, 3, 1, 0.0},       {9.0, 3, 2, 2.0}, {2.25, 2, 1, 0.5}};
    TBaseDiffuseur d;
    for (const Cas& c : cas) {
        THypotheseCalcul h = HypDeBase();
        h.pDeflexionHFixe = c.fixe;
        h.pDeflexionHReglable = c.reglable;
        EXPECT_DOUBLE_EQ(d.CalculeCorrectionDeChute(c.lt, h), c.attendu) << c.lt << " " << c.fixe << " " << c.reglable;
    }
}

// Covers the chain of terms: the base law, the filter, the damper, then the multiplying factors.
// Filters count only on the extract area side, and a filter with its own power law replaces the
// earlier sum unless must_add_filtre_reprise is set. Damper terms are added as K x Vk squared, so
// K 0 adds nothing, whereas a multiplying coefficient of 0 is ignored.
TEST(PerformanceCorrections, PressureDrop)
{
    const double vk2 = kVk * kVk;
    const double vkR = kVkR;
    // The face law applies when K_S_pdc_B is 0. Here the area ratio is 0.02 / 0.18 = 0.111, raised
    // to -1 gives 9, and 0.3 x 9 x 17.361 = 46.875 Pa.
    const double faceS = 0.6 * 0.3; // face of the 600 x 300 line
    const CasCorrection cas[] = {
        {"velocity law", Aucun, kPdc},
        {"face law", [](TBaseDiffuseur& d, THypotheseCalcul&) { d.K_S_pdc_B = 0; d.K_S_pdc_B1 = 0.3; d.K_S_pdc_B2 = -1; },
         0.3 * std::pow(0.02 / faceS, -1.0) * vk2},
        {"supply ignores the filter", [](TBaseDiffuseur& d, THypotheseCalcul& h) { d.KFG2_grille = 1.2; d.KFG2_plafonnier = 0.5; h.pfiltre = 2; }, kPdc},
        {"extract G2", [](TBaseDiffuseur& d, THypotheseCalcul& h) { h.psens_air = 3; d.KFG2_grille = 1.2; d.KFG2_plafonnier = 0.5; h.pfiltre = 2; },
         3.0 * vkR * vkR * 1.2 + 0.5 * vkR * vkR},
        {"extract G3 face factor 0 is neutral", [](TBaseDiffuseur& d, THypotheseCalcul& h) { h.psens_air = 3; d.KFG3_grille = 0; d.KFG3_plafonnier = 0.5; h.pfiltre = 3; },
         3.0 * vkR * vkR + 0.5 * vkR * vkR},
        {"intake GX replaced by the filter term", [](TBaseDiffuseur& d, THypotheseCalcul& h) { h.psens_air = 5; d.KFGX_grille = 2; d.KBGX = 4; d.KCGX = 1.5; h.pfiltre = 4; },
         4.0 * std::pow(vkR, 1.5)},
        {"extract GALF added", [](TBaseDiffuseur& d, THypotheseCalcul& h) { h.psens_air = 3; d.must_add_filtre_reprise = true; d.KFGALF_plafonnier = 1; d.KBGALF = 4; d.KCGALF = 1.5; h.pfiltre = 5; },
         3.0 * vkR * vkR + 1.0 * vkR * vkR + 4.0 * std::pow(vkR, 1.5)},
        {"extract G4 replaced", [](TBaseDiffuseur& d, THypotheseCalcul& h) { h.psens_air = 3; d.KFG4_grille = 1.5; d.KFG4_plafonnier = 2; d.KBG4 = 5; d.KCG4 = 1.2; h.pfiltre = 6; },
         5.0 * std::pow(vkR, 1.2)},
        {"extract without filter", [](TBaseDiffuseur& d, THypotheseCalcul& h) { h.psens_air = 3; d.KBG4 = 5; d.KCG4 = 1.2; h.pfiltre = 1; }, 3.0 * vkR * vkR},
        {"damper closed: K 0 adds nothing", [](TBaseDiffuseur& d, THypotheseCalcul& h) { d.is_registre_disponible = true; h.pregistre = 1; }, kPdc},
        {"damper 25 %", [](TBaseDiffuseur& d, THypotheseCalcul& h) { d.is_registre_disponible = true; d.K_Pdc_Ouv_25 = 4; h.pregistre = 2; }, kPdc + 4 * vk2},
        {"damper 50 %", [](TBaseDiffuseur& d, THypotheseCalcul& h) { d.is_registre_disponible = true; d.K_Pdc_Ouv_50 = 2; h.pregistre = 3; }, kPdc + 2 * vk2},
        {"damper 100 % default factor", [](TBaseDiffuseur& d, THypotheseCalcul& h) { d.is_registre_disponible = true; h.pregistre = 4; }, kPdc + 1 * vk2},
        {"damper closed with K", [](TBaseDiffuseur& d, THypotheseCalcul& h) { d.is_registre_disponible = true; d.K_Pdc_Ouv_0 = 9; h.pregistre = 1; }, kPdc + 9 * vk2},
        {"damper not fitted", [](TBaseDiffuseur& d, THypotheseCalcul& h) { d.K_Pdc_Ouv_25 = 4; h.pregistre = 2; }, kPdc},
        {"blades 1", [](TBaseDiffuseur& d, THypotheseCalcul& h) { d.is_deflexion_ailettes_verticales = true; h.pDeflexionAilettesVert = 1; }, kPdc * 1.4},
        {"blades 2", [](TBaseDiffuseur& d, THypotheseCalcul& h) { d.is_deflexion_ailettes_verticales = true; h.pDeflexionAilettesVert = 2; }, kPdc * 1.8},
        {"blades without blades", [](TBaseDiffuseur&, THypotheseCalcul& h) { h.pDeflexionAilettesVert = 2; }, kPdc},
        {"fixed and adjustable", [](TBaseDiffuseur& d, THypotheseCalcul& h) {
             d.is_deflexion_horizontale_fixe = d.is_deflexion_horizontale_reglable = true; h.pDeflexionHFixe = 2; h.pDeflexionHReglable = 2; }, kPdc * 1.3 * 1.3},
        {"vertical jet", [](TBaseDiffuseur& d, THypotheseCalcul& h) { d.can_jet_vertical = true; d.K_Pdc_T_P10 = 1.5; h.pIsJetVertical = true; h.ptemperature = 10; }, kPdc * 1.5},
        {"vertical jet between steps", [](TBaseDiffuseur& d, THypotheseCalcul& h) { d.can_jet_vertical = true; d.K_Pdc_T_P10 = 1.5; h.pIsJetVertical = true; h.ptemperature = 11; }, kPdc},
        {"vertical jet not possible", [](TBaseDiffuseur& d, THypotheseCalcul& h) { d.K_Pdc_T_P10 = 1.5; h.pIsJetVertical = true; h.ptemperature = 10; }, kPdc},
        {"supply factor", [](TBaseDiffuseur& d, THypotheseCalcul&) { d.K_Pdc_S = 1.1; d.K_Pdc_R = 7; }, kPdc * 1.1},
        {"exhaust uses the supply side", [](TBaseDiffuseur& d, THypotheseCalcul& h) { d.K_Pdc_S = 1.1; d.K_Pdc_R = 7; h.psens_air = 6; }, kPdc * 1.1},
        {"transfer uses the other side", [](TBaseDiffuseur& d, THypotheseCalcul& h) { d.K_Pdc_S = 1.1; d.K_Pdc_R = 0.5; h.psens_air = 4; }, 3.0 * vkR * vkR * 0.5},
        {"45 degrees", [](TBaseDiffuseur& d, THypotheseCalcul& h) { d.is_correction_autre_angle = true; d.K_45_DPt = 1.2; h.pautreAngle = 2; }, kPdc * 1.2},
        {"order: damper before deflection before factor",
         [](TBaseDiffuseur& d, THypotheseCalcul& h) {
             // The damper has to be added before the factors apply: (43.403 + 34.722) x 1.4 x 1.1
             // = 120.31 Pa. Adding it last would leave the damper term unscaled and give 101.56.
             d.is_registre_disponible = true; d.K_Pdc_Ouv_50 = 2; h.pregistre = 3;
             d.is_deflexion_ailettes_verticales = true; h.pDeflexionAilettesVert = 1; d.K_Pdc_S = 1.1; },
         (kPdc + 2 * vk2) * 1.4 * 1.1},
        {"order: filter term replaces, then damper adds, then factors",
         [](TBaseDiffuseur& d, THypotheseCalcul& h) {
             // The G4 power law discards the base law together with both G4 factors, which is why
             // 1.5 and 2 are absent from the expected value. The damper term survives because it
             // is added after that replacement.
             h.psens_air = 3; d.KFG4_grille = 1.5; d.KFG4_plafonnier = 2; d.KBG4 = 5; d.KCG4 = 1.2; h.pfiltre = 6;
             d.is_registre_disponible = true; d.K_Pdc_Ouv_50 = 2; h.pregistre = 3;
             d.is_deflexion_horizontale_fixe = true; h.pDeflexionHFixe = 3; d.K_Pdc_R = 1.1;
             d.is_correction_autre_angle = true; d.K_60_DPt = 0.9; h.pautreAngle = 3; },
         (5.0 * std::pow(vkR, 1.2) + 2 * vkR * vkR) * 1.3 * 1.1 * 0.9},
        {"order: filter added after face factor and velocity term, damper last of the sums",
         [](TBaseDiffuseur& d, THypotheseCalcul& h) {
             // With must_add_filtre_reprise the terms accumulate: 66.667 for the doubled base,
             // 5.556 for the velocity term, 18.257 for the power law and 44.444 for the damper,
             // 134.92 Pa in all. The face factor 2 touches only the base law.
             h.psens_air = 5; d.must_add_filtre_reprise = true; d.KFG3_grille = 2; d.KFG3_plafonnier = 0.5;
             d.KBG3 = 3; d.KCG3 = 1.5; h.pfiltre = 3;
             d.is_registre_disponible = true; d.K_Pdc_Ouv_25 = 4; h.pregistre = 2; },
         3.0 * vkR * vkR * 2 + 0.5 * vkR * vkR + 3.0 * std::pow(vkR, 1.5) + 4 * vkR * vkR},
    };
    for (const CasCorrection& c : cas) {
        auto d = DiffuseurDeBase();
        THypotheseCalcul h = HypDeBase();
        c.prepare(*d, h);
        double ak = 0.0, pdc = 0.0;
        d->CalculePdc(kQ, 600, 300, kAkS, kAkR, h, ak, pdc);
        EXPECT_NEAR(pdc, c.attendu, 1e-9) << c.nom;
        // Directions 1 and 6 work with the supply area, the other directions in the table with the
        // extract area. The reported ak must agree with the velocity used in the expected drop.
        const bool soufflage = h.psens_air == 1 || h.psens_air == 6;
        EXPECT_DOUBLE_EQ(ak, soufflage ? kAkS : kAkR) << c.nom;
    }
}

TEST(PerformanceCorrections, PressureDropFaceLawOfLinearDiffusers)
{
    // Velocity law off: B1 (ak f / S)^B2 vk^C with S the face of the line, or of the asked length
    // when the line has none (and then f is the metres of that length for a linear diffuser).
    struct Cas { int L_mm; int H_mm; bool lineaire; double longueur; double attendu; };
    const double vk = kVk;
    const Cas cas[] = {
        {600, 300, false, 1000, 0.3 * (0.02 / 0.18) * vk * vk},
        {600, 300, true, 2000, 0.3 * (0.02 / 0.18) * vk * vk},          // the line's own length
        {0, 100, true, 2000, 0.3 * (0.02 * 2.0 / (0.1 * 2.0)) * vk * vk},
        {0, 100, false, 2000, 0.3 * (0.02 * 1.0 / (0.1 * 2.0)) * vk * vk},
        {0, 100, true, 0, 0.0},                                          // no face
        {600, 0, false, 1000, 0.0},
    };
    for (const Cas& c : cas) {
        auto d = DiffuseurDeBase();
        d->K_S_pdc_B = 0.0;
        d->K_S_pdc_B1 = 0.3;
        d->K_S_pdc_B2 = 1.0;
        d->is_flag_lineaire = c.lineaire;
        THypotheseCalcul h = HypDeBase();
        h.pLongueur_mm = c.longueur;
        // Set to -1 so that the rows without a face prove the method writes 0 itself and does not
        // just leave the argument alone.
        double ak = 0.0, pdc = -1.0;
        d->CalculePdc(kQ, c.L_mm, c.H_mm, kAkS, kAkR, h, ak, pdc);
        EXPECT_NEAR(pdc, c.attendu, 1e-9) << c.L_mm << "x" << c.H_mm << " " << c.longueur;
    }
}

// The sound equation is A ln Q - B ln Ak - C + D ln Q ln Ak + E, with coefficients from the last
// Kas row compatible with the air direction. Corrections are added in decibels, not multiplied.
// Unlike the velocity and pressure drop, the sound takes the blade and horizontal deflections from
// the hypothesis alone, without asking whether they are fitted.
TEST(PerformanceCorrections, SoundPower)
{
    // Without a compatible row the three coefficients stay at -1, giving -5.704 - 3.912 + 1 =
    // -8.616. The floor at 0 comes after the corrections: an NR factor of 20 yields 11.384, where
    // flooring first would yield 20.
    const double sansEquation = -std::log(kQ) + std::log(kAkS) + 1.0; // A = B = C = -1
    const CasCorrection cas[] = {
        {"supply row", Aucun, kLw},
        {"no compatible row, floored", [](TBaseDiffuseur& d, THypotheseCalcul&) { d.Kas.Clear(); }, 0.0},
        {"no compatible row with NR factor", [](TBaseDiffuseur& d, THypotheseCalcul&) { d.Kas.Clear(); d.K_Nr_S = 20; }, sansEquation + 20},
        {"supply served by a supply-or-extract row", [](TBaseDiffuseur& d, THypotheseCalcul&) {
             d.Kas.Clear(); AjouteKa(d, 2, 20, 10, 110, 0, 0); }, kLw},
        {"last compatible row wins", [](TBaseDiffuseur& d, THypotheseCalcul&) { AjouteKa(d, 8, 20, 10, 100, 0, 0); }, kLw + 10},
        {"intake-or-exhaust row does not serve supply", [](TBaseDiffuseur& d, THypotheseCalcul&) {
             d.Kas.Clear(); AjouteKa(d, 7, 20, 10, 110, 0, 0); d.K_Nr_S = 20; }, sansEquation + 20},
        {"exhaust served by an intake-or-exhaust row", [](TBaseDiffuseur& d, THypotheseCalcul& h) {
             AjouteKa(d, 7, 20, 10, 105, 0, 0); h.psens_air = 6; }, kLw + 5},
        {"D and E terms", [](TBaseDiffuseur& d, THypotheseCalcul&) { d.Kas.Clear(); AjouteKa(d, 1, 20, 10, 110, 0.5, 3); },
         kLw + 0.5 * std::log(kQ) * std::log(kAkS) + 3},
        {"damper 25 %", [](TBaseDiffuseur& d, THypotheseCalcul& h) { d.is_registre_disponible = true; d.K_Lw_Ouv_25 = 6; h.pregistre = 2; }, kLw + 6},
        {"damper 100 %", [](TBaseDiffuseur& d, THypotheseCalcul& h) { d.is_registre_disponible = true; d.K_Lw_Ouv_100 = 1; h.pregistre = 4; }, kLw + 1},
        {"damper not fitted", [](TBaseDiffuseur& d, THypotheseCalcul& h) { d.K_Lw_Ouv_25 = 6; h.pregistre = 2; }, kLw},
        {"blades 1", [](TBaseDiffuseur&, THypotheseCalcul& h) { h.pDeflexionAilettesVert = 1; }, kLw + 3},
        {"blades 2", [](TBaseDiffuseur&, THypotheseCalcul& h) { h.pDeflexionAilettesVert = 2; }, kLw + 6},
        {"fixed 3 and adjustable 2", [](TBaseDiffuseur&, THypotheseCalcul& h) { h.pDeflexionHFixe = 3; h.pDeflexionHReglable = 2; }, kLw + 6},
        {"supply NR factor", [](TBaseDiffuseur& d, THypotheseCalcul&) { d.K_Nr_S = 2; d.K_Nr_R = 9; }, kLw + 2},
        {"60 degrees", [](TBaseDiffuseur& d, THypotheseCalcul& h) { d.is_correction_autre_angle = true; d.K_60_Lw = 4; h.pautreAngle = 3; }, kLw + 4},
    };
    for (const CasCorrection& c : cas) {
        auto d = DiffuseurDeBase();
        THypotheseCalcul h = HypDeBase();
        c.prepare(*d, h);
        EXPECT_NEAR(d->CalculeLwdBA(kAkS, kQ, false, h), c.attendu, 1e-9) << c.nom;
        // The floor is needed here as well: for the row without an equation, 0 - 5 would otherwise
        // be expected as -5.
        EXPECT_NEAR(d->CalculeLwNR(kAkS, kQ, false, h), std::max(0.0, c.attendu - 5.0), 1e-9) << c.nom;
    }
}

// Sound corrections are additive, so a temperature between steps, such as -12, must contribute 0
// rather than the neutral 1 of the multiplying tables. For linear diffusers the increment rises in
// bands whose upper limit is included: 2000 mm adds 3 and 2001 mm adds 4. A combined diffuser of
// 3000 mm adds the full 5, although its throw uses only half the length.
TEST(PerformanceCorrections, SoundOfVerticalJetsAndLinearLengths)
{
    auto d = DiffuseurDeBase();
    d->K_Lw_T_M10 = 4;
    struct CasT { int temperature; bool reel; double ajout; };
    for (const CasT& c : {CasT{-10, true, 4}, CasT{-10, false, 0}, CasT{-12, true, 0}}) {
        THypotheseCalcul h = HypDeBase();
        h.ptemperature = c.temperature;
        EXPECT_NEAR(d->CalculeLwdBA(kAkS, kQ, c.reel, h), kLw + c.ajout, 1e-9) << c.temperature;
    }

    struct CasL { double longueur; bool combine; double ajout; };
    const CasL longueurs[] = {{1000, false, 0},  {1500, false, 2}, {1501, false, 3}, {2000, false, 3},
                              {2001, false, 4},  {2500, false, 4}, {3000, false, 5}, {4000, false, 6},
                              {5000, false, 7},  {6000, false, 8}, {8000, false, 9}, {8001, false, 10},
                              // the whole length counts, also for a combined diffuser
                              {3000, true, 5}};
    for (const CasL& c : longueurs) {
        auto l = DiffuseurDeBase();
        l->is_flag_lineaire = true;
        l->IsCombined = c.combine;
        THypotheseCalcul h = HypDeBase();
        h.pLongueur_mm = c.longueur;
        EXPECT_NEAR(l->CalculeLwdBA(kAkS, kQ, false, h), kLw + c.ajout, 1e-9) << c.longueur;
    }
}

// A zero or negative flow, or a zero area, cannot go through the logarithms, so the level starts
// at -1 and the corrections still apply: -1 + 10 = 9, and 4 for NR. With the factor back at 0, the
// -1 is floored to 0.
TEST(PerformanceCorrections, SoundWithoutAreaOrFlowStartsAtMinusOne)
{
    auto d = DiffuseurDeBase();
    d->K_Nr_S = 10;
    const THypotheseCalcul h = HypDeBase();
    EXPECT_DOUBLE_EQ(d->CalculeLwdBA(0.0, kQ, false, h), 9.0);
    EXPECT_DOUBLE_EQ(d->CalculeLwdBA(kAkS, 0.0, false, h), 9.0);
    EXPECT_DOUBLE_EQ(d->CalculeLwNR(kAkS, 0.0, false, h), 4.0);
    d->K_Nr_S = 0;
    EXPECT_DOUBLE_EQ(d->CalculeLwdBA(kAkS, -5.0, false, h), 0.0);
    EXPECT_DOUBLE_EQ(d->CalculeLwNR(kAkS, -5.0, false, h), 0.0);
}

TEST(PerformanceCorrections, EffectiveAreaAndFlowPerMetre)
{
    auto d = DiffuseurDeBase();
    THypotheseCalcul h = HypDeBase();
    EXPECT_DOUBLE_EQ(d->AppliqueCorrectionSurAk(0.02, h), 0.02);
    h.pautreAngle = 2;
    d->K_45_Ak = 0.9;
    EXPECT_DOUBLE_EQ(d->AppliqueCorrectionSurAk(0.02, h), 0.02) << "angle corrections off";
    d->is_correction_autre_angle = true;
    EXPECT_DOUBLE_EQ(d->AppliqueCorrectionSurAk(0.02, h), 0.02 * 0.9);
    // Choice 3 reads the 60 degree coefficient, which is still 0 here, so the area stays whole
    // instead of vanishing.
    h.pautreAngle = 3;
    EXPECT_DOUBLE_EQ(d->AppliqueCorrectionSurAk(0.02, h), 0.02);

    struct Cas { bool lineaire; double longueur; double attendu; };
    // Only a linear diffuser divides the flow by its length in metres: 300 over 2000 mm is 150.
    // The length is cut to whole millimetres first, so 2500.9 counts as 2500 and gives exactly
    // 120, and 0.5 becomes 0, which returns the whole flow rather than dividing by zero.
    const Cas cas[] = {{false, 2000, 300}, {true, 2000, 150}, {true, 2500.9, 120}, {true, 0, 300}, {true, 0.5, 300}};
    for (const Cas& c : cas) {
        d->is_flag_lineaire = c.lineaire;
        EXPECT_DOUBLE_EQ(d->GetQParM(300, c.longueur), c.attendu) << c.lineaire << " " << c.longueur;
    }
}

// The return value says that the temperature is a step of the table, not that a coefficient was
// filled in: at -15 all three succeed, though two of them hand back a raw 0. Off the steps they
// return false with a neutral value, 1 for the factors on velocity and pressure drop, 0 for the
// sound increment.
TEST(PerformanceCorrections, CoefficientsByTemperatureStep)
{
    TBaseDiffuseur d;
    d.K_Vk_T_M15 = 1.2;
    d.K_Pdc_T_P15 = 1.7;
    d.K_Lw_T0 = 2.5;
    struct Cas { int t; bool ok; double vk, pdc, lw; };
    const Cas cas[] = {{-15, true, 1.2, 0.0, 0.0}, {15, true, 0.0, 1.7, 0.0}, {0, true, 0.0, 0.0, 2.5},
                       {3, false, 1.0, 1.0, 0.0},   {25, false, 1.0, 1.0, 0.0}, {-21, false, 1.0, 1.0, 0.0}};
    for (const Cas& c : cas) {
        double vk = -1, pdc = -1, lw = -1;
        EXPECT_EQ(d.Get_Coefficient_Vk_DeltaT(c.t, vk), c.ok) << c.t;
        EXPECT_EQ(d.Get_Coefficient_Pdc_DeltaT(c.t, pdc), c.ok) << c.t;
        EXPECT_EQ(d.Get_Coefficient_Lw_DeltaT(c.t, lw), c.ok) << c.t;
        EXPECT_DOUBLE_EQ(vk, c.vk) << c.t;
        EXPECT_DOUBLE_EQ(pdc, c.pdc) << c.t;
        EXPECT_DOUBLE_EQ(lw, c.lw) << c.t;
    }
}

// Directions 1 and 6 read the _S coefficient, and 3, 4, 5 and 8 the _R one. A coefficient of 0
// counts as absent, so the call returns false and hands back 1 for the pressure drop or 0 for the
// NR term.
TEST(PerformanceCorrections, DirectionFactors)
{
    TBaseDiffuseur d;
    d.K_Pdc_S = 1.1;
    d.K_Nr_R = 3;
    struct Cas { int sens; bool okPdc; double pdc; bool okNr; double nr; };
    const Cas cas[] = {{1, true, 1.1, false, 0}, {6, true, 1.1, false, 0}, {3, false, 1, true, 3},
                       {4, false, 1, true, 3},   {5, false, 1, true, 3},   {8, false, 1, true, 3}};
    for (const Cas& c : cas) {
        // Shared by both lookups on purpose: the second must overwrite what the first left, so for
        // direction 1 the 1.1 has to become 0 even though that call returns false.
        double k = -1;
        EXPECT_EQ(d.Get_Coefficients_Pdc(c.sens, k), c.okPdc) << c.sens;
        EXPECT_DOUBLE_EQ(k, c.pdc) << c.sens;
        EXPECT_EQ(d.Get_Coefficients_Nr(c.sens, k), c.okNr) << c.sens;
        EXPECT_DOUBLE_EQ(k, c.nr) << c.sens;
    }
}
