/*
 * Checks how a slot diffuser's results are split over groups of slots, and how a partial-area
 * diffuser is recomputed as a single jet. CalculeIndicateurs has to run first, because the methods
 * of TBaseTech start from the area it stored on the line and write into the same result object.
 * Flow and area are shared in proportion to the slots, so velocity is the same in each
 * non-vertical group while throw differs. Linear diffusers are brought back to one metre before
 * the sharing.
 */
#include "test_PerformanceFixture.h"

#include "catalogue/TBaseTech.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace perf_fixture;

namespace {

struct Groupe { int nb; const char* lettre; };

// Builds one configuration row from a list of groups. The groups are stored from index 1, since
// config_count is raised before it is used as the index, and entry 0 stays unused. nb_fente is
// given separately and not summed, which lets a test create a row whose total disagrees with its
// groups. The matrix takes ownership of the row.
void AjouteConfig(TBaseTech& base, int nb_fente, std::initializer_list<Groupe> groupes)
{
    auto row = std::make_unique<TLigneMatriceDiffuseurReglable>();
    row->nb_fente = nb_fente;
    for (const Groupe& g : groupes) {
        const int n = ++row->config_count;
        row->config[static_cast<size_t>(n)].nb_fente = g.nb;
        row->config[static_cast<size_t>(n)].lettre = QString::fromLatin1(g.lettre);
        row->config[static_cast<size_t>(n)].is_vertical = QString::fromLatin1(g.lettre) == "V";
    }
    base.Matrice->lignes.Add(std::move(row));
}

// Slot diffuser whose one line has 0.024 m2: 432 m3/h give 5 m/s at the neck.
std::unique_ptr<TBaseDiffuseur> DiffuseurAFentes()
{
    auto d = DiffuseurDeBase();
    d->lignes.First()->Ak_S = 0.024;
    d->lignes.First()->H_mm = 12;
    // These three T0 coefficients apply only to vertical jets, so a 2.0, 1.5 or 4 in an expected
    // value shows that the vertical tables were used.
    d->K_LtD_T0 = 2.0;
    d->K_Vk_T0 = 1.5;
    d->K_Lw_T0 = 4.0;
    return d;
}

// Expected values are recomputed here independently of the tested class. For the whole line,
// Lw(432, 0.024) is 48.666 and Lt(432, 0.024) is 3.633; the 0.67 in Lt is the terminal velocity
// factor along the ceiling.
double Lw(double Q, double A) { return 20.0 * std::log(Q) - 10.0 * std::log(A) - 110.0; }
double Lt(double Q, double A) { return std::sqrt(A) * 7.0 * (Q / (A * 3600.0)) * 0.67; }

} // namespace

