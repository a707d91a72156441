// Jets against walls, ceiling, floor, zones and each other, in small rooms; the reshaping of cores
// and the repeatability of a computation.

#include "JetFixture.h"

#include "catalogue/ComputationGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace {

double MaxX(const TGraphiqueJet& j)
{
    double m = -1e300;
    for (const TGraphiqueAme* a : j.ames) {
        m = std::max(m, a->centre.X);
        for (size_t p = 1; p < a->cercleRotated.size(); ++p)
            m = std::max(m, a->cercleRotated[p].Coord.X);
    }
    return m;
}

// A horizontal jet longer than the room folds down along the wall it meets and stays in front of
// it; a zone in its way does the same at the zone's face.
TEST(Collisions, HorizontalJetFoldsAlongAWallOrAZone)
{
    for (bool zone : {false, true}) {
        Salle s(8, 6, 3, 22, 22);
        s.Place({-4, 0, 0.5}, {1, 0, 0});
        if (zone)
            s.g.local->AjouteInterdit({1.5, 0, 0}, 1, 2, 3);
        s.g.CalculeJetsDairs(1);
        const TGraphiqueJet& j = s.Jet();
        EXPECT_TRUE(j.isDevoyed);
        const double face = zone ? 1.0 : 4.0;
        EXPECT_LE(MaxX(j), face + 1e-12) << zone;
        EXPECT_NE(j.NbAmes(), 25);
        // The end of the core stands below the start, near the face.
        EXPECT_LT(j.ames.Last()->centre.Z, 0.5 - 0.5);
        EXPECT_GT(j.ames.Last()->centre.X, face - 0.6);
        // The first sections are those of the straight jet.
        EXPECT_NEAR(j.Ame(2).centre.Z, 0.5, 1e-12);
    }
}

// A vertical jet ends on the ceiling, the floor or the top of a zone and spreads into a sheet.
TEST(Collisions, VerticalJetEndsOnAFaceAndSpreads)
{
    struct Cas
    {
        const char* nom;
        TMyPoint3D centre;
        TNormale3D n;
        bool zone;
        double zFin;
    };
    for (const Cas& c : {Cas{"ceiling", {0, 0, -1.5}, {0, 0, 1}, false, 1.495},
                         Cas{"floor", {0, 0, 1.5}, {0, 0, -1}, false, -1.495},
                         Cas{"zone top", {0, 0, 1.5}, {0, 0, -1}, true, 0.005}}) {
        Salle s(8, 6, 3, 22, 22);
        s.source->defaut.vk = 1.5;
        s.Place(c.centre, c.n, 1, 600, 600);
        if (c.zone)
            s.g.local->AjouteInterdit({0, 0, -0.75}, 2, 2, 1.5);
        s.g.CalculeJetsDairs(1);
        const TGraphiqueJet& j = s.Jet();
        // Ten sections inserted at least once between the last kept sections and the face.
        ASSERT_GE(j.NbAmes(), 14) << c.nom;
        EXPECT_NEAR(j.ames.Last()->centre.Z, c.zFin, 1e-12) << c.nom;
        EXPECT_GT(j.ames.Last()->RayonX, 3 * j.Ame(1).RayonX) << c.nom;
        EXPECT_FALSE(j.isDevoyed);
    }
}

// The sheet by hand: the cut core of 6 sections, then the sheet from the third section from the
// end (within twice the spread of the cut section from the last), ten sections inserted per pair
// and the widening g(x) times the throw the cut core no longer carries.
TEST(Collisions, SheetWorkedByHand)
{
    Salle s(8, 6, 3);
    s.Place({0, 0, -1.5}, {0, 0, 1});
    TGraphiqueJet& j = s.Jet();
    j.LtMax = 10;
    for (double z : {0.0, 0.5, 1.0, 1.5, 1.9, 2.0}) {
        auto a = std::make_unique<TGraphiqueAme>();
        a->centre = {0, 0, z};
        a->RayonX = a->RayonY = 0.5;
        a->LL = 0.3;
        j.ames.Add(std::move(a));
    }
    j.LameSecraseAuSolOuAuPlafond(5);
    ASSERT_EQ(j.NbAmes(), 26);
    EXPECT_EQ(j.Ame(4).centre.Z, 1.5);
    EXPECT_NEAR(j.Ame(5).centre.Z, 1.5 + 0.4 / 11, 1e-12);
    EXPECT_EQ(j.Ame(15).centre.Z, 1.9);
    const double rem = 8;
    EXPECT_NEAR(j.Ame(3).RayonX, 0.5, 1e-15);
    EXPECT_NEAR(j.Ame(4).RayonX, 0.5 - 0.002706 * rem, 1e-12);
    EXPECT_NEAR(j.Ame(26).RayonX, 0.5 + (-0.002706 + 0.431425 - 1.843374 + 2.517683) * rem, 1e-12);
    EXPECT_NEAR(j.Ame(26).RayonY, j.Ame(26).RayonX, 1e-15);

    // A core already as long as its throw is left alone.
    j.LtMax = 1;
    j.LameSecraseAuSolOuAuPlafond(5);
    EXPECT_EQ(j.NbAmes(), 26);
}

