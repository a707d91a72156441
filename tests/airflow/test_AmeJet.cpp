// Core sections and envelope of single jets against values worked by hand.

#include "JetFixture.h"

#include "airflow/TBezier.h"
#include "model/uf_utilit_geometrie.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;
const double Sin10 = std::sin(Pi / 18);

// Distance of section k (1-based) along a throw Lt of 25 sections: 17 even steps to 0.9 Lt, then
// 8 steps over the last tenth.
double D25(int k, double Lt)
{
    return k <= 17 ? (k - 1) * 0.9 * Lt / 16 : 0.9 * Lt + (k - 17) * 0.1 * Lt / 8;
}

// The transition curve of the first quarter of a held jet.
double F(double x)
{
    return x == 0 ? 0 : 0.00248674973929042 - 0.116591005002135 * x + 3.33489459995076 * x * x -
                            2.22333561818755 * x * x * x;
}

TEST(AmeJet, SectionsOfATenMetreThrow)
{
    const double attendu[] = {0, 0.5625, 1.125, 1.6875, 2.25, 2.8125, 3.375, 3.9375, 4.5,
                              5.0625, 5.625, 6.1875, 6.75, 7.3125, 7.875, 8.4375, 9,
                              9.125, 9.25, 9.375, 9.5, 9.625, 9.75, 9.875, 10};
    Salle s(30, 10, 3, 22, 22);
    s.Place({-15, 0, 0.5}, {1, 0, 0});
    TGraphiqueJet& j = s.Jet();
    j.CalculeAme();
    ASSERT_EQ(j.NbAmes(), 25);
    for (int k = 1; k <= 25; ++k)
        EXPECT_NEAR(j.Ame(k).centre.X - j.DebutGraphique.X, attendu[k - 1], 1e-12) << k;
    EXPECT_DOUBLE_EQ(j.GetLtMaxGraphique(), 10.0);
    // Velocity falls linearly from Vk to the terminal velocity along the core.
    EXPECT_EQ(j.Ame(1).VitesseMs, 4.0);
    EXPECT_NEAR(j.Ame(9).VitesseMs, 4.0 + (0.375 - 4.0) * 0.45, 1e-12);
    EXPECT_NEAR(j.Ame(25).VitesseMs, 0.375, 1e-12);
}

// A cold wall grille well below the ceiling: three catalogue calls (with the wall effect for the
// drop, without it for the velocity and the throw), a parabolic drop from the throw with the wall
// effect, spreads of 0.12 and sin 10 degrees.
TEST(AmeJet, HorizontalJetWithThermalDrop)
{
    Salle s(30, 10, 3, 26, 22);
    s.Place({-15, 0, 0.5}, {1, 0, 0});
    TGraphiqueJet& j = s.Jet();
    j.CalculeAme();
    EXPECT_EQ(s.source->appelsLtAkVk, 3);
    EXPECT_FALSE(s.g.local->Unites.Items(0)->hypotheses.pIsEffetParoi);
    EXPECT_EQ(j.LtMax, 10.0);
    EXPECT_EQ(j.LtMaxWithEffetParoi, 12.0);
    // Start: the face stands 5 mm off the wall and is 20 mm thick; the jet starts 1 mm beyond it.
    EXPECT_NEAR(j.DebutGraphique.X, -14.984, 1e-12);
    const double Ldt0 = std::pow(12.0, 1.2) * 0.055 / 4 * 4; // 1.0849 m at the end of the throw
    ASSERT_EQ(j.NbAmes(), 25);
    for (int k : {1, 2, 10, 16, 17, 21, 25}) {
        const double d = D25(k, 10);
        const TGraphiqueAme& a = j.Ame(k);
        EXPECT_NEAR(a.centre.X, -14.984 + d, 1e-12) << k;
        EXPECT_NEAR(a.centre.Y, 0, 1e-12) << k;
        EXPECT_NEAR(a.centre.Z, 0.5 - Ldt0 * d * d / 100, 1e-12) << k;
        EXPECT_NEAR(a.RayonV, 0.1 + 0.12 * d, 1e-12) << k;
        EXPECT_NEAR(a.RayonH, 0.2 + Sin10 * d, 1e-12) << k;
    }
    EXPECT_NEAR(j.Ame(10).centre.Z, 0.221958, 1e-6);
    // The sock closes from 0.9 Lt: at 0.9 Lt by the last half-width before it, at Lt entirely.
    EXPECT_EQ(j.Ame(16).DyChaussette, 0.0);
    EXPECT_NEAR(j.Ame(17).DyChaussette, (0.1 + 0.12 * 9) - (0.1 + 0.12 * 8.4375), 1e-12);
    EXPECT_NEAR(j.Ame(25).DyChaussette, j.Ame(25).RayonV, 1e-12);
}

