/*
 * Builds small rooms in memory, computes their air jets and checks the 3D scene made from them:
 * which nodes exist, their materials, texture coordinates, camera fit and legends. The usual path
 * is to place a terminal, call CalculeJetsDairs, then CreateScene3D, and look the nodes up by name
 * or through the members of TGraphiqueScene. UpdateSceneJetDairs refreshes a scene already built,
 * so it is called after CreateScene3D. Two tests change state that outlives the room, the texture
 * store and the translated messages, and put it back for the tests that follow.
 */
#include "airflow/JetFixture.h"
#include "model/MessagesTraduits.h"
#include "platform/SceneProjection.h"
#include "vue3d/HaloTicker.h"
#include "vue3d/SceneTextures.h"
#include "vue3d/SceneViews.h"
#include "vue3d/TGraphiqueScene.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QtMath>

#include <cmath>

namespace {

// The two literals are joined with no separator between them, so QUILMO_SOURCE_DIR has to end with
// a slash.
const QString Ressource = QStringLiteral(QUILMO_SOURCE_DIR) + QStringLiteral("Ressource/");

// A 6 × 4 × 2.4 m room with an occupied zone, cooled in summer and heated in winter.
struct SceneSalle : Salle
{
    Scene scene;
    // g belongs to the base Salle, so it exists before graph takes its address and is destroyed
    // after it. For the same reason scene is declared before graph.
    TGraphiqueScene graph{&g};

    // The arguments set the summer temperatures only; winter is fixed at 20 in the room and 30 at
    // the supply. The default 25 and 20 give a cooled room.
    SceneSalle(double ambianteEte = 25, double soufflageEte = 20) : Salle(6, 4, 2.4, ambianteEte, soufflageEte)
    {
        g.local->TempAmbianteHiverDeg = 20;
        g.local->TempSoufflageHiverDeg = 30;
        g.local->ZoneConfort.DimX = 4;
        g.local->ZoneConfort.DimY = 2;
        g.local->ZoneConfort.DimZ = 1.8;
        // The origin is the middle of the room, so the floor is at -1.2. A zone 1.8 high centred
        // at -0.3 runs from -1.2 to 0.6 and thus stands on the floor.
        g.local->ZoneConfort.centre = {0, 0, -0.3};
        graph.PathRessource = Ressource;
        graph.ViewportPixels = QSize(1280, 800);
    }
    // Gives null before the first CreateScene3D, when no node has the name, and also when the node
    // found is not a SceneMeshNode, such as the halo's particles.
    SceneMeshNode* Mesh(const QString& name) const
    {
        return dynamic_cast<SceneMeshNode*>(graph.dummy ? graph.dummy->FindByName(name) : nullptr);
    }
};

// Takes the first texture coordinate of each vertex, the one that places the vertex along the
// palette picture; the second is not looked at.
std::vector<float> Us(const SceneMeshNode& m)
{
    std::vector<float> u;
    for (const QVector2D& t : m.Data.TexCoords)
        u.push_back(t.x());
    return u;
}

} // namespace

TEST(TGraphiqueScene, AWallGrilleBlowingTowardsMinusXShowsItsGrilleOnThatFaceOnly)
{
    SceneSalle s;
    // x = 3 is the wall of the 6 m room, and 0.6 * 1.2 puts the terminal at 0.72, which is 60 % of
    // the way from mid-height to the ceiling.
    s.Place({3, 0, 0.6 * 1.2}, {-1, 0, 0}, 1, 300, 150);
    s.g.CalculeJetsDairs(1);
    s.graph.CreateScene3D(s.scene);
    ASSERT_EQ(s.graph.TabMeshFace.size(), 1u);
    const auto& slots = s.graph.TabMeshFace[0];
    // Slots are numbered from 1 to 6 like the faces, so the loop starts at 1 and leaves entry 0
    // alone.
    for (int slot = 1; slot <= 6; ++slot) {
        ASSERT_NE(slots[size_t(slot)], nullptr);
        const bool grille = slot == 1;  // slot 1 is face 1, −X
        EXPECT_EQ(slots[size_t(slot)]->Material->Name,
                  grille ? QStringLiteral("LightMaterialSourceGrille") : QStringLiteral("LightMaterialSourceGrey"))
            << slot;
    }
    EXPECT_NE(s.Mesh(QStringLiteral("MeshJetDair00010001")), nullptr);
    EXPECT_NE(s.Mesh(QStringLiteral("TStrokeCubeLocal")), nullptr);
    EXPECT_FALSE(s.graph.isTwisted);
}