// For row 1, 8 of 12 slots take 288 m3/h and 0.016 m2, the other 4 take 144 and 0.008, and both
// keep 5 m/s. Sound is computed once for the whole line and gains the vertical correction only if
// no group is horizontal: row 2, half vertical, stays at 48.666, row 3 reaches 52.666.
TEST(PerformanceFentes, FlowAndAreaAreSharedOverTheSlotGroups)
{
    TBaseTech base;
    AjouteConfig(base, 12, {{8, "D"}, {4, "G"}});      // row 1
    AjouteConfig(base, 12, {{6, "D"}, {6, "V"}});      // row 2
    AjouteConfig(base, 12, {{6, "V"}, {6, "V"}});      // row 3
    AjouteConfig(base, 12, {{3, "D"}, {3, "G"}, {3, "D"}, {3, "G"}}); // row 4

    struct Cas {
        int row;
        double ak[4], vk[4], lt[4];
        double dbA;
    };
    const double nan = -1.0; // groups that the row does not have keep their reset value
    const Cas cas[] = {
        {1, {0.016, 0.008, nan, nan}, {5, 5, 0, 0}, {Lt(288, 0.016), Lt(144, 0.008), nan, nan}, Lw(432, 0.024)},
        // A vertical group takes the vertical tables, whatever the diffuser allows.
        {2, {0.012, 0.012, nan, nan}, {5, 5 * 1.5, 0, 0}, {Lt(216, 0.012), Lt(216, 0.012) * 2.0, nan, nan}, Lw(432, 0.024)},
        // Every group vertical: the sound takes the vertical correction.
        {3, {0.012, 0.012, nan, nan}, {7.5, 7.5, 0, 0}, {Lt(216, 0.012) * 2, Lt(216, 0.012) * 2, nan, nan}, Lw(432, 0.024) + 4},
        {4, {0.006, 0.006, 0.006, 0.006}, {5, 5, 5, 5}, {Lt(108, 0.006), Lt(108, 0.006), Lt(108, 0.006), Lt(108, 0.006)}, Lw(432, 0.024)},
    };
    for (const Cas& c : cas) {
        auto d = DiffuseurAFentes();
        THypotheseCalcul h = HypDeBase(432.0);
        // Position 2 reads the K_LtD table, where the 2.0 was placed; position 4 would read K_LtM
        // instead.
        h.ppose = 2;
        d->CalculeIndicateurs(h, true);
        const TBaseTerminalLigneIndicateurs& r = *d->lignes.First()->indicateurs;
        ASSERT_TRUE(r.calculok);
        ASSERT_NEAR(r.vk, 5.0, 1e-12);
        base.CalculePorteeEtLwDiffuseurReglable(d.get(), 1, c.row, h);
        const double ak[4] = {r.pAk1, r.pAk2, r.pAk3, r.pAk4};
        const double vk[4] = {r.vk1, r.vk2, r.vk3, r.vk4};
        const double lt[4] = {r.lt1, r.lt2, r.lt3, r.lt4};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(ak[i], c.ak[i], 1e-12) << "row " << c.row << " group " << i + 1;
            EXPECT_NEAR(vk[i], c.vk[i], 1e-12) << "row " << c.row << " group " << i + 1;
            EXPECT_NEAR(lt[i], c.lt[i], 1e-12) << "row " << c.row << " group " << i + 1;
        }
        EXPECT_NEAR(r.dbA, c.dbA, 1e-9) << "row " << c.row;
        EXPECT_NEAR(r.NR, c.dbA - 5, 1e-9) << "row " << c.row;
        EXPECT_NEAR(r.Ak, 0.024, 1e-15) << "the line's own results stay";
        EXPECT_NEAR(r.lt, Lt(432, 0.024), 1e-12);
    }
}

// The 864 m3/h over 2 m become 432 m3/h on 0.012 m2 per metre. A combined diffuser divides by half
// its length for the throw, hence 864 on 0.024, yet the neck velocity is 10 m/s in both cases.
// Only the throw factor for length differs, 1.1 against 1.0.
TEST(PerformanceFentes, LinearAndCombinedSlotDiffusersWorkPerMetre)
{
    TBaseTech base;
    AjouteConfig(base, 12, {{8, "D"}, {4, "G"}});
    struct Cas { bool combine; double longueur; double debit; double qm, am; double qSon, aSon; };
    // Line of 0.012 m2 per metre.
    const Cas cas[] = {
        {false, 2000, 864, 432, 0.012, 432, 0.012},
        // A combined diffuser blows its throw over half its length, its sound over the whole.
        {true, 2000, 864, 864, 0.024, 432, 0.012},
    };
    for (const Cas& c : cas) {
        auto d = DiffuseurAFentes();
        d->is_flag_lineaire = true;
        d->IsCombined = c.combine;
        d->lignes.First()->Ak_S = 0.012;
        d->lignes.First()->Ak_R = 0.012;
        THypotheseCalcul h = HypDeBase(c.debit);
        h.pLongueur_mm = c.longueur;
        d->CalculeIndicateurs(h, true);
        const TBaseTerminalLigneIndicateurs& r = *d->lignes.First()->indicateurs;
        ASSERT_TRUE(r.calculok) << c.combine;
        ASSERT_NEAR(r.Ak, 0.024, 1e-15) << "area of the whole terminal";
        base.CalculePorteeEtLwDiffuseurReglable(d.get(), 1, 1, h);
        const double facteurLongueur = c.combine ? 1.0 : 1.1; // 1 m or 2 m blowing length
        EXPECT_NEAR(r.pAk1, c.am * 8 / 12, 1e-15) << c.combine;
        EXPECT_NEAR(r.pAk2, c.am * 4 / 12, 1e-15) << c.combine;
        EXPECT_NEAR(r.vk1, (c.qm * 8 / 12) / (c.am * 8 / 12 * 3600), 1e-12) << c.combine;
        EXPECT_NEAR(r.lt1, Lt(c.qm * 8 / 12, c.am * 8 / 12) * facteurLongueur, 1e-12) << c.combine;
        EXPECT_NEAR(r.dbA, Lw(c.qSon, c.aSon) + 3, 1e-9) << c.combine << " (2 m: + 3 dB)";
    }
}