// Under the ceiling: up to 0.2 m below it over the first quarter, flat to (40 pVT + 65) % of the
// throw, then a parabola, or flat to the end for a warm jet.
TEST(AmeJet, HorizontalJetHeldByTheCeiling)
{
    for (double soufflage : {22.0, 30.0}) {
        Salle s(30, 10, 3, 26, soufflage);
        s.Place({-15, 0, 1.15}, {1, 0, 0});
        TGraphiqueJet& j = s.Jet();
        j.CalculeAme();
        EXPECT_TRUE(s.g.local->Unites.Items(0)->hypotheses.pIsEffetParoi);
        ASSERT_EQ(j.LtMax, 12.0);
        const double H = 1.15 - 1.5 + 0.2;
        const double DTc = 26 - soufflage;
        const double Ldt0 = std::pow(12.0, 1.2) * 0.055 / 4 * DTc;
        const double LPlat = 0.8 * 12;
        for (int k = 1; k <= 25; ++k) {
            const double d = D25(k, 12);
            double Ldt = H;
            if (d <= 3)
                Ldt = F(d / 3) * H;
            else if (d > LPlat && DTc > 0)
                Ldt = H + std::pow((d - LPlat) / (12 - LPlat), 2) * (H + Ldt0);
            EXPECT_NEAR(j.Ame(k).centre.Z, 1.15 - Ldt, 1e-12) << soufflage << " " << k;
        }
        EXPECT_NEAR(j.Ame(12).centre.Z, 1.3, 1e-12); // flat, 0.2 m below the ceiling
    }
}

// A jet at 2 m/s or less is never held.
TEST(AmeJet, SlowJetIsNotHeldAndKeepsNoWallEffect)
{
    Salle s(30, 10, 3, 26, 26);
    s.source->defaut.vk = 2.0;
    s.Place({-15, 0, 1.15}, {1, 0, 0});
    TGraphiqueUnite& u = *s.g.local->Unites.Items(0);
    u.hypotheses.pIsEffetParoi = true;
    TGraphiqueJet& j = s.Jet();
    j.CalculeAme();
    EXPECT_FALSE(u.hypotheses.pIsEffetParoi);
    EXPECT_EQ(j.LtMax, 10.0);
    for (int k = 1; k <= j.NbAmes(); ++k)
        EXPECT_NEAR(j.Ame(k).centre.Z, 1.15, 1e-12);
}

// A vertical jet has no thermal drop; its throw is scaled by the temperature coefficient, and near
// a wall (Vk above 2) it is drawn to the wall's plane after the transition.
TEST(AmeJet, VerticalJet)
{
    {
        Salle s(10, 8, 3, 26, 18);
        s.source->defaut.vk = 1.5;
        s.source->defaut.vkLt = 0.8;
        s.Place({1, 1, 1.5}, {0, 0, -1}, 1, 600, 600);
        TGraphiqueJet& j = s.Jet();
        j.CalculeAme();
        EXPECT_DOUBLE_EQ(j.LtMax, 8.0);
        EXPECT_DOUBLE_EQ(j.VkLt, 0.8);
        EXPECT_NEAR(j.DebutGraphique.Z, 1.495 - 0.01 - 0.001, 1e-12);
        for (int k : {1, 9, 17, 25}) {
            const double d = D25(k, 8);
            EXPECT_NEAR(j.Ame(k).centre.X, 1, 1e-12);
            EXPECT_NEAR(j.Ame(k).centre.Y, 1, 1e-12);
            EXPECT_NEAR(j.Ame(k).centre.Z, 1.484 - d, 1e-12);
            EXPECT_NEAR(j.Ame(k).RayonX, 0.3 + Sin10 * d, 1e-12);
        }
        // The distances are added up section by section, so the last lies a hair short of Lt.
        EXPECT_NEAR(j.Ame(25).DxChaussette, j.Ame(25).RayonX, 1e-6);
    }
    {
        Salle s(10, 8, 3, 26, 18);
        s.Place({4.5, 0, 1.5}, {0, 0, -1}, 1, 600, 600);
        TGraphiqueJet& j = s.Jet();
        j.CalculeAme();
        EXPECT_TRUE(s.g.local->Unites.Items(0)->hypotheses.pIsEffetParoi);
        EXPECT_DOUBLE_EQ(j.LtMax, 12.0);
        EXPECT_NEAR(j.Ame(1).centre.X, 4.5, 1e-12);
        EXPECT_NEAR(j.Ame(4).centre.X, 4.5 + 0.5 * F(D25(4, 12) / 3), 1e-12);
        for (int k = 7; k <= 25; ++k)
            EXPECT_NEAR(j.Ame(k).centre.X, 5.0, 1e-12) << k;
    }
}