// A round terminal fills slots 1 to 3 and leaves slot 4 null, so code that walks the slots must
// test each pointer. The grille's vertices share the coordinate (0, 0), so the whole disc takes a
// single point of the picture.
TEST(TGraphiqueScene, ARoundCeilingTerminalBlowingDownShowsItsGrilleOnItsLowerDisc)
{
    SceneSalle s;
    s.Place({0, 0, 1.2}, {0, 0, -1}, 1, 0, 0, 1, 400);
    s.g.CalculeJetsDairs(1);
    s.graph.CreateScene3D(s.scene);
    const auto& slots = s.graph.TabMeshFace[0];
    EXPECT_EQ(slots[1]->Material->Name, QStringLiteral("LightMaterialSourceGrey"));
    EXPECT_EQ(slots[2]->Material->Name, QStringLiteral("LightMaterialSourceGrille"));
    EXPECT_EQ(slots[3]->Material->Name, QStringLiteral("LightMaterialSourceGrey"));
    EXPECT_EQ(slots[4], nullptr);
    for (const QVector2D& t : slots[2]->Data.TexCoords)
        EXPECT_EQ(t, QVector2D(0, 0));
}

TEST(TGraphiqueScene, ACeilingTerminalTurned30DegreesHasItsGrillesWhereItsJetsLeave)
{
    SceneSalle s;
    TGraphiqueUnite* u = s.Terminal({0, 0, 1.2}, {0, 0, -1}, 2, 600, 600);
    // The turn is set before Prepare and before the jets are computed, so that the jets and the
    // box are both derived from the turned terminal.
    u->rotationDeg.Z = 30;
    s.Prepare(u);
    s.g.CalculeJetsDairs(1);
    s.graph.CreateScene3D(s.scene);
    const auto& slots = s.graph.TabMeshFace[0];
    ASSERT_EQ(u->Jets.Count(), 4);
    for (int j = 0; j < u->Jets.Count(); ++j) {
        const TGraphiqueJet& jet = *u->Jets[j];
        const QVector3D dir(float(jet.Normale.X), float(jet.Normale.Y), float(jet.Normale.Z));
        // The face of the turned box that looks along the jet carries the grille.
        int best = 0;
        // The dot product of two unit vectors is never below -1, so starting at -2 makes the first
        // face a candidate and best is a real slot after the loop.
        float bestDot = -2;
        for (int slot = 1; slot <= 6; ++slot) {
            const SceneMeshNode& f = *slots[size_t(slot)];
            // mapVector applies the turn and scale of the node without its translation, as a
            // direction needs; normalizing then removes the scale. One normal is enough because a
            // face of the box is flat.
            const QVector3D n = f.WorldTransform().mapVector(f.Data.Normals[0]).normalized();
            if (QVector3D::dotProduct(n, dir) > bestDot) {
                bestDot = QVector3D::dotProduct(n, dir);
                best = slot;
            }
        }
        // The tolerance allows about 2.5 degrees between face and jet. A box left unturned would
        // give cos 30° = 0.866 and fail.
        EXPECT_NEAR(bestDot, 1.0f, 1e-3) << j;
        EXPECT_EQ(slots[size_t(best)]->Material->Name, QStringLiteral("LightMaterialSourceGrille")) << j;
    }
    // Top and bottom of a horizontal-jet diffuser stay grey.
    EXPECT_EQ(slots[3]->Material->Name, QStringLiteral("LightMaterialSourceGrey"));
    EXPECT_EQ(slots[4]->Material->Name, QStringLiteral("LightMaterialSourceGrey"));
}

