// The room model: jets laid out per jet shape, terminal boxes and jet starts, loading from a
// project room.

#include "JetFixture.h"

#include "common/Construit.h"
#include "model/MessagesTraduits.h"
#include "model/TBatiment.h"
#include "model/TInterdit.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TUnite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct Dir
{
    double x, y, z;
};

// One row of the layout table: a shape and a normal go in, and the jets expected from them come
// out in creation order. The axes list is either empty or as long as directions, since both are
// read with the same index.
struct CasDisposition
{
    const char* nom;
    int forme;
    TNormale3D n;
    bool jetVertical;
    std::vector<Dir> directions;
    std::vector<Dir> axes; // empty: no width axis assigned
    bool bol;
    bool helicoidal;
};

class Disposition : public ::testing::TestWithParam<CasDisposition>
{
};

// Calls CreeJetsSelonForme directly on a bare terminal, so the directions are checked before any
// jet is computed. The vertical flag has to be set first because the layout depends on it: shape 3
// is a bowl without it and a plain downward jet with it.
TEST_P(Disposition, JetsFollowTheShapeAndTheNormal)
{
    const CasDisposition& c = GetParam();
    Salle s(10, 8, 3);
    TGraphiqueUnite* u = s.Terminal({0, 0, 1.5}, c.n, c.forme);
    u->hypotheses.pIsJetVertical = c.jetVertical;
    // True does not mean that there are jets: shapes 5 and 9 succeed with an empty list. False is
    // kept for a slot setting that the matrix does not have.
    ASSERT_TRUE(u->CreeJetsSelonForme());
    // Stops the test on a wrong count, since the loop indexes the expected lists by jet number.
    ASSERT_EQ(u->Jets.Count(), static_cast<int>(c.directions.size()));
    for (int i = 0; i < u->Jets.Count(); ++i) {
        const TGraphiqueJet& j = *u->Jets.Items(i);
        const Dir& d = c.directions[static_cast<size_t>(i)];
        // Exact comparison works because these directions are whole axis vectors or zero, with no
        // rotation applied.
        EXPECT_EQ(j.Normale.X, d.x) << i;
        EXPECT_EQ(j.Normale.Y, d.y) << i;
        EXPECT_EQ(j.Normale.Z, d.z) << i;
        EXPECT_EQ(j.isBol, c.bol);
        EXPECT_EQ(j.isHelicoidal, c.helicoidal);
        EXPECT_EQ(j.AxeLargeurForCombinedAlreadyAssigned, !c.axes.empty());
        if (!c.axes.empty()) {
            EXPECT_EQ(j.AxeLargeurForCombined.X, c.axes[static_cast<size_t>(i)].x) << i;
            EXPECT_EQ(j.AxeLargeurForCombined.Y, c.axes[static_cast<size_t>(i)].y) << i;
        }
    }
}

// On the ceiling, each of the four width axes is its jet's direction turned a quarter turn, (x, y)
// to (-y, x): the jet along (0, 1) has axis (-1, 0). On walls no axis is assigned. An oblique
// normal such as (0.7, 0.7, 0) still creates four jets, but their directions stay zero.
INSTANTIATE_TEST_SUITE_P(
    ModeleLocal, Disposition,
    ::testing::Values(
        CasDisposition{"OneJetDown", 1, {0, 0, -1}, false, {{0, 0, -1}}, {}, false, false},
        CasDisposition{"FourWayCeiling", 2, {0, 0, -1}, false,
                       {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}},
                       {{0, 1, 0}, {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}}, false, false},
        CasDisposition{"FourWayOnXWall", 2, {1, 0, 0}, false,
                       {{0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}}, {}, false, false},
        CasDisposition{"FourWayOnYWall", 2, {0, -1, 0}, false,
                       {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}}, {}, false, false},
        CasDisposition{"FourWayOblique", 2, {0.7, 0.7, 0}, false,
                       {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {}, false, false},
        CasDisposition{"SwirlAsBowl", 3, {0, 0, -1}, false, {{0, 0, -1}}, {}, true, false},
        CasDisposition{"SwirlBlowingStraight", 3, {0, 0, -1}, true, {{0, 0, -1}}, {}, false, false},
        CasDisposition{"Helicoidal", 4, {0, 0, -1}, false, {{1, 0, 0}}, {}, true, true},
        CasDisposition{"NozzleOnWall", 7, {1, 0, 0}, false, {{0, 0, 1}}, {}, false, false},
        CasDisposition{"NozzleOnCeiling", 7, {0, 0, -1}, false, {{1, 0, 0}}, {}, false, false},
        CasDisposition{"ShapeFiveHasNoJet", 5, {0, 0, -1}, false, {}, {}, false, false},
        CasDisposition{"UnknownShapeHasNoJet", 9, {0, 0, -1}, false, {}, {}, false, false}),
    [](const auto& info) { return std::string(info.param.nom); });