// Smoothing keeps the sections before the fifth of the core ahead of the collision and replaces
// the rest by three sections per control point plus one.
TEST(Collisions, SmoothingCounts)
{
    struct Cas
    {
        int n, collision, gardees, total;
    };
    for (const Cas& c : {Cas{25, 10, 4, 4 + 61}, Cas{25, 3, 1, 1 + 70}, Cas{5, 3, 5, 5}}) {
        Salle s(30, 10, 3, 22, 22);
        s.Place({-15, 0, 0.5}, {1, 0, 0});
        TGraphiqueJet& j = s.Jet();
        for (int k = 1; k <= c.n; ++k) {
            auto a = std::make_unique<TGraphiqueAme>();
            a->centre = {-14.0 + k, 0, 0.5 - 0.01 * k * k};
            a->RayonH = 0.1 * k;
            j.ames.Add(std::move(a));
        }
        const TMyPoint3D avant = j.Ame(std::min(c.n, 24)).centre;
        j.LisseLame(c.collision);
        ASSERT_EQ(j.NbAmes(), c.total) << c.n << " " << c.collision;
        for (int k = 1; k <= c.gardees && c.total != c.n; ++k)
            EXPECT_EQ(j.Ame(k).centre.X, -14.0 + k);
        if (c.total != c.n) {
            // The last new section stands where section n - 1 stood.
            EXPECT_NEAR(j.ames.Last()->centre.X, avant.X, 1e-12);
            EXPECT_NEAR(j.ames.Last()->centre.Z, avant.Z, 1e-12);
            // Half-widths run from the first replaced section's towards the last's along the curve,
            // which is shorter than the broken line it smooths.
            EXPECT_GT(j.ames.Last()->RayonH, j.Ame(c.gardees + 1).RayonH);
            EXPECT_LE(j.ames.Last()->RayonH, 0.1 * c.n);
        }
    }
}

// With 25 sections and 30 %, a horizontal jet leaving the room at section 17 overshoots; one
// leaving at section 18 does not.
TEST(Collisions, OvershootThroughTheCeiling)
{
    for (auto [sortie, depasse] : {std::pair{17, true}, {18, false}}) {
        Salle s(30, 10, 3);
        s.Place({-15, 0, 0.5}, {1, 0, 0});
        TGraphiqueJet& j = s.Jet();
        for (int k = 1; k <= 25; ++k) {
            auto a = std::make_unique<TGraphiqueAme>();
            a->centre = {-14.0 + k * 0.5, 0, k >= sortie ? 2.0 : 0.0};
            a->cercle.assign(61, TGraphiquePoint{a->centre, 0, 0});
            a->cercleRotated = a->cercle;
            j.ames.Add(std::move(a));
        }
        j.GereCollisionSolPlafond();
        EXPECT_EQ(j.CaDepasseDeBeaucoupDansLeSolOuDansLePlafond, depasse) << sortie;
        EXPECT_EQ(j.NbAmes(), 25);
        EXPECT_EQ(j.ames.Last()->centre.Z, 1.5);
    }
}