// A straight horizontal ring is mirrored top to bottom towards +X or +Y, kept towards -X or -Y.
TEST(AmeJet, TurnedRingsOfStraightJets)
{
    struct Cas
    {
        TMyPoint3D centre;
        TNormale3D n;
        bool miroir;
    };
    for (const Cas& c : {Cas{{-15, 0, 0}, {1, 0, 0}, true}, Cas{{15, 0, 0}, {-1, 0, 0}, false},
                         Cas{{0, -5, 0}, {0, 1, 0}, true}, Cas{{0, 5, 0}, {0, -1, 0}, false}}) {
        Salle s(30, 10, 3, 22, 22);
        s.Place(c.centre, c.n);
        TGraphiqueJet& j = s.Jet();
        j.CalculeAme();
        const TGraphiqueAme& a = j.Ame(8);
        for (int p = 1; p <= 60; ++p) {
            const TMyPoint3D& q = a.cercle[static_cast<size_t>(p)].Coord;
            const TMyPoint3D& r = a.cercleRotated[static_cast<size_t>(p)].Coord;
            EXPECT_NEAR(r.X, q.X, 1e-12);
            EXPECT_NEAR(r.Y, q.Y, 1e-12);
            EXPECT_NEAR(r.Z, c.miroir ? 2 * a.centre.Z - q.Z : q.Z, 1e-12) << p;
        }
        // Impact ring: points 1, 6, ..., 56 at 80 % of the radius.
        for (int i = 1; i <= 12; ++i) {
            const TMyPoint3D& r = a.cercleRotated[static_cast<size_t>(1 + (i - 1) * 5)].Coord;
            const TMyPoint3D& m = a.CercleImpact[static_cast<size_t>(i)].Coord;
            EXPECT_NEAR(m.Z - a.centre.Z, 0.8 * (r.Z - a.centre.Z), 1e-12);
        }
        // The last ring is closed onto the core.
        EXPECT_EQ(j.Ame(25).cercleRotated[30].Coord.Z, j.Ame(25).centre.Z);
    }
}