TEST(PerformanceFentes, RowsWithoutAreaOrSlots)
{
    TBaseTech base;
    AjouteConfig(base, 12, {{8, "D"}, {4, "G"}});
    AjouteConfig(base, 0, {{8, "D"}});           // a row without slots in all
    AjouteConfig(base, 12, {{0, "D"}, {12, "G"}}); // an empty group

    // A line that was not computed has no area: no jets, no sound.
    auto d = DiffuseurAFentes();
    d->lignes.First()->Ak_S = 0.0;
    THypotheseCalcul h = HypDeBase(432.0);
    d->CalculeIndicateurs(h, true);
    // Values that cannot come from this calculation, so the zeros checked below must have been
    // written by the slot method itself, while lt1 keeps its -1.
    d->lignes.First()->indicateurs->NR = 12;
    d->lignes.First()->indicateurs->dbA = 17;
    base.CalculePorteeEtLwDiffuseurReglable(d.get(), 1, 1, h);
    EXPECT_EQ(d->lignes.First()->indicateurs->NR, 0.0);
    EXPECT_EQ(d->lignes.First()->indicateurs->dbA, 0.0);
    EXPECT_EQ(d->lignes.First()->indicateurs->lt1, -1.0);

    auto s = DiffuseurAFentes();
    s->CalculeIndicateurs(h, true);
    base.CalculePorteeEtLwDiffuseurReglable(s.get(), 1, 2, h);
    const TBaseTerminalLigneIndicateurs& r = *s->lignes.First()->indicateurs;
    EXPECT_EQ(r.lt1, -1.0) << "no slots: nothing to share, no division by zero";
    EXPECT_TRUE(std::isfinite(r.dbA));
    EXPECT_NEAR(r.dbA, Lw(432, 0.024), 1e-9);

    // An empty group differs from a missing one: it gets area, throw and velocity 0 instead of the
    // reset values, and the other group receives the whole 0.024 m2.
    base.CalculePorteeEtLwDiffuseurReglable(s.get(), 1, 3, h);
    EXPECT_EQ(r.pAk1, 0.0);
    EXPECT_EQ(r.lt1, 0.0);
    EXPECT_EQ(r.vk1, 0.0);
    EXPECT_NEAR(r.pAk2, 0.024, 1e-15);
    EXPECT_NEAR(r.vk2, 5.0, 1e-12);

    // Row and line numbers start at 1, so 0 is rejected just like a number past the end. A null
    // diffuser is simply ignored, without an exception.
    EXPECT_THROW(base.CalculePorteeEtLwDiffuseurReglable(s.get(), 1, 4, h), std::out_of_range);
    EXPECT_THROW(base.CalculePorteeEtLwDiffuseurReglable(s.get(), 1, 0, h), std::out_of_range);
    EXPECT_THROW(base.CalculePorteeEtLwDiffuseurReglable(s.get(), 2, 1, h), std::out_of_range);
    base.CalculePorteeEtLwDiffuseurReglable(nullptr, 1, 1, h);
}