// Two zones in front of a jet towards -X: the one with the greater Xmax is met first and the list
// comes out in that order; a zone 0.15 m thin is not met.
TEST(Collisions, ZoneMetFirstAndThinZones)
{
    Salle s(20, 6, 3, 22, 22);
    s.Place({10, 0, 0}, {-1, 0, 0});
    TGraphiqueInterdit* loin = s.g.local->AjouteInterdit({-4, 0, 0}, 1, 2, 2);
    TGraphiqueInterdit* mince = s.g.local->AjouteInterdit({6, 0, 0}, 1, 2, 0.15);
    TGraphiqueInterdit* pres = s.g.local->AjouteInterdit({3, 0, 0}, 1, 2, 2);
    TGraphiqueJet& j = s.Jet();
    j.CalculeAme();
    TListeInterdits zones = s.g.local->InterditsOrdonnes;
    int i = -1;
    TGraphiqueInterdit* met = nullptr;
    ASSERT_TRUE(j.GereCollisionsAvecInterditsSelonAxeX(zones, i, met));
    EXPECT_EQ(met, pres);
    EXPECT_EQ(zones, (TListeInterdits{mince, pres, loin}));
    EXPECT_GT(i, 1);
    EXPECT_TRUE(j.isDevoyed);
    // Sections from the hit on stand on the vertical through section i.
    for (int k = i + 1; k <= j.NbAmes(); ++k) {
        EXPECT_EQ(j.Ame(k).centre.X, j.Ame(i).centre.X);
        EXPECT_LT(j.Ame(k).centre.Z, j.Ame(i).centre.Z);
    }
    // The other tests do not act on a jet along X.
    EXPECT_FALSE(j.GereCollisionsAvecInterditsSelonAxeY(zones, i, met));
    EXPECT_FALSE(j.GereCollisionsAvecInterditsSelonAxeZ(zones, i, met));
}

// Two wall grilles blowing at each other cross; the jets of two parallel grilles are never tested.
TEST(Collisions, TwoPlainJets)
{
    {
        Salle s(10, 6, 3, 22, 22);
        s.Place({-5, 0, 0.5}, {1, 0, 0});
        s.Place({5, 0.1, 0.5}, {-1, 0, 0});
        TGraphiqueJet& a = s.Jet(0);
        TGraphiqueJet& b = s.Jet(1);
        a.CalculeAme();
        b.CalculeAme();
        int ia = -1;
        int ib = -1;
        ASSERT_TRUE(s.g.local->DetecteCollision(a, b, ia, ib));
        // Equal velocities where they meet: the nearest pair of sections, both give way there.
        EXPECT_GT(ia, 1);
        EXPECT_GT(ib, 1);
        EXPECT_NEAR(a.Ame(ia).centre.X, b.Ame(ib).centre.X, 1.0);
        s.g.CalculeJetsDairs(1);
        EXPECT_EQ(s.g.local->Statistiques.pairesEnCollision, 1);
        EXPECT_TRUE(s.Jet(0).isDevoyed);
        EXPECT_TRUE(s.Jet(1).isDevoyed);
        EXPECT_LT(MaxX(s.Jet(0)), 2.0);
    }
    {
        Salle s(10, 6, 3, 22, 22);
        s.Place({-5, 0, 0.5}, {1, 0, 0});
        s.Place({-5, 0.2, 0.5}, {1, 0, 0});
        s.g.CalculeJetsDairs(1);
        EXPECT_EQ(s.g.local->Statistiques.pairesTestees, 0);
    }
}

// The slower jet gives way when no pair of sections has velocities within 0.3 m/s.
TEST(Collisions, SlowerJetGivesWay)
{
    Salle s(10, 6, 3, 22, 22);
    s.source->parFamille[2] = s.source->defaut;
    s.source->parFamille[2].vk = 9;
    s.Place({-5, 0, 0.5}, {1, 0, 0});
    TGraphiqueUnite* rapide = s.Place({0, -3, 0.5}, {0, 1, 0}, 1, 400, 200, 2);
    rapide->hypotheses.pVT = 6;
    rapide->Jets.Items(0)->vtJet = 6;
    TGraphiqueJet& a = s.Jet(0);
    TGraphiqueJet& b = s.Jet(1);
    a.CalculeAme();
    b.CalculeAme();
    int ia = -1;
    int ib = -1;
    ASSERT_TRUE(s.g.local->DetecteCollision(a, b, ia, ib));
    EXPECT_GT(ia, 0);
    EXPECT_EQ(ib, -1);
    EXPECT_TRUE(a.Ame(ia).isCollision);
}

