/*
 * Checks how scene nodes combine transforms, opacity and visibility, how meshes and materials
 * behave, and how world points land in a picture. The tree tests keep the raw pointers that Add
 * returns, change fields through them and read back derived values. The projection tests put a
 * camera in a rig of its own, build a SceneProjection from it and a picture size, then ask for
 * points or bounds. Expected coordinates are worked out by hand, so a changed axis, winding or
 * order of operations shows as a wrong number.
 */
#include "platform/Scene3D.h"
#include "platform/SceneProjection.h"

#include <gtest/gtest.h>

#include <QtMath>

#include <cmath>

namespace {

// Each axis is compared on its own, so a failure names the component that is off. The tolerance
// absorbs the rounding a 90 degree turn leaves in floats.
void ExpectNear(const QVector3D& a, const QVector3D& b, float tol = 1e-4f)
{
    EXPECT_NEAR(a.x(), b.x(), tol);
    EXPECT_NEAR(a.y(), b.y(), tol);
    EXPECT_NEAR(a.z(), b.z(), tol);
}

// The two triangles share the diagonal from corner 0 to corner 2. The parent owns the new node, so
// the returned pointer is borrowed and must not be deleted.
SceneMeshNode* AddQuad(SceneNode& parent, const QVector3D& centre, float half)
{
    auto* m = parent.Add<SceneMeshNode>(QStringLiteral("quad"));
    m->Data.Resize(4, 6);
    m->Data.Positions = {centre + QVector3D(-half, -half, 0), centre + QVector3D(-half, half, 0),
                         centre + QVector3D(half, half, 0), centre + QVector3D(half, -half, 0)};
    m->Data.Indices = {0, 1, 2, 0, 2, 3};
    return m;
}

} // namespace

TEST(SceneGraph, RotationTurnsAboutTheRotationCentreAfterScaling)
{
    SceneNode n;
    n.RotationDeg = QVector3D(0, 0, 90);
    n.RotationCenter = QVector3D(1, 0, 0);
    ExpectNear(n.LocalTransform().map(QVector3D(1, 0, 0)), QVector3D(1, 0, 0));
    ExpectNear(n.LocalTransform().map(QVector3D(2, 0, 0)), QVector3D(1, 1, 0));
    n.Position = QVector3D(0, 0, 5);
    n.Scale = QVector3D(2, 2, 2);
    // Scale comes first: (1, 0, 0) becomes (2, 0, 0), turns about the unscaled centre to (1, 1,
    // 0), then Position lifts it to z = 5. Scaling after the turn would give (2, 0, 5).
    ExpectNear(n.LocalTransform().map(QVector3D(1, 0, 0)), QVector3D(1, 1, 5));
}

TEST(SceneGraph, RotationsApplyZThenYThenX)
{
    // A point on +Z turned 90 degrees about Y lands on +X; X's turn after it leaves it there.
    SceneNode n;
    n.RotationDeg = QVector3D(90, 90, 0);
    ExpectNear(n.LocalTransform().map(QVector3D(0, 0, 1)), QVector3D(1, 0, 0));
    n.RotationDeg = QVector3D(90, 0, 90);
    // Z takes +X to +Y, then X takes +Y to +Z. With X first the point would end on +Y, so this
    // case fixes the order of those two.
    ExpectNear(n.LocalTransform().map(QVector3D(1, 0, 0)), QVector3D(0, 0, 1));
}

TEST(SceneGraph, WorldTransformOpacityAndVisibilityComeDownTheTree)
{
    SceneNode root;
    auto* a = root.Add<SceneNode>(SceneNode::Type::Group, QStringLiteral("a"));
    auto* b = a->Add<SceneNode>(SceneNode::Type::Group, QStringLiteral("b"));
    a->Position = QVector3D(1, 0, 0);
    b->Position = QVector3D(0, 2, 0);
    a->Opacity = 0.5f;
    b->Opacity = 0.6f;
    ExpectNear(b->WorldTransform().map(QVector3D()), QVector3D(1, 2, 0));
    EXPECT_NEAR(b->WorldOpacity(), 0.3f, 1e-6);
    EXPECT_TRUE(b->WorldVisible());
    // Only the parent is switched off, so b has to ask its ancestors as well as its own flag.
    a->Visible = false;
    EXPECT_FALSE(b->WorldVisible());
}

TEST(SceneGraph, FindByNameSearchesTheWholeSubtreeAndRemoveGivesTheNodeBack)
{
    SceneNode root;
    auto* a = root.Add<SceneNode>(SceneNode::Type::Group, QStringLiteral("a"));
    auto* deep = a->Add<SceneMeshNode>(QStringLiteral("MeshJetDair00010002"));
    EXPECT_EQ(root.FindByName(QStringLiteral("MeshJetDair00010002")), deep);
    EXPECT_EQ(root.FindByName(QStringLiteral("MeshJetDair0001")), nullptr);
    // Ownership passes to the caller. Holding it in owned keeps deep alive for the checks below,
    // where a second removal finds no such child and returns null.
    auto owned = a->RemoveChild(deep);
    ASSERT_EQ(owned.get(), deep);
    EXPECT_EQ(owned->Parent(), nullptr);
    EXPECT_EQ(root.FindByName(QStringLiteral("MeshJetDair00010002")), nullptr);
    EXPECT_EQ(a->RemoveChild(deep), nullptr);
}

