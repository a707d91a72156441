// Rooms drawn at random (fixed seeds): every kind of terminal, turned or not, throws from nothing
// to far beyond the room, zones anywhere. A computation never throws and leaves the envelope in the
// room.

#include "JetFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

TEST(RobustesseJets, RandomRoomsComputeWithoutErrorAndStayInTheRoom)
{
    // Every draw below advances this one generator, so adding, removing or moving a draw changes
    // all the rooms after it. The fixed seed repeats a run with the same build, but the standard
    // leaves the distributions' algorithms to each library, so another platform may draw other
    // rooms.
    std::mt19937 rng(12345);
    auto U = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    auto I = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    const TNormale3D normales[] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    const double rotations[] = {0, 90, 180, 270, 30, 45};
    for (int salle = 0; salle < 90; ++salle) {
        // The room number is the only key to a failure: rooms can't be drawn separately, so
        // reproducing number 40 means letting the loop draw the ones before it.
        SCOPED_TRACE(salle);
        const double L = U(2, 25), W = U(2, 15), H = U(2.2, 6);
        Salle s(L, W, H, U(18, 28), U(12, 35));
        s.g.Qualite.NbParticulesHalo = 500;
        // One room in three, 1, 4, 7 and so on, gets drawn quality settings down to a single point
        // per circle, no sections and no impact points. The others keep the fixture's values,
        // apart from the halo count.
        if (salle % 3 == 1) {
            s.g.Qualite.NbPointsParCercle = I(1, 90);
            s.g.Qualite.NbSectionsParJet = I(0, 45);
            s.g.Qualite.NbPointsParCercleImpact = I(0, 20);
        }
        s.source->defaut.ltAvecEffet = U(0, 30);
        // About one room in six gets a throw of exactly 0, a value that a continuous draw from 0.1
        // to 30 would never give.
        s.source->defaut.ltSansEffet = I(0, 5) == 0 ? 0.0 : U(0.1, 30);
        s.source->defaut.vk = U(0, 8);
        s.source->defaut.vkLt = U(0.5, 1.5);
        s.source->defaut.article.isCombined = I(0, 3) == 0;
        s.source->defaut.article.AngleDeflexionHorizontalDeg = I(0, 2) * 15;
        auto ligne = std::make_unique<TLigneMatriceDiffuseurReglable>();
        // The entries filled are numbered 1 to 3, matching config_count; entry 0 is not set here.
        ligne->config_count = 3;
        ligne->config[1].lettre = "G";
        ligne->config[2].lettre = "D";
        ligne->config[3].is_vertical = true;
        s.source->matrice.lignes.Add(std::move(ligne));
        const int n = I(1, 12);
        for (int t = 0; t < n; ++t) {
            const TNormale3D nrm = normales[I(0, 5)];
            TMyPoint3D c{U(-L / 2, L / 2), U(-W / 2, W / 2), U(-H / 2, H / 2)};
            // Most terminals sit on the face their normal leaves.
            if (I(0, 3) != 0) {
                // The room is centred on the origin, so a face lies at plus or minus half a
                // dimension. A normal of (0, 0, -1) gives c.Z = H / 2, the ceiling. The remaining
                // quarter of the terminals stay at a random point inside the room.
                if (nrm.Z != 0)
                    c.Z = -nrm.Z * H / 2;
                if (nrm.X != 0)
                    c.X = -nrm.X * L / 2;
                if (nrm.Y != 0)
                    c.Y = -nrm.Y * W / 2;
            }
            const int formes[] = {1, 2, 3, 4, 6, 7};
            TGraphiqueUnite* u = s.Terminal(c, nrm, formes[I(0, 5)], I(100, 1200), I(100, 600), 1,
                                            I(0, 2) == 0 ? I(150, 600) : 0);
            u->NumConfigFentesReglables = I(0, 2);
            u->rotationDeg = {rotations[I(0, 5)], rotations[I(0, 5)], rotations[I(0, 5)]};
            u->hypotheses.pIsJetVertical = I(0, 1) == 1;
            u->hypotheses.pAngleBuseHorizontalDeg = I(-1, 1) * 20;
            u->hypotheses.pAngleBuseVerticalDeg = I(-1, 1) * 15;
            u->hypotheses.pDeflexionAilettesVert = I(-1, 3);
            u->hypotheses.pDeflexionHFixe = I(0, 2);
            u->hypotheses.pVT = U(0.1, 1.5);
            // The jets are created after the hypotheses and rotation have been changed, so that
            // they are built from the final values, and the numbering over the whole room waits
            // until every terminal has its jets.
            u->CreeJetsSelonForme();
            u->Update();
        }
        s.g.local->NumeroteJets();
        // The bound is drawn once, giving 0 to 4 forbidden zones. Their centres lie in the room,
        // but sides of up to 4 m can stick out of it or cover a small one entirely.
        for (int z = I(0, 4); z > 0; --z)
            s.g.local->AjouteInterdit({U(-L / 2, L / 2), U(-W / 2, W / 2), U(-H / 2, H / 2)}, U(0.05, 4), U(0.05, 4),
                                      U(0.05, 4));
        // Both seasons run on the same room, so the second computation also has to cope with the
        // jets left by the first.
        for (int saison : {1, 2}) {
            ASSERT_NO_THROW(s.g.CalculeJetsDairs(saison));
            for (const TGraphiqueUnite* u : s.g.local->Unites)
                for (const TGraphiqueJet* j : u->Jets)
                    for (const TGraphiqueAme* a : j->ames)
                        for (size_t p = 1; p < a->cercleRotated.size(); ++p) {
                            // Outline points count from 1; entry 0 is a filler and is not checked.
                            const TMyPoint3D& q = a->cercleRotated[p].Coord;
                            ASSERT_TRUE(std::isfinite(q.X) && std::isfinite(q.Y) && std::isfinite(q.Z));
                            // The limits have no tolerance: a point exactly on a wall is accepted,
                            // one beyond it by any amount is not.
                            ASSERT_GE(q.Z, -H / 2);
                            ASSERT_LE(q.Z, H / 2);
                            ASSERT_LE(std::fabs(q.X), L / 2);
                            ASSERT_LE(std::fabs(q.Y), W / 2);
                        }
            for (int iu = 0; iu < s.g.local->Unites.Count(); ++iu)
                ASSERT_NO_THROW(s.g.TourneHalo(iu, 0, 37));
        }
    }
}

} // namespace