// Follows one jet mesh through three states: summer in a flat colour, winter in a flat colour,
// then winter with the temperature gradient. The scene is built once and only refreshed
// afterwards, so the test also proves that a refresh rewrites the vertices and the material.
TEST(TGraphiqueScene, JetColourFollowsTheSeasonOrTheTemperature)
{
    SceneSalle s;
    s.Place({3, 0, 0.72}, {-1, 0, 0}, 1, 300, 150);
    s.g.CalculeJetsDairs(1);
    s.graph.CreateScene3D(s.scene);
    SceneMeshNode* jet = s.Mesh(QStringLiteral("MeshJetDair00010001"));
    ASSERT_NE(jet, nullptr);
    const TGraphiqueJet& j = s.Jet();
    // Points of a section are numbered from 1 and entry 0 is not a point, hence the size less one.
    // Sections are numbered from 1 too, as Ame(1) shows.
    const size_t n = j.Ame(1).cercleRotated.size() - 1;
    ASSERT_EQ(jet->Data.Positions.size(), SceneMeshes::JetShellVertexCount(size_t(j.NbAmes()), n));
    EXPECT_TRUE(jet->TwoSided);
    // A jet towards −X has its quads wound the other way round.
    EXPECT_EQ(std::vector<uint32_t>(jet->Data.Indices.begin(), jet->Data.Indices.begin() + 6),
              (std::vector<uint32_t>{0, 2, 1, 3, 5, 4}));
    // Without the gradient the whole jet sits at one place of the palette: 0.3 here for summer and
    // 0.9 below for winter.
    for (float u : Us(*jet))
        EXPECT_FLOAT_EQ(u, 0.3f);
    EXPECT_EQ(jet->Material->Name, QStringLiteral("LightMaterialSourcePaletteFroid"));

    // Winter, computed again: the same mesh is refilled in the warm palette.
    s.g.CalculeJetsDairs(2);
    // The season is set on the model as well as passed to the computation, and before the refresh,
    // so that the colours are chosen for the same season as the jets.
    s.g.CurrentSaison = 2;
    s.graph.UpdateSceneJetDairs();
    // The node must be the same object, not just one of the same name: the pointer taken before
    // the refresh is read again in the checks below.
    EXPECT_EQ(s.Mesh(QStringLiteral("MeshJetDair00010001")), jet);
    for (float u : Us(*jet))
        EXPECT_FLOAT_EQ(u, 0.9f);
    EXPECT_EQ(jet->Material->Name, QStringLiteral("LightMaterialSourcePaletteChaud"));

    // With the gradient: u is the point's place between the room's lowest and highest temperature;
    // the first quad takes the first point of the second section.
    s.graph.isDegradeTemperature = true;
    s.graph.UpdateSceneJetDairs();
    const double tmin = s.g.local->GetTemperatureMin(), tmax = s.g.local->GetTemperatureMax();
    // The expected value is divided by this range, so the test stops here if the two temperatures
    // are too close. On a scale from 20 to 30, a point at 25 would give u = 0.5.
    ASSERT_GT(tmax - tmin, 1.0);
    const double t = j.Ame(2).cercleRotated[1].TempDeg;
    // The first quad owns vertices 0 to 5, two triangles that share no vertex, and the six carry
    // the same temperature.
    for (size_t v = 0; v < 6; ++v)
        EXPECT_NEAR(jet->Data.TexCoords[v].x(), (t - tmin) / (tmax - tmin), 1e-6);
    for (float u : Us(*jet)) {
        EXPECT_GE(u, 0.0f);
        EXPECT_LE(u, 1.0f);
    }
}

// With supply and room both at 22 the scale has no width and a division would have no meaning, so
// u falls back to 1 along the whole jet.
TEST(TGraphiqueScene, SupplyAtAmbientWithTheGradientGivesUOfOne)
{
    SceneSalle s(22, 22);
    s.Place({3, 0, 0.72}, {-1, 0, 0}, 1, 300, 150);
    s.g.CalculeJetsDairs(1);
    s.graph.isDegradeTemperature = true;
    s.graph.CreateScene3D(s.scene);
    for (float u : Us(*s.Mesh(QStringLiteral("MeshJetDair00010001"))))
        EXPECT_FLOAT_EQ(u, 1.0f);
    // The arguments are the lowest, the highest and the temperature to place. A width of 0.00005
    // counts as none and gives 1, where the plain formula would give 200000. On a real scale, 22.5
    // between 20 and 30 gives 2.5 / 10 = 0.25.
    EXPECT_DOUBLE_EQ(s.graph.GetCouleurSurEchelleTemperature(20, 20.00005, 30), 1);
    EXPECT_DOUBLE_EQ(s.graph.GetCouleurSurEchelleTemperature(20, 30, 22.5), 0.25);
}

