/*
 * Checks a search for the terminal velocity at which the jets fill between 0.1 % and 3 % of the
 * occupied zone, and the residual velocity it leaves on the room. Each test builds a room with
 * PieceVr and replaces the jet model by SondeEchelon, whose share is a plain function of Vt, so
 * the exact list of probes can be predicted. The options read their time from the same probe
 * object, which makes elapsed time and budget repeatable. Later tests cover refusal, cancellation,
 * re-entry, the mode that stores nothing, the log and the displayed text. Room, catalogue and
 * session are reached partly through globals, which must be put back after use.
 */
#include "airflow/RechercheVr.h"
#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "common/Construit.h"
#include "model/MessagesTraduits.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TUnite.h"
#include "model/u_units.h"

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>
#include "common/TestEnv.h"

namespace {


// A room with one supply terminal whose product has K_Vr 1 and no seasonal factor above 1, so that
// the residual velocity equals the terminal velocity it is asked at.
struct PieceVr
{
    // The two saved globals are declared first because members are initialised in declaration
    // order: the old values are captured before the constructor body overwrites them.
    TSession* ancienneSession = SessionCourante;
    TBaseTech* ancienneBase = BaseTechCourante;
    TBaseTech base;
    TProjet projet{nullptr};
    TLocal* local = nullptr;
    TUnite* unite = nullptr;

    // The same vtLocal goes to the room and to the terminal's hypotheses, so a test can later tell
    // whether the search has altered either one. A debit of 0 builds the case of a supply without
    // flow.
    explicit PieceVr(double vtLocal = 0.2, double debit = 100)
    {
        SessionCourante = nullptr;
        BaseTechCourante = &base;
        auto* d = new TBaseDiffuseur;
        // The family number must match the SetIdFam(1) below, which ties the terminal to this
        // catalogue entry and its K_Vr of 1.
        d->id_fam = 1;
        d->K_Vr = 1.0;
        d->K_VrEte = 0.5;
        d->K_VrHiver = 0.5;
        base.articles.Add(d);
        local = Construit::LocalSeul(projet);
        local->SetVt(vtLocal);
        unite = Construit::Unite(*local);
        unite->SetIdFam(1);
        unite->Hypotheses().psens_air = 1;
        unite->Hypotheses().pDebit = debit;
        unite->Hypotheses().pVT = vtLocal;
    }
    // The body runs before the members are destroyed, so BaseTechCourante has stopped pointing at
    // base by the time base goes away.
    ~PieceVr()
    {
        SessionCourante = ancienneSession;
        BaseTechCourante = ancienneBase;
    }
};

// A model whose share is a known function of Vt, each probe advancing a fake clock.
struct SondeEchelon : ISondeVr
{
    // Has no default: a test must set it before any probe, since calling an empty std::function
    // throws std::bad_function_call.
    std::function<double(double)> ratio;
    std::function<double(double)> secondes = [](double) { return 1.0; };
    double volume = 10.0;
    bool depasse = false;
    // Starts at 1000 rather than 0, so only the difference between two clock readings gives the
    // right elapsed time. Tests hand it to the search through a lambda that captures the probe by
    // reference.
    double temps = 1000.0;
    std::vector<double> vts;
    std::vector<double> restaures;
    // Optional hook run in the middle of a probe, while the outer search is still in progress. The
    // re-entry test uses it to call RechercheVr from inside RechercheVr.
    std::function<void()> pendantSonde;