// A plain jet is found crossing a bowl only with the plain jet first.
TEST(Collisions, PlainJetAndBowl)
{
    Salle s(10, 10, 3, 22, 22);
    s.source->parFamille[2] = s.source->defaut;
    s.source->parFamille[2].ltAvecEffet = 3;
    s.Place({-5, 0, 1.0}, {1, 0, 0});
    s.Place({0, 0, 1.5}, {0, 0, -1}, 3, 600, 600, 2);
    TGraphiqueJet& plain = s.Jet(0);
    TGraphiqueJet& bol = s.Jet(1);
    plain.CalculeAme();
    bol.CalculeAme();
    int i1 = -1;
    int i2 = -1;
    EXPECT_FALSE(s.g.local->DetecteCollision(bol, plain, i1, i2));
    EXPECT_TRUE(s.g.local->DetecteCollision(plain, bol, i1, i2));
    s.g.CalculeJetsDairs(1);
    EXPECT_GE(s.g.local->Statistiques.pairesEnCollision, 1);
    EXPECT_TRUE(s.Jet(0).isDevoyed || s.Jet(1).isDevoyed);
}

// Two overlapping bowls record one overlap each, none is bent in the first pass, and each turns
// towards the other in the second; records never pile up over computations.
TEST(Collisions, TwoBowls)
{
    Salle s(12, 8, 3, 22, 22);
    s.source->defaut.ltAvecEffet = 3;
    s.Place({-1.5, 0, 1.5}, {0, 0, -1}, 3, 600, 600);
    s.Place({1.5, 0, 1.5}, {0, 0, -1}, 3, 600, 600);
    TGraphiqueJet& a = s.Jet(0);
    TGraphiqueJet& b = s.Jet(1);
    a.CalculeAme();
    b.CalculeAme();
    int ia = -1;
    int ib = -1;
    EXPECT_FALSE(s.g.local->DetecteCollision(a, b, ia, ib));
    ASSERT_EQ(a.collisions.Count(), 1);
    ASSERT_EQ(b.collisions.Count(), 1);
    EXPECT_EQ(a.collisions.Items(0)->TagJetAutre, b.Tag);
    for (int n = 0; n < 3; ++n) {
        s.g.CalculeJetsDairs(1);
        EXPECT_EQ(a.collisions.Count(), 1);
        EXPECT_EQ(b.collisions.Count(), 1);
        EXPECT_TRUE(a.isDevoyed);
        EXPECT_TRUE(b.isDevoyed);
    }
}

// A bowl against a zone's nearest face: cut by the face as a whole plane.
TEST(Collisions, BowlCutByTheNearestFaceOfAZone)
{
    Salle s(12, 12, 3, 22, 22);
    s.source->defaut.ltAvecEffet = 3;
    s.Place({0, 0, 1.5}, {0, 0, -1}, 3, 600, 600);
    TGraphiqueInterdit* z = s.g.local->AjouteInterdit({2.5, 0, 0}, 1, 4, 3);
    s.g.CalculeJetsDairs(1);
    const TGraphiqueJet& j = s.Jet();
    EXPECT_EQ(z->LC_surfaceCollision, 3);
    EXPECT_TRUE(j.isDevoyed);
    for (const TGraphiqueAme* a : j.ames)
        for (size_t p = 1; p < a->BolSuperieur.size(); ++p)
            EXPECT_LE(a->BolSuperieur[p].Coord.X, 2.0);
}