TEST(TGraphiqueScene, TransparentColourAddsAlphaMinusOne)
{
    // Asking for 50 on an opaque colour gives 0x31, which is 49: 255 + 50 = 305 wraps to 49 in one
    // byte. A colour whose top byte is 0 loses nothing, so 0 with 0 stays 0 and does not become
    // 0xFF.
    EXPECT_EQ(TGraphiqueScene::GetCouleurTransparent(0xFFFF0000, 50), 0x31FF0000u);
    EXPECT_EQ(TGraphiqueScene::GetCouleurTransparent(0x00000000, 0), 0x00000000u);
    SceneSalle s;
    s.graph.CreateScene3D(s.scene);
    // The comfort zone is drawn in the very colour computed above, and it needs neither a terminal
    // nor a computed jet to exist.
    const SceneMeshNode* confort = s.Mesh(QStringLiteral("TStrokeCubeLocalConfort"));
    ASSERT_NE(confort, nullptr);
    EXPECT_EQ(confort->Material->Color.rgba(), 0x31FF0000u);
}

// Covers a room with no terminal and one whose jets were not computed; both must still give a
// scene. The ten wall triangles are five faces of two triangles each, the sixth face being the
// separate floor mesh.
TEST(TGraphiqueScene, ARoomWithoutTerminalsOrWithUncomputedJetsHasNoJetObject)
{
    SceneSalle vide;
    vide.g.local->AjouteInterdit({1, 1, -0.7}, 1, 1, 1);
    vide.graph.CreateScene3D(vide.scene);
    EXPECT_NE(vide.graph.MeshMur, nullptr);
    EXPECT_NE(vide.graph.MeshSol, nullptr);
    EXPECT_EQ(vide.graph.MeshContour->Data.Positions.size(), 64u);
    EXPECT_NE(vide.graph.CubeRepereXYZ, nullptr);
    ASSERT_EQ(vide.graph.CubesInterdits.size(), 1u);
    EXPECT_EQ(vide.graph.CubesInterdits[0]->Material->Name, QStringLiteral("LightMaterialSourceSteel"));
    // The walls have no floor; the floor is the parquet.
    EXPECT_EQ(vide.graph.MeshMur->Data.TriangleCount(), 10u);
    EXPECT_EQ(vide.graph.MeshSol->Material->Name, QStringLiteral("LightMaterialSourceParquet"));

    // The terminal gets its box, hence one entry in TabMeshFace, but no jet mesh is made until
    // CalculeJetsDairs has run.
    SceneSalle pasCalcule;
    pasCalcule.Place({3, 0, 0.72}, {-1, 0, 0}, 1, 300, 150);
    pasCalcule.graph.CreateScene3D(pasCalcule.scene);
    EXPECT_EQ(pasCalcule.Mesh(QStringLiteral("MeshJetDair00010001")), nullptr);
    EXPECT_EQ(pasCalcule.graph.TabMeshFace.size(), 1u);
}

TEST(TGraphiqueScene, TheSceneIsTheSameWhenBuiltTwice)
{
    SceneSalle s;
    s.Place({3, 0, 0.72}, {-1, 0, 0}, 1, 300, 150);
    s.g.CalculeJetsDairs(1);
    s.graph.CreateScene3D(s.scene);
    const size_t triangles = s.scene.VisibleTriangleCount();
    const int children = s.graph.dummy->ChildCount();
    // Copied by value, as the second build may move or replace the camera.
    const QVector3D cam = s.graph.camera->Position;
    // The scene is handed over again without being cleared by the caller, so CreateScene3D has to
    // remove what its previous call added. Nodes left behind would show up in the triangle and
    // child counts.
    s.graph.CreateScene3D(s.scene);
    EXPECT_EQ(s.scene.VisibleTriangleCount(), triangles);
    EXPECT_EQ(s.graph.dummy->ChildCount(), children);
    EXPECT_EQ(s.graph.camera->Position, cam);
    EXPECT_EQ(s.scene.Root().ChildCount(), 2);  // the rig and the room's root, nothing left over
}