TEST(SceneGraph, EachVertexTakesTheNormalOfTheLastTriangleUsingIt)
{
    SceneMeshData d;
    d.Resize(4, 6);
    // Vertex 0 is shared by a floor-like triangle and a wall-like one; the wall comes last.
    d.Positions = {QVector3D(0, 0, 0), QVector3D(0, 1, 0), QVector3D(1, 1, 0), QVector3D(0, 0, 1)};
    d.Indices = {0, 1, 2, 0, 3, 1};
    // For a triangle a, b, c the normal points along (c - a) x (b - a). For 0, 3, 1 that is (0, 1,
    // 0) x (0, 0, 1) = (1, 0, 0), which replaces the (0, 0, 1) vertex 0 had from the first
    // triangle. Nothing is averaged, so triangle order matters.
    d.ComputeFaceNormals();
    ExpectNear(d.Normals[2], QVector3D(0, 0, 1));   // clockwise seen from above: shows upwards
    ExpectNear(d.Normals[0], QVector3D(1, 0, 0));   // taken from the second triangle
    ExpectNear(d.Normals[3], QVector3D(1, 0, 0));
    EXPECT_TRUE(d.IsValid());
    d.Indices.push_back(7);
    EXPECT_FALSE(d.IsValid());
}

// Welding keeps every triangle's corners exactly as they were and shares only identical vertices.
TEST(SceneGraph, WeldingSharesOnlyVerticesThatDrawTheSame)
{
    // n2 and t2 belong to corner 4, the second copy of position (1, 1, 0). Corners 0 and 3 match,
    // so six vertices weld to four when corner 4 equals corner 2, and to five when it differs.
    auto quad = [](QVector3D n2, QVector2D t2) {
        // Two triangles with their own corners, as the jet shells are built.
        SceneMeshData d;
        d.Positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        d.Normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, n2, {0, 0, 1}};
        d.TexCoords = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, t2, {0, 1}};
        d.Indices = {0, 1, 2, 3, 4, 5};
        return d;
    };
    struct Case
    {
        const char* what;
        SceneMeshData mesh;
        size_t vertices;
    };
    Case cases[] = {
        {"shared corners alike", quad({0, 0, 1}, {1, 1}), 4},
        {"another normal at one corner", quad({0, 1, 0}, {1, 1}), 5},
        {"another texture coordinate at one corner", quad({0, 0, 1}, {0.5f, 1}), 5},
        {"minus zero is not plus zero", quad({0, 0, 1}, {1, 1}), 5},
    };
    // Minus zero equals plus zero under ==, so the position checks in the loop cannot tell them
    // apart. The expected count of 5 is what demands that both are kept.
    cases[3].mesh.Positions[4] = QVector3D(1, 1, -0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SceneMeshData w = c.mesh.Welded();
        EXPECT_EQ(w.Positions.size(), c.vertices);
        // These two asserts guard the loop: valid indices keep the lookups in w within range, and
        // equal index counts keep k within range for both meshes.
        ASSERT_TRUE(w.IsValid());
        ASSERT_EQ(w.Indices.size(), c.mesh.Indices.size());
        for (size_t k = 0; k < w.Indices.size(); ++k) {
            const uint32_t a = c.mesh.Indices[k], b = w.Indices[k];
            EXPECT_EQ(w.Positions[b], c.mesh.Positions[a]) << k;
            EXPECT_EQ(w.Normals[b], c.mesh.Normals[a]) << k;
            EXPECT_EQ(w.TexCoords[b], c.mesh.TexCoords[a]) << k;
        }
    }
    // An index past the vertices stays past them, so the mesh is still refused.
    SceneMeshData bad = quad({0, 0, 1}, {1, 1});
    bad.Indices.push_back(99);
    EXPECT_FALSE(bad.Welded().IsValid());
}

TEST(SceneGraph, VisibleTrianglesSkipHiddenBranchesAndCountParticles)
{
    Scene scene;
    auto* shown = AddQuad(scene.Root(), QVector3D(), 1);
    auto* group = scene.Root().Add<SceneNode>(SceneNode::Type::Group, QStringLiteral("g"));
    AddQuad(*group, QVector3D(), 1);
    auto* cloud = scene.Root().Add<SceneParticlesNode>(QStringLiteral("halo"));
    cloud->Shape.Resize(4, 12);
    cloud->Centers.resize(10);
    // Twelve indices make four triangles, counted once per centre: 4 * 10 = 40 for the cloud,
    // beside two for each quad.
    EXPECT_EQ(scene.VisibleTriangleCount(), 2u + 2u + 40u);
    group->Visible = false;
    EXPECT_EQ(scene.VisibleTriangleCount(), 2u + 40u);
    shown->Visible = false;
    EXPECT_EQ(scene.VisibleTriangleCount(), 40u);
}