// A bowl: the upper and lower outlines are the rim points 16 and 46 of each ring turned all the way
// about the terminal's vertical axis.
TEST(AmeJet, BowlIsASurfaceOfRevolution)
{
    Salle s(10, 10, 3, 26, 18);
    s.source->defaut.ltAvecEffet = 3;
    s.source->defaut.ltSansEffet = 2.5;
    s.Place({0.5, -0.5, 1.5}, {0, 0, -1}, 3, 600, 600);
    TGraphiqueJet& j = s.Jet();
    EXPECT_TRUE(j.isBol);
    EXPECT_TRUE(j.Normale.IsDirectionRight());
    j.CalculeAme();
    ASSERT_EQ(j.NbAmes(), 25);
    for (int k : {2, 12, 24}) {
        const TGraphiqueAme& a = j.Ame(k);
        const TMyPoint3D P = a.cercleRotated[16].Coord;
        const TMyPoint3D Q = a.cercleRotated[46].Coord;
        const double rP = std::hypot(P.X - 0.5, P.Y + 0.5);
        const double rQ = std::hypot(Q.X - 0.5, Q.Y + 0.5);
        EXPECT_NEAR(a.BolSuperieur[1].Coord.X, P.X, 1e-12);
        for (int p = 1; p <= 60; ++p) {
            const TMyPoint3D& S = a.BolSuperieur[static_cast<size_t>(p)].Coord;
            const TMyPoint3D& I = a.BolInferieur[static_cast<size_t>(p)].Coord;
            EXPECT_NEAR(std::hypot(S.X - 0.5, S.Y + 0.5), rP, 1e-9);
            EXPECT_NEAR(std::hypot(I.X - 0.5, I.Y + 0.5), rQ, 1e-9);
            EXPECT_EQ(S.Z, P.Z);
            EXPECT_EQ(I.Z, Q.Z);
        }
        // A quarter turn (15 points of 6 degrees) takes +X to -Y about the terminal's centre.
        EXPECT_NEAR(a.BolSuperieur[16].Coord.Y + 0.5, -(P.X - 0.5), 1e-9);
        const TMyPoint3D& S6 = a.BolSuperieur[6].Coord;
        const TMyPoint3D& I6 = a.BolInferieur[6].Coord;
        EXPECT_NEAR(a.BolImpactSuperieur[2].Coord.Z, I6.Z + 0.8 * (S6.Z - I6.Z), 1e-12);
        EXPECT_NEAR(a.BolImpactInferieur[2].Coord.Z, I6.Z + 0.2 * (S6.Z - I6.Z), 1e-12);
    }
    EXPECT_NEAR((j.BoundBox.Xmin + j.BoundBox.Xmax) / 2, 0.5, 1e-9);
    EXPECT_NEAR((j.BoundBox.Ymin + j.BoundBox.Ymax) / 2, -0.5, 1e-9);
    EXPECT_NEAR(j.BoundBoxZoneImpact.Xmax - j.BoundBoxZoneImpact.Xmin, 0.8 * (j.BoundBox.Xmax - j.BoundBox.Xmin),
                1e-12);
}

// A helicoidal jet's halo: two rings of 1.3 and 2.3 times the throw, pushed out by less than 0.2 m,
// below the bowl; the same particles for the same computation.
TEST(AmeJet, HelicoidalHalo)
{
    Salle s(40, 40, 4, 26, 18);
    s.source->defaut.ltAvecEffet = 2;
    s.source->defaut.ltSansEffet = 2;
    s.Place({0, 0, 2}, {0, 0, -1}, 4, 0, 0, 1, 500);
    TGraphiqueJet& j = s.Jet();
    s.g.ReinitialiseAleatoire();
    j.CalculeAme();
    const TTabPoints halo = j.Nuage->Halo;
    ASSERT_EQ(halo.size(), 10001u);
    EXPECT_EQ(j.Nuage->HaloBrut.size(), 10001u);
    const TGraphiqueUnite& u = *s.g.local->Unites.Items(0);
    const double dxy = std::fabs(u.centre.X - j.DebutGraphique.X);
    EXPECT_NEAR(dxy, 0.125 + 0.001, 1e-12);
    int interieur = 0;
    for (size_t i = 1; i < halo.size(); ++i) {
        const TMyPoint3D& p = halo[i].Coord;
        const double r = std::hypot(p.X - u.CentreGraphique.X, p.Y - u.CentreGraphique.Y);
        const bool a = r >= 2.6 + dxy - 1e-9 && r <= 2.6 + dxy + 0.198 + 1e-9;
        const bool b = r >= 4.6 + dxy - 1e-9 && r <= 4.6 + dxy + 0.198 + 1e-9;
        EXPECT_TRUE(a || b) << i << " " << r;
        interieur += a ? 1 : 0;
        EXPECT_LE(p.Z, j.BoundBox.Zmin);
        EXPECT_GE(halo[i].TempDeg, 0);
        EXPECT_LT(halo[i].TempDeg, 360);
    }
    EXPECT_GT(interieur, 4500);
    EXPECT_LT(interieur, 5500);

    s.g.ReinitialiseAleatoire();
    j.CalculeAme();
    for (size_t i = 1; i < halo.size(); ++i)
        ASSERT_EQ(j.Nuage->Halo[i].Coord.Z, halo[i].Coord.Z) << i;

    // Turning by 0 gives the raw cloud back; a quarter turn swaps the axes about the centre.
    j.AssignNuageHaloBrutToHaloWithRotationZ(0);
    EXPECT_EQ(j.Nuage->Halo[17].Coord.X, j.Nuage->HaloBrut[17].Coord.X);
    j.AssignNuageHaloBrutToHaloWithRotationZ(90);
    EXPECT_NEAR(j.Nuage->Halo[17].Coord.X, j.Nuage->HaloBrut[17].Coord.Y, 1e-9);
    EXPECT_NEAR(j.Nuage->Halo[17].Coord.Y, -j.Nuage->HaloBrut[17].Coord.X, 1e-9);
}