TEST(TGraphiqueScene, HelicoidalJetsGetATurningHalo)
{
    SceneSalle s;
    s.Place({0, 0, 1.2}, {0, 0, -1}, 4, 0, 0, 1, 500);
    s.g.CalculeJetsDairs(1);
    s.graph.CreateScene3D(s.scene);
    EXPECT_TRUE(s.graph.isTwisted);
    auto* halo = dynamic_cast<SceneParticlesNode*>(s.graph.dummy->FindByName(QStringLiteral("MeshHalo00010001")));
    ASSERT_NE(halo, nullptr);
    // A particle is just a centre here; the four corners in Shape are one quad shared by the whole
    // halo.
    EXPECT_EQ(halo->Centers.size(), size_t(s.g.Qualite.NbParticulesHalo));
    EXPECT_EQ(halo->Shape.Positions.size(), 4u);
    EXPECT_FLOAT_EQ(halo->Opacity, 0.6f);
    EXPECT_EQ(halo->Material->Name, QStringLiteral("LightMaterialSourceBlueHalo"));
    const SceneMeshNode* bol = s.Mesh(QStringLiteral("MeshJetDair00010001"));  // the jet mesh is still there
    ASSERT_NE(bol, nullptr);
    // A bowl: an upper and a lower shell.
    const TGraphiqueJet& j = s.Jet();
    ASSERT_TRUE(j.isBol);
    // The bowl's outlines are numbered from 1 as well. The upper and lower shells have the same
    // layout, hence twice the vertex count of a plain jet.
    const size_t n = j.Ame(1).BolSuperieur.size() - 1;
    EXPECT_EQ(bol->Data.Positions.size(), 2 * SceneMeshes::JetShellVertexCount(size_t(j.NbAmes()), n));

    // A copy is needed because turning the halo changes Centers in place.
    const std::vector<QVector3D> before = halo->Centers;
    const auto version = halo->Version();
    // The loop starts at 1 so that it stops one call short of a step: with nine frames to a step
    // it makes eight calls, and none of them may touch the centres or raise the version.
    for (int f = 1; f < HaloTicker::FramesParPas; ++f)
        EXPECT_FALSE(s.graph.ProcessHaloFrame());
    EXPECT_EQ(halo->Version(), version);
    EXPECT_TRUE(s.graph.ProcessHaloFrame());  // the ninth frame turns it one degree
    // Tag holds the number of degrees turned so far.
    EXPECT_EQ(halo->Tag, 1);
    EXPECT_GT(halo->Version(), version);
    EXPECT_EQ(halo->Centers.size(), before.size());
    EXPECT_NE(halo->Centers, before);

    // Once the model is reloaded into another room, the old scene is never turned.
    s.g.local->Unites.Delete(0);
    // Two whole steps are played, so a halo still linked to the deleted terminal would have turned
    // at least once and returned true.
    for (int f = 0; f < 2 * HaloTicker::FramesParPas; ++f)
        EXPECT_FALSE(s.graph.ProcessHaloFrame());
}