// Slot groups: a vertical group blows down, G and D by the terminal's normal and rotation.
TEST(ModeleLocal, SlotGroupsTakeTheirDirectionFromLetterAndRotation)
{
    struct Cas
    {
        TNormale3D n;
        TMyPoint3D rotation;
        Dir g, d;
    };
    // In each row D is the opposite of G. Rows two and three share the normal +X and differ by
    // rotation alone, which moves G from +Y to -X.
    const Cas cas[] = {
        {{0, 0, -1}, {0, 0, 0}, {0, -1, 0}, {0, 1, 0}},
        {{1, 0, 0}, {90, 0, 0}, {0, 1, 0}, {0, -1, 0}},
        {{1, 0, 0}, {0, 270, 0}, {-1, 0, 0}, {1, 0, 0}},
        {{0, 1, 0}, {0, 0, 0}, {0, 0, 1}, {0, 0, -1}},
    };
    for (const Cas& c : cas) {
        Salle s(10, 8, 3);
        auto ligne = std::make_unique<TLigneMatriceDiffuseurReglable>();
        // The groups of a row are numbered from 1, so entries 1 to 3 are filled and entry 0 is
        // left alone.
        ligne->config_count = 3;
        ligne->config[1].lettre = "G";
        ligne->config[2].lettre = "D";
        ligne->config[3].lettre = "V";
        ligne->config[3].is_vertical = true;
        s.source->matrice.lignes.Add(std::move(ligne));
        TGraphiqueUnite* u = s.Terminal({0, 0, 1.5}, c.n, 6);
        // Settings also count from 1: this picks the row just added, the sole one in the matrix.
        u->NumConfigFentesReglables = 1;
        u->rotationDeg = c.rotation;
        ASSERT_TRUE(u->CreeJetsSelonForme());
        ASSERT_EQ(u->Jets.Count(), 3);
        const TGraphiqueJet& g = *u->Jets.Items(0);
        const TGraphiqueJet& d = *u->Jets.Items(1);
        const TGraphiqueJet& v = *u->Jets.Items(2);
        // A tolerance is needed here, as turning by an angle can leave tiny remainders where zero
        // is expected.
        EXPECT_NEAR(g.Normale.X, c.g.x, 1e-12);
        EXPECT_NEAR(g.Normale.Y, c.g.y, 1e-12);
        EXPECT_NEAR(g.Normale.Z, c.g.z, 1e-12);
        EXPECT_NEAR(d.Normale.X, c.d.x, 1e-12);
        EXPECT_NEAR(d.Normale.Y, c.d.y, 1e-12);
        EXPECT_NEAR(d.Normale.Z, c.d.z, 1e-12);
        EXPECT_EQ(v.Normale.Z, -1.0);
        // noconfig keeps the one-based group number, which links a jet back to its entry in the
        // matrix row.
        EXPECT_EQ(g.noconfig, 1);
        EXPECT_EQ(v.noconfig, 3);
        EXPECT_EQ(d.Lettre, QStringLiteral("D"));
    }
}

TEST(ModeleLocal, SlotSettingOutsideTheMatrixGivesNoJetsInsteadOfAnError)
{
    Salle s(10, 8, 3);
    s.source->matrice.lignes.Add(std::make_unique<TLigneMatriceDiffuseurReglable>());
    // With one row in the matrix, 1 is the sole number in range; these values test both sides of
    // it, including the next one up and a negative.
    for (int numero : {0, 2, -1, 1000}) {
        TGraphiqueUnite* u = s.Terminal({0, 0, 1.5}, {0, 0, -1}, 6);
        u->NumConfigFentesReglables = numero;
        EXPECT_FALSE(u->CreeJetsSelonForme()) << numero;
        EXPECT_EQ(u->Jets.Count(), 0);
    }
}