// Every draw takes one number of the sequence, also a draw below 0 or 1 (a halo particle at the
// bottom of a bowl without depth): each particle takes four, so the rings do not reshuffle with the
// depth of the bowl.
TEST(AmeJet, EveryDrawOfTheHaloTakesOneNumber)
{
    Salle a(10, 10, 3);
    Salle b(10, 10, 3);
    for (int n : {0, -3, 1}) {
        a.g.ReinitialiseAleatoire();
        b.g.ReinitialiseAleatoire();
        EXPECT_EQ(a.g.Random(n), 0) << n;
        b.g.Random(1000);
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(a.g.Random(360), b.g.Random(360)) << n << " " << k;
    }
}

struct CasMend
{
    const char* nom;
    double lt, vk;
};

TEST(AmeJet, NoThrowOrNoVelocityGivesNoSections)
{
    for (const CasMend& c : {CasMend{"zero throw", 0, 4}, CasMend{"negative throw", -1, 4},
                             CasMend{"zero velocity", 10, 0}, CasMend{"NaN throw", std::nan(""), 4}}) {
        Salle s(30, 10, 3);
        s.source->defaut.ltAvecEffet = c.lt;
        s.source->defaut.ltSansEffet = c.lt;
        s.source->defaut.vk = c.vk;
        s.Place({-15, 0, 0.5}, {1, 0, 0});
        s.g.CalculeJetsDairs(1);
        EXPECT_EQ(s.Jet().NbAmes(), 0) << c.nom;
        EXPECT_EQ(s.Jet().GetLtMaxGraphique(), 0.0);
    }
}

// A throw with the wall effect that is no length (a line outside its range) is replaced by the
// throw without it, as a zero one is: the drop stays finite.
TEST(AmeJet, ThrowWithWallEffectThatIsNoLengthTakesTheThrow)
{
    auto centres = [](double ltAvecEffet) {
        Salle s(30, 10, 3, 26, 18);
        s.source->defaut.ltAvecEffet = ltAvecEffet;
        s.Place({-15, 0, 0.5}, {1, 0, 0});
        s.g.CalculeJetsDairs(1);
        std::vector<double> z;
        for (int k = 1; k <= s.Jet().NbAmes(); ++k)
            z.push_back(s.Jet().Ame(k).centre.Z);
        return std::pair{s.Jet().LtMaxWithEffetParoi, z};
    };
    const auto [ltRef, zRef] = centres(0.0);
    ASSERT_EQ(ltRef, 10.0);
    ASSERT_EQ(zRef.size(), 25u);
    EXPECT_LT(zRef.back(), 0.5); // a cold jet drops
    for (double lt : {-1.0, -1e-3, std::nan("")}) {
        const auto [ltJet, z] = centres(lt);
        EXPECT_EQ(ltJet, 10.0) << lt;
        EXPECT_EQ(z, zRef) << lt;
    }
}

TEST(AmeJet, BladeSettingsSpread)
{
    for (auto [code, angle] : {std::pair{0, 10.0}, {1, 18.0}, {2, 30.0}, {7, 10.0}, {-1, 10.0}}) {
        Salle s(30, 10, 3, 22, 22);
        TGraphiqueUnite* u = s.Place({-15, 0, 0.5}, {1, 0, 0});
        u->hypotheses.pDeflexionAilettesVert = code;
        s.Jet().CalculeAme();
        const double d = D25(10, 10);
        EXPECT_NEAR(s.Jet().Ame(10).LL, std::sin(angle * Pi / 180) * d, 1e-12) << code;
    }
}