TEST(TGraphiqueScene, FrontViewIsFittedAndTerminalBoundsAreOptional)
{
    SceneSalle s;
    s.Place({3, 0, 0.72}, {-1, 0, 0}, 1, 300, 150);
    s.g.CalculeJetsDairs(1);
    s.graph.CreateScene3D(s.scene);
    EXPECT_EQ(s.graph.DummyCam->RotationDeg, QVector3D(-90, 0, 0));
    // Made after the build, because the projection has to use the camera as CreateScene3D has
    // fitted it.
    const SceneProjection proj(*s.graph.camera, s.graph.ViewportPixels);
    // The fit is judged on the room's outline and the axis marker together, since both must stay
    // on screen.
    const auto room = UniteBounds(proj.ScreenBounds(*s.graph.StrokeCube), proj.ScreenBounds(*s.graph.CubeRepereXYZ));
    ASSERT_TRUE(room);
    const QSizeF wh(s.graph.ViewportPixels);
    // Both checks are needed: a room shrunk to a dot would pass Inside, and one larger than the
    // window could reach its edges. Together they mean as large as possible without being cut.
    EXPECT_TRUE(SceneViews::Inside(*room, wh));
    EXPECT_TRUE(SceneViews::Touching(*room, wh));
    const auto b = s.graph.GetScreenBounds(1);
    ASSERT_TRUE(b);
    EXPECT_TRUE(room->contains(b->center()));
    // Terminals are numbered from 1, so with a single one both 0 and 2 give no bounds rather than
    // an empty rectangle.
    EXPECT_FALSE(s.graph.GetScreenBounds(0));
    EXPECT_FALSE(s.graph.GetScreenBounds(2));
    // Every view ends fitted.
    for (int v = 1; v <= 6; ++v) {
        s.graph.SetCamera(v);
        // SetCamera moves the camera, so each view needs its own projection; the one made before
        // the loop describes the front view.
        const SceneProjection p(*s.graph.camera, s.graph.ViewportPixels);
        const auto u = UniteBounds(p.ScreenBounds(*s.graph.StrokeCube), p.ScreenBounds(*s.graph.CubeRepereXYZ));
        EXPECT_TRUE(u && SceneViews::Inside(*u, wh) && SceneViews::Touching(*u, wh)) << v;
    }
}

TEST(TGraphiqueScene, LegendsFollowTheSupplyAndTheGradient)
{
    struct Case
    {
        double ambiante, soufflage;
        bool degrade;
        const char* swatch;
    };
    const Case cases[] = {{25, 20, false, "paletteBleu.png"}, {20, 30, false, "paletteRouge.png"},
                          {25, 20, true, "paletteFroid.png"}, {20, 30, true, "paletteChaud.png"}};
    for (const Case& c : cases) {
        // Heating is obtained by a supply warmer than the room, through the summer arguments and
        // without changing the season. The legend must therefore follow the two temperatures: for
        // 25 and 20 it is cold and runs from 20 to 25.
        SceneSalle s(c.ambiante, c.soufflage);
        s.graph.isDegradeTemperature = c.degrade;
        s.graph.CreateScene3D(s.scene);
        EXPECT_EQ(s.graph.EtatLegende().ImageTwisted, QString::fromLatin1(c.swatch));
        EXPECT_EQ(s.graph.EtatLegende().Froid, c.soufflage < c.ambiante);
        EXPECT_EQ(s.graph.EtatLegende().TempMin, QString::number(std::min(c.ambiante, c.soufflage)));
        EXPECT_EQ(s.graph.EtatLegende().TempMax, QString::number(std::max(c.ambiante, c.soufflage)));
        ASSERT_FALSE(s.scene.Overlays.empty());
    }
}

TEST(TGraphiqueScene, TheHelicoidalLegendKeepsItsTextsInsideItsFrame)
{
    // The English texts wrap to more lines than the French ones the frame was sized for.
    struct Texte
    {
        QString& cible;
        QString ancien;
        // ancien is filled from the old text before the body overwrites it. The destructor puts it
        // back even when an ASSERT leaves the test early, so other tests read the normal texts.
        Texte(QString& c, const char* t) : cible(c), ancien(c) { cible = QString::fromLatin1(t); }
        ~Texte() { cible = ancien; }
    };
    Texte t1(MessagesTraduits::lb_enveloppe_du_jet_dair, "Air jet envelope");
    Texte t2(MessagesTraduits::lb_mouvement_dair_induit_par_le_jet, "Air movement induced by the jet");
    SceneSalle s;
    s.Place({0, 0, 1.2}, {0, 0, -1}, 4, 0, 0, 1, 500);
    s.g.CalculeJetsDairs(1);
    s.graph.CreateScene3D(s.scene);
    ASSERT_TRUE(s.graph.isTwisted);
    ASSERT_FALSE(s.scene.Overlays.empty());
    const QSize taille(400, 300);
    QImage img(taille, QImage::Format_RGB32);
    // A white ground means that a dark pixel can only come from what the overlay paints.
    img.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // pixels are read.
        QPainter p(&img);
        s.scene.Overlays[0](p, taille);
    }
    // toAlignedRect rounds outwards, so a pixel partly covered by the frame counts as inside.
    const QRect cadre = SceneViews::PlaceLegends(QSizeF(taille), false, true).Twisted.toAlignedRect();
    int dedans = 0, dehors = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 100)
                ++(cadre.contains(x, y) ? dedans : dehors);
    // Without this lower bound the next check would pass on an image where nothing had been drawn.
    EXPECT_GT(dedans, 50) << "the texts are drawn";
    EXPECT_EQ(dehors, 0) << "no letter outside the frame";
    // Within the frame, the text of each band stays in its band: no dark pixel on the frame's edges.
    for (int x = cadre.left(); x <= cadre.right(); ++x)
        for (int y : {cadre.top(), cadre.top() + 1, cadre.bottom() - 1, cadre.bottom()})
            EXPECT_GE(qGray(img.pixel(x, y)), 100) << x << "," << y;
}