    double VolumeZone() override { return volume; }
    // Records the velocity and advances the clock before the hook and the answer, so that a cancel
    // callback counting vts and a clock reading temps both see the probe as done once it returns.
    double RatioPourVt(double vt) override
    {
        vts.push_back(vt);
        temps += secondes(vt);
        if (pendantSonde)
            pendantSonde();
        return ratio(vt);
    }
    bool CaDepasse() override { return depasse; }
    // Only records the request. An empty list therefore proves that the search never asked the
    // model to go back to the room's velocity.
    void RestaureVt(double vt) override { restaures.push_back(vt); }
};

// Step function for the share: strictly below vtSeuil it gives dessous, from vtSeuil on dessus.
// Seuil(1.0, 5, 0) gives 5 at 0.996875 and 0 at 1.0. The capture is by value because the lambda
// outlives the parameters.
std::function<double(double)> Seuil(double vtSeuil, double dessous, double dessus)
{
    return [=](double vt) { return vt < vtSeuil ? dessous : dessus; };
}

} // namespace

TEST(RechercheVr, BranchesOfTheSearch)
{
    struct Cas
    {
        const char* nom;
        std::function<double(double)> ratio;
        // Seconds charged for a probe at a given Vt. The rows place the budget between 36 and 41
        // s: with 6 s per probe a seventh counted probe still follows the 36 s already spent,
        // while a single one of 41 s ends the search.
        std::function<double(double)> secondes;
        bool depasse;
        double vtLocal;
        double largeur;
        TIssueRechercheVr issue;
        // After 5, 4 and 3 the search halves an interval: too small a share lowers the upper
        // bound, too large a share raises the lower one. With Seuil(1.0, 5, 0), 1.5 gives 0, so
        // (0.1 + 1.5) / 2 = 0.8 comes next; that gives 5, so (0.8 + 1.5) / 2 = 1.15 follows. At
        // 0.996875 and 1.01875 the bounds are still 0.021875 apart, more than 0.02, hence one last
        // probe at 1.0078125.
        std::vector<double> sondes; // the overshoot probe at 0.5 first
        // Not necessarily a probed velocity. A find at the first halving probe, 1.5, is reported
        // as 1.55, which is (0.1 + 3) / 2, whereas a find at 0.8 is reported as 0.8. A budget
        // spent in the coarse pass reports half the last coarse velocity: 3 gives 1.5 and 5 gives
        // 2.5.
        double vtFinale;            // NaN when none
        double vrStockee;           // NaN: cleared; the initial 0.123: kept
        // When no share falls in the range, meilleureSonde tells that the nearest one was kept.
        // Between 5 and 0 the 0 wins, being 0.1 from the range against 2; between 3.05 and 0 the
        // 3.05 wins, 0.05 against 0.1. With nothing but zeros no probe is kept and the last
        // midpoint, (0.1 + 0.1109375) / 2 = 0.10546875, is returned.
        bool trouve, meilleureSonde, vtPropre;
    };
    const auto seconde = [](double) { return 1.0; };
    const double garde = 0.123;
    // The rows follow the order of the search: overshoot, coarse pass, halving, then the limits of
    // width, time and count. In most rows the room's own Vt is 0.2 or less, too small to win; the
    // last row raises it to 2.9 so that it replaces the 1.55 found as the source of the stored
    // residual velocity.
    const Cas cas[] = {
        {"overshoot at 0.5", Seuil(9, 1, 1), seconde, true, 0.2, 0.02, TIssueRechercheVr::CaDepasse, {0.5}, NaN,
         garde, false, false, false},
        {"coarse stop at 5 is beyond the search", Seuil(9, 5, 5), seconde, false, 0.2, 0.02,
         TIssueRechercheVr::AuDelaDeLaRecherche, {0.5, 5}, 5, NaN, false, false, false},
        {"coarse stop at 4 is beyond the search", Seuil(4.5, 5, 1), seconde, false, 0.2, 0.02,
         TIssueRechercheVr::AuDelaDeLaRecherche, {0.5, 5, 4}, 4, NaN, false, false, false},
        {"coarse stop at 3 is beyond the search", Seuil(3.5, 5, 1), seconde, false, 0.2, 0.02,
         TIssueRechercheVr::AuDelaDeLaRecherche, {0.5, 5, 4, 3}, 3, NaN, false, false, false},
        {"first bisection probe at 1.5 found gives 1.55",
         [](double vt) { return vt < 1.4 ? 5.0 : (vt <= 1.6 ? 1.0 : 0.0); },
         [](double vt) { return vt == 0.5 ? 100.0 : 1.0; }, false, 0.2, 0.02, TIssueRechercheVr::Stockee,
         {0.5, 5, 4, 3, 1.5}, 1.55, 1.55, true, false, false},
        // The range of a found share includes both of its bounds.
        {"exactly 3 % at 1.5 is found", [](double vt) { return vt < 1.4 ? 5.0 : (vt <= 1.6 ? 3.0 : 0.0); }, seconde,
         false, 0.2, 0.02, TIssueRechercheVr::Stockee, {0.5, 5, 4, 3, 1.5}, 1.55, 1.55, true, false, false},
        {"exactly 0.1 % at 1.5 is found", [](double vt) { return vt < 1.4 ? 5.0 : (vt <= 1.6 ? 0.1 : 0.0); },
         seconde, false, 0.2, 0.02, TIssueRechercheVr::Stockee, {0.5, 5, 4, 3, 1.5}, 1.55, 1.55, true, false, false},
        // Only a share above 3 % stops the coarse pass.
        {"exactly 3 % at 5 does not stop the coarse pass",
         [](double vt) { return vt > 4.5 ? 3.0 : (vt < 1.4 ? 5.0 : (vt <= 1.6 ? 1.0 : 0.0)); }, seconde, false, 0.2,
         0.02, TIssueRechercheVr::Stockee, {0.5, 5, 4, 3, 1.5}, 1.55, 1.55, true, false, false},
        {"found at the second bisection probe", [](double vt) { return vt < 0.75 ? 5.0 : (vt <= 0.85 ? 1.0 : 0.0); },
         seconde, false, 0.2, 0.02, TIssueRechercheVr::Stockee, {0.5, 5, 4, 3, 1.5, 0.8}, 0.8, 0.8, true, false,
         false},
        {"narrowed to 0.02, best probe too little", Seuil(1.0, 5, 0), seconde, false, 0.2, 0.02,
         TIssueRechercheVr::Stockee, {0.5, 5, 4, 3, 1.5, 0.8, 1.15, 0.975, 1.0625, 1.01875, 0.996875, 1.0078125},
         1.0078125, 1.0078125, false, true, false},
        {"narrowed to 0.02, best probe too much", Seuil(1.0, 3.05, 0), seconde, false, 0.2, 0.02,
         TIssueRechercheVr::Stockee, {0.5, 5, 4, 3, 1.5, 0.8, 1.15, 0.975, 1.0625, 1.01875, 0.996875, 1.0078125},
         0.996875, 0.996875, false, true, false},
        {"no jets: towards 0.1, last midpoint", Seuil(9, 0, 0), seconde, false, 0.05, 0.02,
         TIssueRechercheVr::Stockee, {0.5, 5, 4, 3, 1.5, 0.8, 0.45, 0.275, 0.1875, 0.14375, 0.121875, 0.1109375},
         0.10546875, 0.10546875, false, false, false},
        {"budget exceeded in the coarse pass", Seuil(9, 1, 1), [](double) { return 15.0; }, false, 0.2, 0.02,
         TIssueRechercheVr::Stockee, {0.5, 5, 4, 3}, 1.5, 1.5, false, false, false},
        {"first coarse probe beyond the budget", Seuil(9, 1, 1), [](double) { return 41.0; }, false, 0.2, 0.02,
         TIssueRechercheVr::Stockee, {0.5, 5}, 2.5, 2.5, false, false, false},
        {"budget exceeded in the bisection", Seuil(1.0, 5, 0), [](double) { return 6.0; }, false, 0.2, 0.02,
         TIssueRechercheVr::Stockee, {0.5, 5, 4, 3, 1.5, 0.8, 1.15, 0.975}, 1.15, 1.15, false, true, false},
        {"20 computations at most", Seuil(1.0, 5, 0), seconde, false, 0.2, 0.0, TIssueRechercheVr::Stockee, {}, NaN,
         NaN, false, true, false},
        {"own Vt larger", [](double vt) { return vt < 1.4 ? 5.0 : (vt <= 1.6 ? 1.0 : 0.0); }, seconde, false, 2.9,
         0.02, TIssueRechercheVr::Stockee, {0.5, 5, 4, 3, 1.5}, 1.55, 2.9, true, false, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Each row runs for both seasons, 1 being summer and 2 winter, with a new room each time
        // so that no value stored by one run can satisfy the next.
        for (int saison : {1, 2}) {
            PieceVr p(c.vtLocal);
            p.local->SetVrEte(garde);
            p.local->SetVrHiver(garde);
            // The flags start at the opposite of what the row expects: true where the search must
            // clear them, false for the overshoot row, where it must set them. A search that left
            // the flag alone would fail either way.
            p.local->SetVrEteIncorrecte(true);
            p.local->SetVrHiverIncorrecte(true);
            if (c.depasse) {
                p.local->SetVrEteIncorrecte(false);
                p.local->SetVrHiverIncorrecte(false);
            }
            SondeEchelon s;
            s.ratio = c.ratio;
            s.secondes = c.secondes;
            s.depasse = c.depasse;
            TOptionsRechercheVr o;
            o.Horloge = [&s] { return s.temps; };
            // A width of 0.0 can't be reached by halving within the allowed probes, which is how
            // the row on 20 computations gets to the count limit instead of the width limit.
            o.Largeur = c.largeur;
            const TResultatRechercheVr r = RechercheVr(s, *p.local, saison, o);
            EXPECT_EQ(r.Issue, c.issue);
            EXPECT_EQ(r.Saison, saison);
            // An empty list means that only the number of probes is checked. The ASSERT on the
            // sizes must come before the loop, which indexes both vectors with the same i.
            if (!c.sondes.empty()) {
                ASSERT_EQ(s.vts.size(), c.sondes.size());
                for (size_t i = 0; i < s.vts.size(); ++i)
                    EXPECT_NEAR(s.vts[i], c.sondes[i], 1e-12) << i;
            } else {
                // The overshoot probe and twenty counted computations.
                EXPECT_EQ(s.vts.size(), 21u);
                // The journal holds one entry fewer than the probes made, because the overshoot
                // probe at 0.5 is not logged.
                EXPECT_EQ(r.Journal.size(), 20u);
            }
            // NaN marks a row without an expected velocity. It has to be tested with isnan, as a
            // comparison with NaN is false even against itself.
            if (!std::isnan(c.vtFinale)) {
                EXPECT_NEAR(r.Vt, c.vtFinale, 1e-12);
            }
            EXPECT_EQ(r.Trouve, c.trouve);
            EXPECT_EQ(r.MeilleureSonde, c.meilleureSonde);
            EXPECT_EQ(r.VtPropreRetenu, c.vtPropre);
            const double vr = saison == 1 ? p.local->VrEte() : p.local->VrHiver();
            const double autre = saison == 1 ? p.local->VrHiver() : p.local->VrEte();
            const bool incorrecte = saison == 1 ? p.local->VrEteIncorrecte() : p.local->VrHiverIncorrecte();
            EXPECT_EQ(autre, garde) << "the other season is left alone";
            if (c.issue == TIssueRechercheVr::Stockee) {
                // For a stored result, NaN in the table means that the value isn't written out:
                // the stored velocity must then equal the Vt returned, which holds because K_Vr is
                // 1.
                if (!std::isnan(c.vrStockee))
                    EXPECT_NEAR(vr, c.vrStockee, 1e-12);
                else
                    EXPECT_NEAR(vr, r.Vt, 1e-12);
                EXPECT_EQ(vr, r.Vr);
                EXPECT_FALSE(incorrecte);
            } else if (c.issue == TIssueRechercheVr::AuDelaDeLaRecherche) {
                // Beyond the search range the old residual velocity is replaced by NaN rather than
                // kept, and the incorrect flag is cleared. An overshoot does the reverse: it keeps
                // the old value and raises the flag.
                EXPECT_TRUE(std::isnan(vr));
                EXPECT_TRUE(std::isnan(r.Vr));
                EXPECT_FALSE(incorrecte);
            } else {
                EXPECT_EQ(vr, garde);
                EXPECT_TRUE(incorrecte);
            }
            // Stored or beyond, the model goes back to the room's own velocity; the room keeps it.
            if (c.issue == TIssueRechercheVr::CaDepasse)
                EXPECT_TRUE(s.restaures.empty());
            else
                EXPECT_EQ(s.restaures, std::vector<double>{c.vtLocal});
            EXPECT_DOUBLE_EQ(p.local->Vt_Native(), c.vtLocal);
            EXPECT_DOUBLE_EQ(p.unite->Hypotheses().pVT, c.vtLocal);
        }
    }
}

// Separates the overshoot probe from the counted ones by its cost: 1000 s at 0.5 would exhaust the
// budget at once if it were charged, and the search would not reach 1.5.
TEST(RechercheVr, OnlyCountedProbesUseTheBudgetAndAdvanceTheBar)
{
    PieceVr p;
    SondeEchelon s;
    s.ratio = [](double vt) { return vt < 1.4 ? 5.0 : (vt <= 1.6 ? 1.0 : 0.0); };
    s.secondes = [](double vt) { return vt == 0.5 ? 1000.0 : 2.5; };
    std::vector<int> barre;
    TOptionsRechercheVr o;
    o.Horloge = [&s] { return s.temps; };
    o.Progression = [&barre](int v) { barre.push_back(v); };
    const TResultatRechercheVr r = RechercheVr(s, *p.local, 1, o);
    EXPECT_EQ(r.Issue, TIssueRechercheVr::Stockee);
    EXPECT_DOUBLE_EQ(r.TempsTotal, 4 * 2.5);
    // The bar moves in steps of 5 and stands at 25 when the search ends after four logged probes.
    // The 1000 s probe leaves no trace in TempsTotal either, which is 4 × 2.5 = 10 s.
    EXPECT_EQ(barre, (std::vector<int>{5, 10, 15, 20, 25}));
    ASSERT_EQ(r.Journal.size(), 4u);
    // Journal positions count from 0 but numero counts from 1. Index 2 is the probe at 3, the last
    // of the coarse pass; index 3 is the probe at 1.5, the first of the halving, with numero 4.
    EXPECT_TRUE(r.Journal[2].grossiere);
    EXPECT_FALSE(r.Journal[3].grossiere);
    EXPECT_EQ(r.Journal[3].numero, 4);
    EXPECT_DOUBLE_EQ(r.Journal[3].Vt, 1.5);
    EXPECT_DOUBLE_EQ(r.Journal[3].RatioPourCent, 1.0);
}

// A search that is refused or cancelled must leave the room's velocity and flag exactly as they
// were, and it doesn't ask the model to restore its velocity either.
TEST(RechercheVr, RefusedOrCancelledSearchesChangeNothing)
{
    struct Cas
    {
        const char* nom;
        double volume;
        double debit;
        int annuleApres; // computations before the cancel answer turns true; -1 never
        TIssueRechercheVr issue;
        size_t sondes;
    };
    // NaN has a row of its own because it is neither positive nor negative: a check written as
    // volume <= 0 would let it through. In the cancel rows the number of probes equals
    // annuleApres, so the answer has to be asked before each new probe.
    const Cas cas[] = {
        {"zone without volume", 0.0, 100, -1, TIssueRechercheVr::ZoneSansVolume, 0},
        {"zone of negative volume", -3.0, 100, -1, TIssueRechercheVr::ZoneSansVolume, 0},
        {"zone volume not a number", NaN, 100, -1, TIssueRechercheVr::ZoneSansVolume, 0},
        {"supply without flow", 10.0, 0, -1, TIssueRechercheVr::SansDebitSoufflage, 0},
        {"cancelled before the first probe", 10.0, 100, 0, TIssueRechercheVr::Annulee, 0},
        {"cancelled after the overshoot probe", 10.0, 100, 1, TIssueRechercheVr::Annulee, 1},
        {"cancelled in the coarse pass", 10.0, 100, 3, TIssueRechercheVr::Annulee, 3},
        {"cancelled in the bisection", 10.0, 100, 6, TIssueRechercheVr::Annulee, 6},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        PieceVr p(0.2, c.debit);
        p.local->SetVrEte(0.42);
        p.local->SetVrEteIncorrecte(true);
        SondeEchelon s;
        s.volume = c.volume;
        // No probe lands in the range with this step, so the search would go on well past six
        // probes by itself. That leaves the cancel at 6, after 0.5, 5, 4, 3, 1.5 and 0.8, as the
        // only thing that can end it there.
        s.ratio = Seuil(1.0, 5, 0);
        TOptionsRechercheVr o;
        o.Horloge = [&s] { return s.temps; };
        // Turns true as soon as the recorded probes reach annuleApres: 0 cancels before the first
        // one. The test for >= 0 comes first so that -1 means never instead of always.
        o.Annulation = [&] { return c.annuleApres >= 0 && static_cast<int>(s.vts.size()) >= c.annuleApres; };
        const TResultatRechercheVr r = RechercheVr(s, *p.local, 1, o);
        EXPECT_EQ(r.Issue, c.issue);
        EXPECT_EQ(s.vts.size(), c.sondes);
        EXPECT_TRUE(s.restaures.empty());
        EXPECT_EQ(p.local->VrEte(), 0.42);
        EXPECT_TRUE(p.local->VrEteIncorrecte());
        EXPECT_DOUBLE_EQ(p.local->Vt_Native(), 0.2);
        EXPECT_DOUBLE_EQ(p.unite->Hypotheses().pVT, 0.2);
    }
}

TEST(RechercheVr, CannotBeStartedAgainWhileItRuns)
{
    PieceVr p;
    SondeEchelon s;
    s.ratio = [](double vt) { return vt < 1.4 ? 5.0 : (vt <= 1.6 ? 1.0 : 0.0); };
    std::vector<TIssueRechercheVr> interieures;
    SondeEchelon autre;
    autre.ratio = s.ratio;
    // Starts a second search on the same room at every probe of the first. It uses its own probe
    // object, without a hook, so the nesting stops at one level and any work it did would show in
    // autre.vts.
    s.pendantSonde = [&] { interieures.push_back(RechercheVr(autre, *p.local, 2).Issue); };
    TOptionsRechercheVr o;
    o.Horloge = [&s] { return s.temps; };
    EXPECT_EQ(RechercheVr(s, *p.local, 1, o).Issue, TIssueRechercheVr::Stockee);
    // Without this check the loop below would pass on an empty list, that is, if the hook had
    // never run.
    ASSERT_FALSE(interieures.empty());
    for (TIssueRechercheVr i : interieures)
        EXPECT_EQ(i, TIssueRechercheVr::DejaEnCours);
    EXPECT_TRUE(autre.vts.empty());
    // Once ended, a new search runs.
    s.pendantSonde = nullptr;
    // Succeeds only if the first search released its running state when it ended; the refusals met
    // in between must not have left it locked.
    EXPECT_EQ(RechercheVr(s, *p.local, 2, o).Issue, TIssueRechercheVr::Stockee);
}

TEST(RechercheVr, TheLoggedSearchStoresNothing)
{
    struct Cas
    {
        const char* nom;
        std::function<double(double)> ratio;
        bool depasse; // what the overshoot probe would say
        TIssueRechercheVr issue;
        std::vector<double> sondes;
        double vr; // NaN: none
        QString derniereLigne;
    };
    // Puts the share in the range between 1.4 and 1.6 only, so the probes 5, 4 and 3 are too low
    // and 1.5 is the find, reported as 1.55.
    const auto trouveA155 = [](double vt) { return vt < 1.4 ? 5.0 : (vt <= 1.6 ? 1.0 : 0.0); };
    const Cas cas[] = {
        // The room's own Vt (2.9) would give more, but the log reads the residual velocity at the Vt found.
        {"found: the residual velocity at the Vt found", trouveA155, false, TIssueRechercheVr::NonStockee,
         {5, 4, 3, 1.5}, 1.55, "VR = 1,55 pour vt = 1,55 EllapseTime : 4 s"},
        {"no overshoot probe", trouveA155, true, TIssueRechercheVr::NonStockee, {5, 4, 3, 1.5}, 1.55,
         "VR = 1,55 pour vt = 1,55 EllapseTime : 4 s"},
        {"coarse stop: beyond, no residual velocity", Seuil(9, 5, 5), false, TIssueRechercheVr::AuDelaDeLaRecherche,
         {5}, NaN, "iteration (1)   vt = 5 m/s    ratio d'occupation = 5 %"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // With 2.9 a storing search would keep the room's own velocity. Getting 1.55 here shows
        // that this mode ignores it.
        PieceVr p(2.9);
        p.local->SetVrEte(0.42);
        p.local->SetVrEteIncorrecte(true);
        SondeEchelon s;
        s.ratio = c.ratio;
        s.depasse = c.depasse;
        TOptionsRechercheVr o;
        o.Horloge = [&s] { return s.temps; };
        o.SansStockage = true;
        const TResultatRechercheVr r = RechercheVr(s, *p.local, 1, o);
        EXPECT_EQ(r.Issue, c.issue);
        // Exact comparison is possible because 5, 4, 3 and 1.5 have exact binary values. The list
        // starts at 5: the probe at 0.5 is left out in this mode, so the row with depasse true
        // gives the same result as the one without.
        EXPECT_EQ(s.vts, c.sondes);
        if (std::isnan(c.vr))
            EXPECT_TRUE(std::isnan(r.Vr));
        else
            EXPECT_NEAR(r.Vr, c.vr, 1e-12);
        EXPECT_FALSE(r.VtPropreRetenu);
        // The closing VR line exists only when there is a residual velocity; otherwise the last
        // line is that of the last probe. The 4 s are four probes at one second each, and numbers
        // use a decimal comma.
        EXPECT_EQ(JournalRechercheVr(r).last(), c.derniereLigne);
        // Nothing reaches the room, and the model keeps the last velocity it computed.
        EXPECT_EQ(p.local->VrEte(), 0.42);
        EXPECT_TRUE(p.local->VrEteIncorrecte());
        EXPECT_DOUBLE_EQ(p.local->Vt_Native(), 2.9);
        EXPECT_TRUE(s.restaures.empty());
    }
}

TEST(RechercheVr, TheLogOfAStoredSearchGivesTheResidualVelocityAtTheVtFound)
{
    // The room's own Vt gives the larger, stored residual velocity; the log's line names the Vt found.
    PieceVr p(2.9);
    SondeEchelon s;
    s.ratio = [](double vt) { return vt < 1.4 ? 5.0 : (vt <= 1.6 ? 1.0 : 0.0); };
    TOptionsRechercheVr o;
    o.Horloge = [&s] { return s.temps; };
    const TResultatRechercheVr r = RechercheVr(s, *p.local, 1, o);
    ASSERT_EQ(r.Issue, TIssueRechercheVr::Stockee);
    // The result has to carry both values: Vr is the stored 2.9, while the log line needs the 1.55
    // that belongs to the Vt found.
    EXPECT_DOUBLE_EQ(r.Vr, 2.9);
    EXPECT_EQ(JournalRechercheVr(r).last(), "VR = 1,55 pour vt = 1,55 EllapseTime : 4 s");
}

TEST(RechercheVr, ResultTextPerOutcomeInTheDisplayUnit)
{
    using namespace MessagesTraduits;
    // Copies of the global texts, put back by index at the end of the test: the order here and the
    // indices there must change together. The test uses EXPECT only, since a failing ASSERT would
    // return early and leave the altered texts to later tests.
    const QString anciens[] = {lb_ete, lb_hiver, lb_infovr, lb_inferieureOuEgale, lb_caDepasse, lb_VrHorsRecherche,
                               lb_VrSansDebitSoufflage, lb_ZoneConfortSansVolume, lb_resultatvr};
    lb_resultatvr = "%s : %s %s %.2f %s";
    lb_ete = "Ete";
    lb_hiver = "Hiver";
    lb_infovr = "Vr";
    lb_inferieureOuEgale = "<=";
    lb_caDepasse = "depasse";
    lb_VrHorsRecherche = "au-dela";
    lb_VrSansDebitSoufflage = "sans debit";
    lb_ZoneConfortSansVolume = "sans volume";
    TSession* ancienne = SessionCourante;
    TSession session;
    // The display unit reaches TexteResultatVr through this global. It is set back before the
    // local session goes out of scope, so it doesn't keep pointing at a destroyed object.
    SessionCourante = &session;
    struct Cas
    {
        TIssueRechercheVr issue;
        int saison;
        int uniteVitesse;
        QString attendu;
    };
    // 0.25 m/s is 0.8202 ft/s.
    const Cas cas[] = {
        {TIssueRechercheVr::Stockee, 1, 1, "Ete : Vr <= 0,25 m/s"},
        {TIssueRechercheVr::Stockee, 2, 1, "Hiver : Vr <= 0,25 m/s"},
        {TIssueRechercheVr::Stockee, 1, 2, "Ete : Vr <= 0,82 " + LibelleVitesse(2)},
        {TIssueRechercheVr::CaDepasse, 1, 1, "depasse"},
        {TIssueRechercheVr::AuDelaDeLaRecherche, 1, 1, "au-dela"},
        {TIssueRechercheVr::SansDebitSoufflage, 1, 1, "sans debit"},
        {TIssueRechercheVr::ZoneSansVolume, 1, 1, "sans volume"},
        {TIssueRechercheVr::Annulee, 1, 1, ""},
        {TIssueRechercheVr::DejaEnCours, 1, 1, ""},
    };
    for (const Cas& c : cas) {
        session.SetUniteVitesse(c.uniteVitesse);
        TResultatRechercheVr r;
        r.Issue = c.issue;
        r.Saison = c.saison;
        r.Vr = 0.25;
        EXPECT_EQ(TexteResultatVr(r), c.attendu);
    }
    // The pattern is the language's: English has no space before its colon.
    lb_resultatvr = "%s: %s %s %.2f %s";
    lb_ete = "Summer";
    session.SetUniteVitesse(1);
    TResultatRechercheVr r;
    r.Issue = TIssueRechercheVr::Stockee;
    r.Saison = 1;
    r.Vr = 0.25;
    EXPECT_EQ(TexteResultatVr(r), "Summer: Vr <= 0,25 m/s");
    lb_resultatvr = anciens[8];
    SessionCourante = ancienne;
    lb_ete = anciens[0];
    lb_hiver = anciens[1];
    lb_infovr = anciens[2];
    lb_inferieureOuEgale = anciens[3];
    lb_caDepasse = anciens[4];
    lb_VrHorsRecherche = anciens[5];
    lb_VrSansDebitSoufflage = anciens[6];
    lb_ZoneConfortSansVolume = anciens[7];
}