// Unlike the slot method, this one overwrites the line's own Ak, vk, lt and sound with figures for
// one metre. For the linear 3 m case, 900 m3/h become 300 on 0.01 m2, so vk is 8.333 x 1.15 =
// 9.583 m/s and the sound gains 3 for the deflection plus 5 for the length.
TEST(PerformanceFentes, PartialAreaDiffuserIsOneJetPerMetre)
{
    struct Cas {
        const char* nom;
        bool lineaire, combine;
        double longueur, debit, akLigne;
        double q, a, qSon, aSon, ajoutSon, facteurLt;
    };
    const Cas cas[] = {
        {"plain", false, false, 1000, 432, 0.024, 432, 0.024, 432, 0.024, 0, 1.0},
        {"linear 2 m", true, false, 2000, 864, 0.012, 432, 0.012, 432, 0.012, 3, 1.1},
        {"combined 2 m", true, true, 2000, 864, 0.012, 864, 0.024, 432, 0.012, 3, 1.0},
        {"linear 3 m", true, false, 3000, 900, 0.01, 300, 0.01, 300, 0.01, 5, 1.1},
    };
    TBaseTech base;
    for (const Cas& c : cas) {
        auto d = DiffuseurAFentes();
        d->is_flag_lineaire = c.lineaire;
        d->IsCombined = c.combine;
        d->is_deflexion_horizontale_fixe = true;
        d->lignes.First()->Ak_S = c.akLigne;
        d->lignes.First()->Ak_R = c.akLigne;
        // Half the line's area, yet the expected figures all use the full area, so Ak1 must not
        // change the velocity, throw or sound.
        d->lignes.First()->Ak1 = c.akLigne / 2;
        THypotheseCalcul h = HypDeBase(c.debit);
        h.pLongueur_mm = c.longueur;
        h.pDeflexionHFixe = 2;
        d->CalculeIndicateurs(h, true);
        ASSERT_TRUE(d->lignes.First()->indicateurs->calculok) << c.nom;
        base.CalculePorteeEtLwDiffuseurReglableWall(d.get(), 1, h);
        const TBaseTerminalLigneIndicateurs& r = *d->lignes.First()->indicateurs;
        EXPECT_NEAR(r.Ak, c.a, 1e-15) << c.nom;
        EXPECT_NEAR(r.vk, c.q / (c.a * 3600) * 1.15, 1e-12) << c.nom;
        EXPECT_NEAR(r.lt, Lt(c.q, c.a) * c.facteurLt, 1e-12) << c.nom;
        EXPECT_NEAR(r.dbA, Lw(c.qSon, c.aSon) + 3 + c.ajoutSon, 1e-9) << c.nom << " (fixed deflection: + 3 dB)";
        EXPECT_NEAR(r.NR, r.dbA - 5, 1e-9) << c.nom;
    }

    // Without area everything it writes is 0.
    auto d = DiffuseurAFentes();
    d->lignes.First()->Ak_S = 0;
    d->CalculeIndicateurs(HypDeBase(432), true);
    // Leftover results from an earlier calculation must not survive: without area, the throw
    // becomes 0 here, not -1.
    d->lignes.First()->indicateurs->lt = 3;
    d->lignes.First()->indicateurs->dbA = 30;
    base.CalculePorteeEtLwDiffuseurReglableWall(d.get(), 1, HypDeBase(432));
    const TBaseTerminalLigneIndicateurs& r = *d->lignes.First()->indicateurs;
    EXPECT_EQ(r.Ak, 0.0);
    EXPECT_EQ(r.vk, 0.0);
    EXPECT_EQ(r.lt, 0.0);
    EXPECT_EQ(r.NR, 0.0);
    EXPECT_EQ(r.dbA, 0.0);
}