TEST(ModeleLocal, BoxOfCircularAndRectangularTerminals)
{
    Salle s(10, 8, 3);
    TGraphiqueUnite* rond = s.Place({1, 1, 1.5}, {0, 0, -1}, 1, 0, 0, 1, 400);
    EXPECT_TRUE(rond->isCirculaire);
    EXPECT_DOUBLE_EQ(rond->DimX, 0.2);
    EXPECT_DOUBLE_EQ(rond->DimY, 0.2);
    EXPECT_DOUBLE_EQ(rond->DimZ, 0.02);
    // On a wall facing X the 400 mm side lies along Y and the 200 mm side along Z, converted to
    // metres.
    TGraphiqueUnite* mural = s.Place({-5, 0, 1}, {1, 0, 0}, 1, 400, 200);
    EXPECT_FALSE(mural->isCirculaire);
    EXPECT_DOUBLE_EQ(mural->DimY, 0.4);
    EXPECT_DOUBLE_EQ(mural->DimZ, 0.2);
    EXPECT_EQ(mural->AxeLargeurForCombined.Y, 1.0);
    // On the left wall with a jet along X: the face is drawn 5 mm into the room.
    EXPECT_NEAR(mural->CentreGraphique.X, -4.995, 1e-12);
    // The jet starts in front of the drawn face: from the centre at -4.995, 0.01 covers half the
    // box's thickness and 0.001 is a gap, giving -4.984.
    EXPECT_NEAR(s.Jet(1).DebutGraphique.X, -4.995 + 0.01 + 0.001, 1e-12);
}

TEST(ModeleLocal, AttachmentToAWallCountsBelowFiveCentimetres)
{
    Salle s(10, 8, 3);
    // The left wall is at -5, so -4.96 is 4 cm away and counts as attached, while -4.94 is 6 cm
    // away and does not.
    EXPECT_TRUE(s.Place({-4.96, 0, 1}, {1, 0, 0})->isUniteColleeAuMurLeft());
    EXPECT_FALSE(s.Place({-4.94, 0, 1}, {1, 0, 0})->isUniteColleeAuMurLeft());
    EXPECT_TRUE(s.Place({4.96, 0, 1}, {-1, 0, 0})->isUniteColleeAuMurRight());
    EXPECT_TRUE(s.Place({0, 0, 1.49}, {0, 0, -1})->isUniteColleeAuMurTop());
}

TEST(ModeleLocal, TurnedTerminalTurnsItsBoxAndItsHorizontalJets)
{
    Salle s(10, 8, 3);
    TGraphiqueUnite* u = s.Terminal({0, 0, 1.5}, {0, 0, -1}, 2, 1000, 400);
    // The rotation is set between Terminal and Prepare so that the box and the jets read below
    // take it into account.
    u->rotationDeg = {0, 0, 90};
    s.Prepare(u);
    // A quarter turn swaps the sides: 1000 mm along X and 400 mm along Y become 0.4 m and 1.0 m.
    EXPECT_NEAR(u->bound.Xmax - u->bound.Xmin, 0.4, 1e-12);
    EXPECT_NEAR(u->bound.Ymax - u->bound.Ymin, 1.0, 1e-12);
    // +X turns to -Y, +Y to +X (turning clockwise seen from above).
    EXPECT_TRUE(u->Jets.Items(0)->Normale.IsDirectionFront());
    EXPECT_TRUE(u->Jets.Items(2)->Normale.IsDirectionRight());
    // The first jet now blows towards -Y, so it starts 1 mm beyond the low Y side of the turned
    // box.
    EXPECT_NEAR(u->Jets.Items(0)->DebutGraphique.Y, u->bound.Ymin - 0.001, 1e-12);

    // At 30 degrees a 600 mm square reaches 0.3 (cos 30 + sin 30) from its centre.
    TGraphiqueUnite* t = s.Terminal({2, 2, 1.5}, {0, 0, -1}, 1, 600, 600);
    t->rotationDeg = {0, 0, 30};
    s.Prepare(t);
    // This gives 0.3 * (0.866 + 0.5), about 0.41, so the box around the centre at 2 runs from
    // about 1.59 to 2.41.
    const double h = 0.3 * (std::cos(M_PI / 6) + std::sin(M_PI / 6));
    EXPECT_NEAR(t->bound.Xmax, 2 + h, 1e-12);
    EXPECT_NEAR(t->bound.Ymin, 2 - h, 1e-12);
    EXPECT_NEAR(t->bound.Zmin, 1.495 - 0.01, 1e-12);
    // Turning about the vertical leaves a downward jet as it is.
    EXPECT_TRUE(t->Jets.Items(0)->Normale.IsDirectionBottom());
}