// A room with all kinds of jets, computed repeatedly and after a halo animation step.
struct Snapshot
{
    std::vector<double> v;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Releve(const TGraphique& g)
{
    Snapshot s;
    for (const TGraphiqueUnite* u : g.local->Unites)
        for (const TGraphiqueJet* j : u->Jets) {
            s.v.push_back(j->NbAmes());
            s.v.push_back(j->isDevoyed);
            for (const TGraphiqueAme* a : j->ames) {
                for (const TTabPoints* t : {&a->cercleRotated, &a->BolSuperieur, &a->BolInferieur})
                    for (const TGraphiquePoint& p : *t) {
                        s.v.push_back(p.Coord.X);
                        s.v.push_back(p.Coord.Y);
                        s.v.push_back(p.Coord.Z);
                        s.v.push_back(p.TempDeg);
                    }
            }
            for (const TGraphiquePoint& p : j->Nuage->Halo) {
                s.v.push_back(p.Coord.X);
                s.v.push_back(p.Coord.Z);
            }
        }
    return s;
}

void SalleComplete(Salle& s)
{
    s.source->parFamille[2] = s.source->defaut;
    s.source->parFamille[2].ltAvecEffet = 2.5;
    s.source->parFamille[2].ltSansEffet = 2;
    s.Place({-3, -2, 1.5}, {0, 0, -1}, 2, 600, 600);
    s.Place({3, -2, 1.5}, {0, 0, -1}, 2, 600, 600);
    s.Place({0, 2, 1.5}, {0, 0, -1}, 3, 600, 600, 2);
    s.Place({2, 2.5, 1.5}, {0, 0, -1}, 3, 600, 600, 2);
    s.Place({-2, 2, 1.5}, {0, 0, -1}, 4, 0, 0, 2, 500);
    s.Place({-6, 0, 0.8}, {1, 0, 0});
    s.Place({0, -4, 0}, {0, 1, 0});
    s.g.local->AjouteInterdit({1, 0, -0.5}, 1.5, 1.5, 2);
    s.g.local->AjouteInterdit({-4, 1, -1}, 1, 1, 1);
    s.g.local->AjouteInterdit({4, 3, 0}, 1, 1, 3);
}

TEST(Collisions, ARoomComputedTwiceOrAfterAnAnimationStepGivesTheSameJets)
{
    Salle s(12, 8, 3, 26, 16);
    SalleComplete(s);
    s.g.CalculeJetsDairs(1);
    const Snapshot premier = Releve(s.g);
    ASSERT_GT(premier.v.size(), 1000u);
    s.g.CalculeJetsDairs(2);
    EXPECT_FALSE(Releve(s.g) == premier);
    s.g.CalculeJetsDairs(1);
    EXPECT_TRUE(Releve(s.g) == premier);
    for (int pas = 1; pas <= 5; ++pas)
        s.g.TourneHalo(4, 0, pas);
    EXPECT_FALSE(Releve(s.g) == premier);
    s.g.CalculeJetsDairs(1);
    EXPECT_TRUE(Releve(s.g) == premier);

    // The same room built afresh gives the same bits too.
    Salle t(12, 8, 3, 26, 16);
    SalleComplete(t);
    t.g.CalculeJetsDairs(1);
    EXPECT_TRUE(Releve(t.g) == premier);
}

// The model computed on a worker is out of reach of its owner meanwhile, and comes back whole.
TEST(Collisions, ModelTakenOutForAWorkerAndGivenBack)
{
    Salle s(12, 8, 3, 26, 16);
    SalleComplete(s);
    const auto generation = s.g.Generation();
    std::unique_ptr<TGraphique> enCalcul = s.g.Extrait();
    EXPECT_EQ(s.g.local->Unites.Count(), 0);
    const auto generationVide = s.g.Generation();
    EXPECT_GT(generationVide, generation);
    const int overlaps = ComputationGuard::OverlapCount();
    std::thread worker([&] { enCalcul->CalculeJetsDairs(2); });
    worker.join();
    s.g.Restitue(std::move(enCalcul));
    EXPECT_GT(s.g.Generation(), generationVide);
    EXPECT_EQ(ComputationGuard::OverlapCount(), overlaps);
    ASSERT_EQ(s.g.local->Unites.Count(), 7);
    EXPECT_EQ(s.g.CurrentSaison, 2);
    EXPECT_GT(s.Jet(0).NbAmes(), 0);
    EXPECT_EQ(s.Jet(0).pereLocal, s.g.local.get());
    EXPECT_EQ(s.g.local->Unites.Items(0)->pereGraphique, &s.g);
    const Snapshot apres = Releve(s.g);
    s.g.CalculeJetsDairs(2);
    EXPECT_TRUE(Releve(s.g) == apres);
}

// The page's model itself is never computed on a worker: the scene and the animation could read it
// meanwhile. On the user-interface thread it is.
TEST(Collisions, PagesModelIsNotComputedOnAWorkerUnlessTakenOut)
{
    Salle s(12, 8, 3, 26, 16);
    SalleComplete(s);
    TGraphique* avant = GraphiqueCourant;
    GraphiqueCourant = &s.g;
    const auto generation = s.g.Generation();
    std::thread worker([&] { s.g.CalculeJetsDairs(2); });
    worker.join();
    EXPECT_EQ(s.g.Generation(), generation);
    EXPECT_EQ(s.g.CurrentSaison, 1);
    EXPECT_EQ(s.Jet(0).NbAmes(), 0);
    s.g.CalculeJetsDairs(2);
    GraphiqueCourant = avant;
    EXPECT_GT(s.g.Generation(), generation);
    EXPECT_GT(s.Jet(0).NbAmes(), 0);
}

} // namespace