TEST(AmeJet, TemperatureAlongTheJet)
{
    Salle s(30, 10, 3, 26, 18);
    s.source->defaut.article.K_TMA = 0.5;
    s.source->defaut.article.K_TMB = 1.0;
    s.source->defaut.article.K_TMC = 2.0;
    s.source->defaut.ak = 0.04;
    s.Place({-15, 0, 0.5}, {1, 0, 0});
    TGraphiqueJet& j = s.Jet();
    j.CalculeAme();
    // l0 = 0.04^0.5 * 2 / 0.9 = 0.4444 m; beyond it 26 + 2 * 0.375 * 2 * 0.2 / L * (18 - 26).
    const double l0 = 0.4 / 0.9;
    EXPECT_EQ(j.GetTemperatureAUneDIstance(0), 18.0);
    EXPECT_NEAR(j.GetTemperatureAUneDIstance(2), 26 - 0.3 / 2 * 8, 1e-12);
    const double aL0 = 26 - 0.3 / l0 * 8;
    EXPECT_NEAR(j.GetTemperatureAUneDIstance(l0 / 2), 18 + (aL0 - 18) / 2, 1e-12);
    s.g.local->TempSoufflageEteDeg = 26;
    EXPECT_EQ(j.GetTemperatureAUneDIstance(3), 26.0);
}

TEST(Bezier, CurvesWorkedByHand)
{
    TBezier deux;
    deux.P = {{0, 0, 0}, {2, 4, 0}};
    deux.nbP = 2;
    deux.CalculeCourbeLissee();
    ASSERT_EQ(deux.nbB, 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(deux.B[static_cast<size_t>(i)].X, 2.0 * i / 9, 1e-12);
        EXPECT_NEAR(deux.B[static_cast<size_t>(i)].Y, 4.0 * i / 9, 1e-12);
    }
    EXPECT_EQ(deux.P[1].X, 1.0);

    // Quadratic through (0,0), (1,2), (2,0): (2t, 4t(1 - t)).
    TBezier trois;
    trois.P = {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}};
    trois.nbP = 3;
    trois.CalculeCourbeLissee();
    ASSERT_EQ(trois.nbB, 10);
    for (int i = 0; i < 10; ++i) {
        const double t = i / 9.0;
        EXPECT_NEAR(trois.B[static_cast<size_t>(i)].X, 2 * t, 1e-12);
        EXPECT_NEAR(trois.B[static_cast<size_t>(i)].Y, 4 * t * (1 - t), 1e-12);
    }

    TBezier quatre;
    quatre.P = {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}};
    quatre.nbP = 4;
    quatre.CalculeCourbeLissee();
    EXPECT_EQ(quatre.nbB, 13);
    EXPECT_NEAR(quatre.B[6].X, 1.5, 1e-12);  // t = 1/2
    EXPECT_NEAR(quatre.B[6].Y, 0.75, 1e-12); // 3 t (1 - t)

    TBezier un;
    un.P = {{5, 5, 0}};
    un.nbP = 1;
    un.CalculeCourbeLissee();
    EXPECT_EQ(un.nbB, 0);
    EXPECT_TRUE(un.B.empty());
}

// Control points evenly spaced on a line give the line back at t for any count (the old binomial
// weights were 0 past 66 points).
TEST(Bezier, StaysExactPastSeventyControlPoints)
{
    for (int n : {67, 80, 150, 510}) {
        TBezier b;
        for (int j = 0; j < n; ++j)
            b.P.push_back({static_cast<double>(j), 2.0 * j, 0});
        b.nbP = n;
        b.CalculeCourbeLissee();
        ASSERT_EQ(b.nbB, 3 * n + 1);
        for (int i = 0; i < b.nbB; ++i) {
            const double x = (n - 1) * static_cast<double>(i) / (3 * n);
            EXPECT_NEAR(b.B[static_cast<size_t>(i)].X, x, 1e-9) << n << " " << i;
            EXPECT_NEAR(b.B[static_cast<size_t>(i)].Y, 2 * x, 1e-9);
        }
        EXPECT_EQ(b.B.back().X, n - 1.0);
    }
}

} // namespace