TEST(ModeleLocal, EffectTestsAndSeasonTemperatures)
{
    Salle s(10, 8, 3, 26, 18);
    // The terminal is 0.2 m from the left wall at -5 and 0.2 m below the ceiling at 1.5, near
    // enough for both effects but far from the floor and the right wall.
    TGraphiqueUnite* u = s.Place({-4.8, 0, 1.3}, {1, 0, 0});
    EXPECT_TRUE(u->IsEffetPlafond());
    EXPECT_FALSE(u->IsEffetSol());
    EXPECT_TRUE(u->IsEffetMurLeft());
    EXPECT_FALSE(u->IsEffetMurRight());
    // The floor is at -1.5, so these heights are 0.29 m and 0.31 m above it, on either side of the
    // limit.
    EXPECT_TRUE(u->IsZEffetSol(-1.21));
    EXPECT_FALSE(u->IsZEffetSol(-1.19));
    // The difference is room minus supply, 26 - 18 = 8 in summer, so a positive value means cold
    // air. In winter the supply at 28 gives -8.
    EXPECT_DOUBLE_EQ(u->DTc(), 8.0);
    EXPECT_TRUE(s.g.local->SouffleDuFroid());
    EXPECT_EQ(s.g.local->GetTemperatureMin(), 18.0);
    s.g.CurrentSaison = 2;
    EXPECT_DOUBLE_EQ(u->DTc(), -8.0);
    EXPECT_EQ(s.g.local->GetTemperatureMax(), 28.0);
    // A supply 0.005 degrees from the winter room temperature of 20 counts as no difference, so
    // the result is exactly zero.
    s.g.local->TempSoufflageHiverDeg = 20.005;
    EXPECT_EQ(u->DTc(), 0.0);
}