TEST(SceneGraph, MaterialsAreFoundByNameAndClearEmptiesTheScene)
{
    Scene scene;
    scene.AddMaterial(SceneMaterial::MakeUnlit(QStringLiteral("ColorMaterialSourceBlack"), Qt::black));
    auto lit = scene.AddMaterial(SceneMaterial::MakeLit(QStringLiteral("LightMaterialSourceSteel")));
    EXPECT_EQ(scene.Material(QStringLiteral("LightMaterialSourceSteel")), lit);
    EXPECT_EQ(scene.Material(QStringLiteral("nothing")), nullptr);
    EXPECT_NE(lit->Id, scene.Material(QStringLiteral("ColorMaterialSourceBlack"))->Id);
    const auto v = lit->TextureVersion;
    lit->SetTexture(QImage(2, 2, QImage::Format_ARGB32));
    EXPECT_GT(lit->TextureVersion, v);
    scene.Root().Add<SceneNode>();
    scene.Clear();
    EXPECT_EQ(scene.Root().ChildCount(), 0);
    EXPECT_TRUE(scene.Materials().empty());
}

// Camera: looks along its own +Z with −Y up, so unturned it sees +X to the right and −Y up.
TEST(SceneProjection, UnturnedCameraSeesXRightAndMinusYUp)
{
    SceneNode rig;
    auto* cam = rig.Add<SceneCamera>();
    cam->Position = QVector3D(0, 0, -10);
    SceneProjection proj(*cam, QSize(800, 600));
    const auto c = proj.ToScreen(QVector3D(0, 0, 0));
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->x(), 400, 1e-3);
    EXPECT_NEAR(c->y(), 300, 1e-3);
    EXPECT_GT(proj.ToScreen(QVector3D(1, 0, 0))->x(), 400);
    EXPECT_LT(proj.ToScreen(QVector3D(0, -1, 0))->y(), 300);
}

TEST(SceneProjection, VerticalAngleOfViewReachesThePictureEdges)
{
    SceneNode rig;
    auto* cam = rig.Add<SceneCamera>();
    cam->Position = QVector3D(0, 0, -10);
    cam->AngleOfViewDeg = 45;
    SceneProjection proj(*cam, QSize(800, 400));
    // Half the height seen at distance 10 is 10 * tan(22.5 degrees), about 4.14. The angle is the
    // vertical one, so the half width is twice that at 800 x 400.
    const float half = 10 * float(std::tan(qDegreesToRadians(22.5)));
    EXPECT_NEAR(proj.ToScreen(QVector3D(0, -half, 0))->y(), 0, 1e-2);    // top edge
    EXPECT_NEAR(proj.ToScreen(QVector3D(2 * half, 0, 0))->x(), 800, 1e-2);  // aspect 2: right edge
}

TEST(SceneProjection, PointsBehindTheCameraHaveNoScreenPosition)
{
    SceneNode rig;
    auto* cam = rig.Add<SceneCamera>();
    cam->Position = QVector3D(0, 0, -10);
    SceneProjection proj(*cam, QSize(800, 600));
    EXPECT_FALSE(proj.ToScreen(QVector3D(0, 0, -20)));
    SceneNode root;
    AddQuad(root, QVector3D(0, 0, -10), 1);  // through the camera's plane: its corners are not in front
    // The corners have zero depth and cannot be projected. Since there is geometry, the answer is
    // Unbounded and not the empty optional, which stands for a subtree without any.
    const auto b = proj.ScreenBounds(root);
    ASSERT_TRUE(b);
    EXPECT_EQ(*b, SceneProjection::Unbounded());
}

TEST(SceneProjection, ScreenBoundsUniteTheSubtreeAndAreEmptyWithoutGeometry)
{
    SceneNode rig;
    auto* cam = rig.Add<SceneCamera>();
    cam->Position = QVector3D(0, 0, -10);
    SceneProjection proj(*cam, QSize(800, 600));
    SceneNode root;
    auto* group = root.Add<SceneNode>();
    EXPECT_FALSE(proj.ScreenBounds(root));
    EXPECT_FALSE(proj.ScreenBounds(*group));
    AddQuad(*group, QVector3D(-2, 0, 0), 0.5f);
    AddQuad(root, QVector3D(2, 0, 0), 0.5f);
    const auto left = proj.ScreenBounds(*group);
    const auto all = proj.ScreenBounds(root);
    ASSERT_TRUE(left && all);
    EXPECT_LT(left->right(), 400);
    EXPECT_NEAR(all->left(), left->left(), 1e-6);
    EXPECT_GT(all->right(), 400);
    // A mesh seen edge-on (zero width) still widens a union.
    const QRectF flat(QPointF(900, 10), QPointF(900, 20));
    const auto u = UniteBounds(QRectF(0, 0, 10, 10), flat);
    // flat is 0 wide and 10 high; a union that skipped empty rectangles would end at x = 10.
    EXPECT_NEAR(u->right(), 900, 1e-9);
    EXPECT_FALSE(UniteBounds(std::nullopt, std::nullopt));
}