namespace {

// Degenerate rooms and figures: nothing throws, whatever the jets become.
TEST(RobustesseJets, DegenerateRoomsAndFigures)
{
    const double nan = std::nan("");
    struct Cas
    {
        const char* nom;
        double L, W, H, ambiante, soufflage, lt, vk;
    };
    // The values follow the order of the fields: three room sizes, ambient and supply temperature,
    // throw, then velocity. Each case spoils one group and keeps ordinary figures for the rest.
    // Only the absence of exceptions is checked, as NaN or infinite input can't give meaningful
    // outlines.
    for (const Cas& c : {Cas{"empty room", 0, 0, 0, 20, 16, 5, 3}, Cas{"NaN temperatures", 10, 8, 3, nan, nan, 5, 3},
                         Cas{"NaN size", nan, 8, 3, 20, 16, 5, 3}, Cas{"huge throw", 10, 8, 3, 20, 16, 1e9, 3},
                         Cas{"infinite velocity", 10, 8, 3, 20, 16, 5, INFINITY}}) {
        SCOPED_TRACE(c.nom);
        Salle s(c.L, c.W, c.H, c.ambiante, c.soufflage);
        s.g.Qualite.NbParticulesHalo = 200;
        s.source->defaut.ltAvecEffet = c.lt;
        s.source->defaut.ltSansEffet = c.lt;
        s.source->defaut.vk = c.vk;
        // The positions suit a room of 10 by 8 by 3: ceiling at 1.5, wall at -5. They stay the
        // same for every case, so in the empty room the terminals lie outside it.
        s.Place({0, 0, 1.5}, {0, 0, -1}, 2, 600, 600);
        s.Place({0, 0, 1.5}, {0, 0, -1}, 4, 0, 0, 1, 500);
        s.Place({-5, 0, 0}, {1, 0, 0});
        s.g.local->AjouteInterdit({1, 1, 0}, 1, 1, 1);
        EXPECT_NO_THROW(s.g.CalculeJetsDairs(1));
        // Units count from 0, so this is the terminal placed second, the one with sides of 0 and a
        // last argument of 500.
        EXPECT_NO_THROW(s.g.TourneHalo(1, 0, 45));
    }
}

} // namespace