// A project room with a four-way diffuser, a swirl diffuser, an extract grille, a slot diffuser
// whose setting is no matrix row, and one zone.
TEST(ModeleLocal, LoadingARoomOfAProject)
{
    TProjet projet(nullptr);
    projet.SetConfortGauche(0.5);
    projet.SetConfortDroite(1.0);
    projet.SetConfortAvant(0.5);
    projet.SetConfortArriere(0.5);
    projet.SetConfortHauteur(1.8);
    TLocal* local = Construit::LocalSeul(projet);
    local->SetLongueur(12);
    local->SetLargeur(8);
    local->SetHauteur(3);
    local->SetTemperatureInterieureEte(26);
    local->SetTemperatureSoufflageEte(17);
    // sens decides whether a terminal blows: 1 and 8 below can get jets, while 3 is an extract and
    // gets none.
    auto ajoute = [&](int forme, int sens, TMyPoint3D c) {
        TUnite* t = Construit::Unite(*local);
        t->SetFormeJetDAir(forme);
        t->Hypotheses().psens_air = sens;
        t->SetCentre(c);
        t->SetNormale3D({0, 0, -1});
        auto ligne = std::make_unique<TBaseTerminalLigne>();
        ligne->LExt_mm = 600;
        ligne->HExt_mm = 600;
        ligne->indicateurs->calculok = true;
        t->SetTerminalLigne(std::move(ligne));
        return t;
    };
    ajoute(2, 1, {-3, 0, 1.5});
    ajoute(3, 8, {3, 0, 1.5});
    ajoute(1, 3, {0, 2, 1.5});
    ajoute(6, 1, {0, -2, 1.5})->SetNumConfigFentesReglables(7);
    auto* zone = new TInterdit(local);
    local->ListeInterdits().Add(zone);
    zone->SetCentre({1, 1, -1});
    zone->SetLongueur(2);
    zone->SetLargeur(1);
    zone->SetHauteur(1);

    auto source = std::make_shared<SourceFixe>();
    TGraphique g(source);
    // Taken before loading, as the test needs the number to rise and not to reach a given value.
    const auto generation = g.Generation();
    g.LoadFromScene2DQuilmo(projet, *local);
    EXPECT_GT(g.Generation(), generation);
    const TGraphiqueLocal& l = *g.local;
    EXPECT_EQ(l.DimX, 12.0);
    EXPECT_EQ(l.TempSoufflageEteDeg, 17.0);
    // The margins are taken off the room's length: 12 - 0.5 - 1.0 = 10.5. Unequal margins shift
    // the centre to -0.25, half the zone's length from its left edge at -5.5.
    EXPECT_DOUBLE_EQ(l.ZoneConfort.DimX, 10.5);
    EXPECT_DOUBLE_EQ(l.ZoneConfort.centre.X, -6 + 0.5 + 5.25);
    EXPECT_DOUBLE_EQ(l.ZoneConfort.Bottom(), -1.5);
    ASSERT_EQ(l.Unites.Count(), 4);
    EXPECT_EQ(l.Unites.Items(0)->Jets.Count(), 4);
    EXPECT_EQ(l.Unites.Items(1)->Jets.Count(), 1);
    EXPECT_EQ(l.Unites.Items(2)->Jets.Count(), 0); // extract
    EXPECT_EQ(l.Unites.Items(3)->Jets.Count(), 0); // setting 7 of an empty matrix
    // The extract has no jets either but raises no warning; the one entry is for the slot
    // diffuser.
    ASSERT_EQ(g.Avertissements().size(), 1u);
    EXPECT_EQ(g.Avertissements()[0].indexUnite, 3);
    EXPECT_EQ(g.Avertissements()[0].numeroConfig, 7);
    // The message is a shared text, so the test puts its own in place and restores the old one
    // afterwards. The text shows the terminal from 1, so index 3 reads as 4.
    const QString ancien = MessagesTraduits::lb_configfenteshorsmatrice;
    MessagesTraduits::lb_configfenteshorsmatrice = QStringLiteral("terminal %d, setting %d");
    EXPECT_EQ(g.Avertissements()[0].Texte(), QStringLiteral("terminal 4, setting 7"));
    MessagesTraduits::lb_configfenteshorsmatrice = ancien;
    // Tags run on from one terminal to the next: the four-way diffuser has four jets, so the
    // swirl's jet is the fifth.
    EXPECT_EQ(l.Unites.Items(1)->Jets.Items(0)->Tag, 5);
    ASSERT_EQ(l.Interdits.Count(), 1);
    // The top is the centre height plus half the zone's height: -1 + 0.5.
    EXPECT_EQ(l.Interdits.Items(0)->Zmax(), -0.5);
}

TEST(ModeleLocal, NearestFaceOfAZoneInTheTopView)
{
    TGraphiqueInterdit z;
    z.centre = {0, 0, 0};
    z.DimX = 4;
    z.DimY = 2;
    z.DimZ = 1;
    struct Cas
    {
        TMyPoint3D g;
        int face;
        double distance;
    };
    // Faces are numbered 1 for +Y, 2 for -Y, 3 for -X and 4 for +X, and the distance goes to the
    // middle of the face. From (0.5, -3) to (0, -1) that is 0.5 across and 2 along. The last point
    // lies inside the zone and gives face 4, measured to (2, 0).
    for (const Cas& c : {Cas{{0, 2, 0}, 1, 1.0}, Cas{{0.5, -3, 0}, 2, std::hypot(0.5, 2.0)},
                         Cas{{-4, 0.5, 0}, 3, std::hypot(2.0, 0.5)}, Cas{{3, 0, 0}, 4, 1.0},
                         Cas{{0.2, 0.1, 0}, 4, std::hypot(1.8, 0.1)}}) {
        double d = 0;
        TMyPoint3D milieu, a1, a2;
        int face = 0;
        z.GetFaceLaPlusProcheDe(c.g, d, milieu, a1, a2, face);
        EXPECT_EQ(face, c.face) << c.g.X << " " << c.g.Y;
        EXPECT_NEAR(d, c.distance, 1e-12);
    }
}

} // namespace