namespace {

// Skipping the segment and triangle tests whose boxes are apart changes no result.
TEST(Collisions, PruningOfPairTestsKeepsEveryResult)
{
    auto construit = [](Salle& s) {
        SalleComplete(s);
        for (int i = 0; i < 4; ++i) {
            s.Place({-6, -3.0 + 2 * i, 0.5 + 0.3 * i}, {1, 0, 0});
            s.Place({6, -2.5 + 2 * i, 0.6 + 0.2 * i}, {-1, 0, 0});
            s.Place({-4.5 + 3 * i, -1, 1.5}, {0, 0, -1}, 2, 600, 600);
        }
    };
    Salle avec(12, 8, 3, 26, 16);
    construit(avec);
    avec.g.CalculeJetsDairs(1);
    Salle sans(12, 8, 3, 26, 16);
    construit(sans);
    sans.g.local->ElagageActif = false;
    sans.g.CalculeJetsDairs(1);
    EXPECT_GT(avec.g.local->Statistiques.pairesEnCollision, 5);
    EXPECT_EQ(avec.g.local->Statistiques.pairesEnCollision, sans.g.local->Statistiques.pairesEnCollision);
    EXPECT_TRUE(Releve(avec.g) == Releve(sans.g));
}

} // namespace

namespace {

// A slow vertical jet crossed by a fast horizontal one is laid along the horizontal jet from its
// first crossing section.
TEST(Collisions, VerticalJetLaidAlongAFasterHorizontalJet)
{
    Salle s(12, 8, 4, 22, 22);
    s.source->defaut.vk = 1.5;
    s.source->defaut.ltSansEffet = 3;
    s.source->parFamille[2] = s.source->defaut;
    s.source->parFamille[2].vk = 9;
    s.source->parFamille[2].ltSansEffet = 12;
    s.source->parFamille[2].ltAvecEffet = 12;
    s.Place({0, 0, 2}, {0, 0, -1}, 1, 600, 600);
    TGraphiqueUnite* rapide = s.Place({-6, 0, 0.8}, {1, 0, 0}, 1, 400, 200, 2);
    rapide->hypotheses.pVT = 6;
    rapide->Jets.Items(0)->vtJet = 6;
    TGraphiqueJet& v = s.Jet(0);
    TGraphiqueJet& h = s.Jet(1);
    v.CalculeAme();
    h.CalculeAme();
    std::vector<TGraphiqueJet*> liste{&v, &h};
    s.g.local->GereCollisionEntreJets(liste);
    EXPECT_TRUE(v.isDevoyed);
    EXPECT_FALSE(h.isDevoyed);
    EXPECT_TRUE(v.isJetVerticalDevoyed);
    EXPECT_TRUE(v.NormaleJetVerticalDevoyed.IsDirectionRight());
    EXPECT_GT(v.ames.Last()->centre.X, 1.0);
    EXPECT_GT(v.ames.Last()->centre.Z, 0.5);
    // The next computation starts from a straight vertical jet again.
    v.CalculeAme();
    EXPECT_FALSE(v.isJetVerticalDevoyed);
    EXPECT_EQ(v.ames.Last()->centre.X, 0.0);
}

} // namespace