// A terminal turned by quarter turns blows the same jets as an unturned one, only handed round: the
// rings of each jet lie around its own core, whatever the rounding of the turned directions.
TEST(AmeJet, QuarterTurnedTerminalHandsItsJetsRound)
{
    struct Cas
    {
        double angle;
        int jetTourne; // the turned terminal's jet that blows +X
    };
    // Jets of a four-way diffuser: +X, -X, +Y, -Y; turning clockwise seen from above.
    for (const Cas& c : {Cas{90, 2}, Cas{180, 1}, Cas{270, 3}, Cas{360, 0}}) {
        Salle droit(10, 8, 3, 26, 18);
        droit.Place({0, 0, 1.5}, {0, 0, -1}, 2, 600, 600);
        Salle s(10, 8, 3, 26, 18);
        TGraphiqueUnite* u = s.Terminal({0, 0, 1.5}, {0, 0, -1}, 2, 600, 600);
        u->rotationDeg = {0, 0, c.angle};
        s.Prepare(u);
        TGraphiqueJet& ref = droit.Jet(0, 0);
        TGraphiqueJet& j = s.Jet(0, c.jetTourne);
        ref.CalculeAme();
        j.CalculeAme();
        ASSERT_TRUE(j.Normale.IsDirectionRight()) << c.angle;
        ASSERT_EQ(j.NbAmes(), ref.NbAmes()) << c.angle;
        for (int k = 1; k <= ref.NbAmes(); ++k)
            for (int p = 1; p <= 60; ++p) {
                const TMyPoint3D& a = ref.Ame(k).cercleRotated[static_cast<size_t>(p)].Coord;
                const TMyPoint3D& b = j.Ame(k).cercleRotated[static_cast<size_t>(p)].Coord;
                ASSERT_NEAR(b.X, a.X, 1e-9) << c.angle << " section " << k << " point " << p;
                ASSERT_NEAR(b.Y, a.Y, 1e-9) << c.angle << " section " << k << " point " << p;
                ASSERT_NEAR(b.Z, a.Z, 1e-9) << c.angle << " section " << k << " point " << p;
            }
    }
}

// Jets only blow along the axes: a terminal turned by an angle that is no quarter turn (a project
// file can hold one; the editor turns by quarter turns) blows oblique jets, which get no sections,
// while a vertical jet of a terminal so turned is drawn as usual.
TEST(AmeJet, TerminalTurnedThirtyDegrees)
{
    Salle s(10, 8, 3, 26, 18);
    TGraphiqueUnite* quatre = s.Terminal({-2, 0, 1.5}, {0, 0, -1}, 2, 600, 600);
    quatre->rotationDeg = {0, 0, 30};
    s.Prepare(quatre);
    TGraphiqueUnite* bas = s.Terminal({2, 0, 1.5}, {0, 0, -1}, 1, 600, 600);
    bas->rotationDeg = {0, 0, 30};
    s.Prepare(bas);
    s.g.CalculeJetsDairs(1);
    const double c = std::cos(Pi / 6);
    const double sn = std::sin(Pi / 6);
    // +X turns to (cos 30, -sin 30), +Y to (sin 30, cos 30).
    const double attendu[4][2] = {{c, -sn}, {-c, sn}, {sn, c}, {-sn, -c}};
    for (int i = 0; i < 4; ++i) {
        const TGraphiqueJet& j = s.Jet(0, i);
        EXPECT_NEAR(j.Normale.X, attendu[i][0], 1e-12) << i;
        EXPECT_NEAR(j.Normale.Y, attendu[i][1], 1e-12) << i;
        EXPECT_FALSE(j.Normale.IsDirectionHorizontale()) << i;
        EXPECT_EQ(j.NbAmes(), 0) << i;
        EXPECT_TRUE(PointsEgaux3D(j.DebutGraphique, quatre->CentreGraphique)) << i;
    }
    const TGraphiqueJet& v = s.Jet(1, 0);
    ASSERT_GT(v.NbAmes(), 1);
    // Its rings span the turned box: 0.3 (cos 30 + sin 30) either side of the centre.
    EXPECT_NEAR(v.Ame(1).RayonX, 0.3 * (c + sn), 1e-12);
    EXPECT_NEAR(v.Ame(1).RayonY, 0.3 * (c + sn), 1e-12);
}