TEST(TGraphiqueScene, AMissingPictureGivesAFlatColourAndTheSceneIsStillBuilt)
{
    // The texture store is static and shared by the tests. It is reset first so that pictures
    // found earlier do not hide the missing folder, and again at the end so that the flat colours
    // do not reach later tests.
    SceneTextures::Reset();
    SceneSalle s;
    s.graph.PathRessource = QStringLiteral("/nonexistent/folder/");
    s.Place({3, 0, 0.72}, {-1, 0, 0}, 1, 300, 150);
    s.g.CalculeJetsDairs(1);
    s.graph.CreateScene3D(s.scene);
    EXPECT_NE(s.Mesh(QStringLiteral("MeshJetDair00010001")), nullptr);
    const auto parquet = s.scene.Material(QStringLiteral("LightMaterialSourceParquet"));
    ASSERT_EQ(parquet->Texture.size(), QSize(1, 1));
    EXPECT_EQ(parquet->Texture.pixelColor(0, 0), SceneTextures::FallbackColor(QStringLiteral("parquet.png")));
    EXPECT_FALSE(SceneTextures::TakeUnreported().isEmpty());
    s.graph.CreateScene3D(s.scene);
    EXPECT_TRUE(SceneTextures::TakeUnreported().isEmpty());  // reported once
    SceneTextures::Reset();
}

TEST(TGraphiqueScene, SectionSpheresExistOnlyWhenAskedAtTheBuild)
{
    SceneSalle s;
    s.Place({3, 0, 0.72}, {-1, 0, 0}, 1, 300, 150);
    s.g.CalculeJetsDairs(1);
    s.graph.CreateScene3D(s.scene);
    EXPECT_EQ(s.graph.dummy->FindByName(TGraphiqueScene::NomSphere(1, 1, 1)), nullptr);
    s.graph.DrawSpheresAme = true;
    s.graph.UpdateSceneJetDairs();  // a refresh creates nothing
    EXPECT_EQ(s.graph.dummy->FindByName(TGraphiqueScene::NomSphere(1, 1, 1)), nullptr);
    s.graph.CreateScene3D(s.scene);
    const TGraphiqueJet& j = s.Jet();
    for (int k = 1; k <= j.NbAmes(); ++k) {
        SceneNode* sphere = s.graph.dummy->FindByName(TGraphiqueScene::NomSphere(1, 1, k));
        ASSERT_NE(sphere, nullptr) << k;
        EXPECT_NEAR(sphere->Position.x(), j.Ame(k).centre.X, 1e-5);
        // A section that is not visible still gets its sphere, only hidden, so the lookup by name
        // succeeds for each section.
        EXPECT_EQ(sphere->Visible, j.Ame(k).visible);
    }
    // Each number is padded to four digits, so 12 and 3 give 00120003 and the parts of a name
    // cannot run into each other.
    EXPECT_EQ(TGraphiqueScene::NomSphere(1, 2, 3), QStringLiteral("SphereJetDair000100020003"));
    EXPECT_EQ(TGraphiqueScene::NomJet(12, 3), QStringLiteral("MeshJetDair00120003"));
}