namespace {

// The coarse start of the pair search on a straight jet along +X: sections 2 to 13 first, then
// halving towards the start or back towards the end, four steps at most.
TEST(Collisions, StartOfThePairSearch)
{
    Salle s(30, 10, 3, 22, 22);
    s.Place({-15, 0, 0.5}, {1, 0, 0});
    TGraphiqueJet& j = s.Jet();
    j.CalculeAme();
    const double x0 = j.DebutGraphique.X;
    auto boite = [&](double a, double b) { return TRect3D{x0 + a, x0 + b, -1, 1, 0, 1}; };
    EXPECT_EQ(j.GetGoodIFromBoxImpact(2, boite(9.5, 12)), 13);
    EXPECT_EQ(j.GetGoodIFromBoxImpact(2, boite(-1, 0.7)), 2);
    EXPECT_EQ(j.GetGoodIFromBoxImpact(2, boite(5.5, 6.0)), 7);
}

// An envelope running alongside a zone is flattened onto the zone's face nearer the terminal.
TEST(Collisions, EnvelopeFlattenedAlongAZone)
{
    Salle s(30, 10, 3, 22, 22);
    s.Place({-15, 0, 0.5}, {1, 0, 0});
    TGraphiqueInterdit* z = s.g.local->AjouteInterdit({-8, 1.5, 0.5}, 4, 2, 2);
    TGraphiqueJet& j = s.Jet();
    j.CalculeAme();
    const double face = z->Ymin() - 0.01;
    int aplatis = 0;
    for (const TGraphiqueAme* a : j.ames)
        for (size_t p = 1; p < a->cercleRotated.size(); ++p) {
            const TMyPoint3D& q = a->cercleRotated[p].Coord;
            aplatis += (q.Y > face && q.X >= z->Xmin() - 0.01 && q.X <= z->Xmax() + 0.01) ? 1 : 0;
        }
    ASSERT_GT(aplatis, 0);
    j.SetZoneClippingInterdits({z});
    for (int k = 1; k <= j.NbAmes(); ++k)
        for (size_t p = 1; p < j.Ame(k).cercleRotated.size(); ++p) {
            const TMyPoint3D& q = j.Ame(k).cercleRotated[p].Coord;
            const bool dansLaZone = q.X >= z->Xmin() - 0.01 && q.X <= z->Xmax() + 0.01 &&
                                    q.Z >= z->Zmin() - 0.01 && q.Z <= z->Zmax() + 0.01;
            if (dansLaZone && k >= 2 && q.Y <= z->Ymax() + 0.01) {
                EXPECT_LE(q.Y, face) << k << " " << p;
            }
        }
    // The centres, on the terminal's side of the face, stay where they were.
    EXPECT_EQ(j.Ame(10).centre.Y, 0.0);
}

} // namespace

namespace {

// The halo is cut by the nearest face of a zone as a whole plane, in the computation and at every
// animation step, and clamped into the room.
TEST(Collisions, HaloCutByAZoneFaceAndTheRoom)
{
    Salle s(30, 30, 5, 26, 16);
    s.source->defaut.ltAvecEffet = 2;
    s.source->defaut.ltSansEffet = 2;
    s.g.Qualite.NbParticulesHalo = 2000;
    s.Place({0, 0, 2.5}, {0, 0, -1}, 4, 0, 0, 1, 500);
    TGraphiqueInterdit* z = s.g.local->AjouteInterdit({9, 0, -2}, 2, 2, 1);
    s.g.CalculeJetsDairs(2);
    const TGraphiqueJet& j = s.Jet();
    ASSERT_EQ(j.Nuage->Halo.size(), 2001u);
    EXPECT_EQ(z->LC_surfaceCollision, 3);
    auto verifie = [&] {
        int surLaFace = 0;
        for (size_t i = 1; i < j.Nuage->Halo.size(); ++i) {
            const TMyPoint3D& p = j.Nuage->Halo[i].Coord;
            EXPECT_LE(p.X, z->Xmin());
            EXPECT_GE(p.Z, -2.5);
            surLaFace += p.X == z->Xmin() ? 1 : 0;
        }
        return surLaFace;
    };
    // The outer ring (about 4.7 m) stays inside 8 m; a zone 3.5 m away cuts the ring beyond it.
    EXPECT_EQ(verifie(), 0);
    z->centre.X = 4.5;
    for (int pas = 1; pas <= 3; ++pas)
        s.g.TourneHalo(0, 0, 10 * pas);
    EXPECT_GT(verifie(), 0);
    // The raw cloud is never turned or cut.
    EXPECT_NE(j.Nuage->HaloBrut[5].Coord.X, j.Nuage->Halo[5].Coord.X);
}

} // namespace
