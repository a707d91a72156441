/*
 * Checks the generated scene geometry for its layout and, above all, its winding, since a triangle
 * shows on the side from which its vertices run clockwise. Many tests build a mesh and pass
 * triangle numbers to the helpers, which follow the index list to give the shown normal and the
 * centre; comparing the two tells whether a surface faces outwards or inwards. Others pin exact
 * vertex and index orders, node rotations and label positions. Each test builds its own data, so
 * no order between them is needed.
 */
#include "vue3d/SceneMeshes.h"

#include <gtest/gtest.h>

#include <QtMath>

#include <cmath>

using namespace SceneMeshes;

namespace {

void ExpectNear(const QVector3D& a, const QVector3D& b, float tol = 1e-4f)
{
    EXPECT_NEAR(a.x(), b.x(), tol);
    EXPECT_NEAR(a.y(), b.y(), tol);
    EXPECT_NEAR(a.z(), b.z(), tol);
}

// Normal of the side triangle t shows (triangles are clockwise seen from that side).
QVector3D ShownNormal(const SceneMeshData& d, size_t t)
{
    const QVector3D& a = d.Positions[d.Indices[3 * t]];
    const QVector3D& b = d.Positions[d.Indices[3 * t + 1]];
    const QVector3D& c = d.Positions[d.Indices[3 * t + 2]];
    // The factors are swapped against the usual (b - a) x (c - a) because the winding is
    // clockwise. With a = (0,0,0), b = (0,1,0), c = (1,0,0), the product is X x Y = +Z, the side
    // from which a, b, c run clockwise. A triangle without area gives a null vector.
    return QVector3D::crossProduct(c - a, b - a).normalized();
}

QVector3D TriangleCentre(const SceneMeshData& d, size_t t)
{
    return (d.Positions[d.Indices[3 * t]] + d.Positions[d.Indices[3 * t + 1]] + d.Positions[d.Indices[3 * t + 2]]) / 3;
}

} // namespace

TEST(SceneMeshes, BoxCornersFollowTheCornerOrder)
{
    // Centre (1, 2, 3) and sizes 2, 4, 6 put one corner on the origin and the opposite one on (2,
    // 4, 6). Corners 0 to 3 go round the y = 0 side; 4 and 6 lie above 0 and 2 in y.
    const auto c = GetCoordBox(1, 2, 3, 2, 4, 6);
    ExpectNear(c[0], QVector3D(0, 0, 0));
    ExpectNear(c[1], QVector3D(0, 0, 6));
    ExpectNear(c[2], QVector3D(2, 0, 6));
    ExpectNear(c[3], QVector3D(2, 0, 0));
    ExpectNear(c[4], QVector3D(0, 4, 0));
    ExpectNear(c[6], QVector3D(2, 4, 6));
}

TEST(SceneMeshes, GrilleBoxFacesShowOutwardsInSlotOrder)
{
    const auto faces = GrilleBoxFaces(0.3, 0.15, 0.02);
    const int expectedFace[6] = {1, 4, 2, 3, 5, 6};
    // Indexed by face number, which starts at 1, so entry 0 is only a filler. Slots and face
    // numbers differ: slot 1 holds face 4, whose normal is +X.
    const QVector3D outward[7] = {{}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}};
    for (size_t slot = 0; slot < 6; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(faces[slot].Face, expectedFace[slot]);
        const SceneMeshData d = GrilleFace(faces[slot].P, true);
        // Both triangles share the diagonal 0-2, and their order decides which side shows.
        // Swapping two indices in one of them would turn its normal round and fail the check
        // below.
        ASSERT_EQ(d.Indices, (std::vector<uint32_t>{0, 2, 1, 0, 3, 2}));
        for (size_t t = 0; t < 2; ++t)
            ExpectNear(ShownNormal(d, t), outward[faces[slot].Face]);
        ExpectNear(d.Normals[0], outward[faces[slot].Face]);
        EXPECT_EQ(d.TexCoords[0], QVector2D(0, 1));
        EXPECT_EQ(d.TexCoords[2], QVector2D(1, 0));
    }
    const SceneMeshData plain = GrilleFace(faces[0].P, false);
    for (const QVector2D& t : plain.TexCoords)
        EXPECT_EQ(t, QVector2D(0, 0));
}

TEST(SceneMeshes, DiscsShowUpOrDownByFaceAndTheRimShowsOutwards)
{
    const int n = 16;
    const SceneMeshData top = GrilleDisque(0.2, 0.01, n, 2);
    const SceneMeshData bottom = GrilleDisque(0.2, -0.01, n, 3);
    // One centre vertex, number 0, plus n rim vertices numbered from 1; each sector is one
    // triangle.
    ASSERT_EQ(top.Positions.size(), size_t(n + 1));
    ASSERT_EQ(top.Indices.size(), size_t(3 * n));
    EXPECT_EQ(top.Indices[0], 1u);
    EXPECT_EQ(top.Indices[1], 0u);
    EXPECT_EQ(top.Indices[3 * (n - 1) + 2], 1u);  // the last sector closes on vertex 1
    ExpectNear(top.Positions[1], QVector3D(0.2f, 0, 0.01f));
    for (size_t t = 0; t < size_t(n); ++t) {
        ExpectNear(ShownNormal(top, t), QVector3D(0, 0, 1));
        ExpectNear(ShownNormal(bottom, t), QVector3D(0, 0, -1));
    }
    const SceneMeshData rim = GrilleCylindre(0.2, -0.01, 0.01, n);
    ASSERT_EQ(rim.Positions.size(), size_t(2 * n));
    ASSERT_EQ(rim.Indices.size(), size_t(6 * n));
    // The first n vertices are the upper ring and the next n the lower one, so vertex n lies under
    // vertex 0.
    EXPECT_NEAR(rim.Positions[0].z(), 0.01f, 1e-6);
    EXPECT_NEAR(rim.Positions[n].z(), -0.01f, 1e-6);
    for (size_t t = 0; t < rim.TriangleCount(); ++t) {
        QVector3D radial = TriangleCentre(rim, t);
        // Dropping z leaves the direction from the axis. A flat facet's normal and its triangle's
        // centre are a few degrees apart with 16 sectors, so 0.9 leaves room for that yet still
        // rejects a reversed triangle.
        radial.setZ(0);
        EXPECT_GT(QVector3D::dotProduct(ShownNormal(rim, t), radial.normalized()), 0.9f) << t;
    }
}

TEST(SceneMeshes, AJetLightsTheFaceItLeavesThrough)
{
    struct Case
    {
        QVector3D dir;
        int face;
    };
    const Case cases[] = {{{-1, 0, 0}, 1}, {{0, 0, 1}, 2}, {{0, 0, -1}, 3}, {{1, 0, 0}, 4}, {{0, -1, 0}, 5}, {{0, 1, 0}, 6}};
    // Each direction is tried against all seven numbers, so exactly one face may answer true, and
    // 0 never does.
    for (const Case& c : cases)
        for (int face = 0; face <= 6; ++face)
            EXPECT_EQ(JetSortParFace(c.dir, face), face == c.face) << c.face << " " << face;
}

TEST(SceneMeshes, GrilleRotationTurnsClockwiseOnlyForVerticalNormals)
{
    struct Case
    {
        QVector3D normale;
        float z;
    };
    // Along Z, either way up, 30 becomes 360 - 30 = 330; with a horizontal normal the angle stays
    // 30.
    const Case cases[] = {{{0, 0, -1}, 330}, {{0, 0, 1}, 330}, {{1, 0, 0}, 30}, {{0, -1, 0}, 30}};
    for (const Case& c : cases)
        EXPECT_NEAR(GrilleRotation(QVector3D(0, 0, 30), c.normale, false).z(), c.z, 1e-4);
}

TEST(SceneMeshes, ACeilingTerminalTurned30DegreesTurnsItsCornerClockwise)
{
    // The model turns a terminal clockwise seen from above: its local +X goes to (cos 30, −sin 30).
    SceneNode grille;
    grille.RotationDeg = GrilleRotation(QVector3D(0, 0, 30), QVector3D(0, 0, -1), false);
    const double a = qDegreesToRadians(30.0);
    // The expected point is about (0.866, -0.5, 0): a negative y is what makes the turn clockwise
    // from above.
    ExpectNear(grille.LocalTransform().map(QVector3D(1, 0, 0)), QVector3D(float(std::cos(a)), float(-std::sin(a)), 0));
}

TEST(SceneMeshes, DiscAxisRunsAlongTheNormal)
{
    const QVector3D normals[] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (const QVector3D& n : normals) {
        SceneNode disc;
        disc.RotationDeg = GrilleRotation(QVector3D(), n, true);
        const QVector3D axis = disc.LocalTransform().mapVector(QVector3D(0, 0, 1));
        // The absolute value accepts an axis pointing along the normal or against it; only the
        // line matters here.
        EXPECT_NEAR(std::abs(QVector3D::dotProduct(axis, n)), 1.0f, 1e-4) << n.x() << n.y() << n.z();
    }
}

TEST(SceneMeshes, FloorShowsUpwardsAndWallsShowInwardsWithoutAFloor)
{
    const RoomBox r = RoomOf(6, 4, 2.4);
    const SceneMeshData sol = LocalSol(r);
    ASSERT_EQ(sol.TriangleCount(), 2u);
    for (size_t t = 0; t < 2; ++t)
        ExpectNear(ShownNormal(sol, t), QVector3D(0, 0, 1));
    EXPECT_EQ(sol.TexCoords[1], QVector2D(0, 0));

    const SceneMeshData murs = LocalMurs(r);
    ASSERT_EQ(murs.Positions.size(), 8u);
    // Four walls and the ceiling at two triangles each; the eight box corners are shared.
    ASSERT_EQ(murs.TriangleCount(), 10u);
    for (size_t t = 0; t < murs.TriangleCount(); ++t) {
        const QVector3D c = TriangleCentre(murs, t);
        // The room is centred on the origin, so -c points from the triangle to the room's centre.
        EXPECT_GT(QVector3D::dotProduct(ShownNormal(murs, t), -c), 0) << t;  // towards the room's centre
        // A floor triangle would have its centre exactly at Bottom, while a wall triangle's centre
        // is at least a third of the height above it.
        EXPECT_GT(c.z(), float(r.Bottom) + 1e-3f) << t;                      // no floor triangle
    }
}

TEST(SceneMeshes, BarFrameOfARoomHas64VerticesAnd96OutwardTriangles)
{
    const SceneMeshData d = MeshBoxVide(QVector3D(), 6, 4, 2.4, 0.025, 0.025, 0.025);
    ASSERT_EQ(d.Positions.size(), 64u);
    ASSERT_EQ(d.Indices.size(), 288u);
    EXPECT_EQ(std::vector<uint32_t>(d.Indices.begin(), d.Indices.begin() + 6),
              (std::vector<uint32_t>{0, 9, 10, 0, 10, 3}));
    // The last two bars (48 indices) repeat the two before them, 32 vertices further on, which is
    // the half of the frame behind the y < 0 one.
    for (size_t i = 240; i < 288; ++i)
        EXPECT_EQ(d.Indices[i], d.Indices[i - 48] + 32) << i;
    for (size_t i = 0; i < 32; ++i)
        EXPECT_LT(d.Positions[i].y(), 0);
    // Bars 0.025 thick centred on the edges.
    float maxX = 0, minZ = 0;
    for (const QVector3D& p : d.Positions) {
        maxX = std::max(maxX, p.x());
        minZ = std::min(minZ, p.z());
    }
    // Half the room plus half a bar: 3 + 0.0125 across, and -(1.2 + 0.0125) at the bottom.
    EXPECT_NEAR(maxX, 3.0125f, 1e-5);
    EXPECT_NEAR(minZ, -1.2125f, 1e-5);
    // Each bar's four long sides show away from the bar's axis.
    for (size_t bar = 0; bar < 12; ++bar) {
        // This relies on the index list keeping each bar's eight triangles together: bar 2 owns
        // triangles 16 to 23.
        QVector3D centre;
        for (size_t t = 0; t < 8; ++t)
            centre += TriangleCentre(d, bar * 8 + t);
        centre /= 8;
        for (size_t t = 0; t < 8; ++t) {
            const QVector3D n = ShownNormal(d, bar * 8 + t);
            EXPECT_GT(QVector3D::dotProduct(n, TriangleCentre(d, bar * 8 + t) - centre), 0) << bar << " " << t;
        }
    }
}

TEST(SceneMeshes, StrokeCubeAndSolidCube)
{
    const SceneMeshData s = StrokeCube(QVector3D(1, 0, 0), 2, 2, 2);
    // Lines, not triangles: 12 edges with two indices each.
    EXPECT_EQ(s.Indices.size(), 24u);
    const SceneMeshData c = Cube(QVector3D(), 1, 2, 3);
    ASSERT_EQ(c.TriangleCount(), 12u);
    for (size_t t = 0; t < 12; ++t)
        EXPECT_GT(QVector3D::dotProduct(ShownNormal(c, t), TriangleCentre(c, t)), 0) << t;
}

TEST(SceneMeshes, SphereShowsOutwards)
{
    const SceneMeshData d = Sphere(0.025, 12, 8);
    ASSERT_TRUE(d.IsValid());
    EXPECT_EQ(d.TriangleCount(), 12u * 8u * 2u);
    for (size_t t = 0; t < d.TriangleCount(); ++t) {
        // The product is left unnormalised so that its length reveals a triangle without area,
        // which has no side to check.
        const QVector3D n = QVector3D::crossProduct(d.Positions[d.Indices[3 * t + 2]] - d.Positions[d.Indices[3 * t]],
                                                    d.Positions[d.Indices[3 * t + 1]] - d.Positions[d.Indices[3 * t]]);
        if (n.length() > 1e-9f) {  // the poles' sectors have a degenerate triangle each
            EXPECT_GT(QVector3D::dotProduct(n, TriangleCentre(d, t)), 0) << t;
        }
    }
}

TEST(SceneMeshes, AxisLabelsSitInsideTheWalls)
{
    const RoomBox r = RoomOf(6, 4, 2.4);
    const auto pos = RepereLabelPositions(r, QVector3D(1, 1, 0));
    // Each label stands 0.1 inside the walls: 3 - 0.1 = 2.9, 2 - 0.1 = 1.9, 1.2 - 0.1 = 1.1.
    ExpectNear(pos[0], QVector3D(-2.9f, 1.9f, 1.1f));
    ExpectNear(pos[1], QVector3D(2.9f, -1.9f, 1.1f));
    ExpectNear(pos[2], QVector3D(2.9f, 1.9f, -1.1f));
    const auto other = RepereLabelPositions(r, QVector3D(-1, 2, 0));
    EXPECT_NEAR(other[0].x(), 2.9f, 1e-5);   // "X" at Right − 0.1
    EXPECT_NEAR(other[1].y(), -1.9f, 1e-5);  // "Y" at front + 0.1
    EXPECT_NEAR(other[2].z(), -1.1f, 1e-5);  // "Z" at Bottom + 0.1
}

TEST(SceneMeshes, JetShellHasSixVerticesPerQuadAndItsOwnWinding)
{
    const size_t n = 8, s = 3;
    std::vector<Ring> rings(s);
    for (size_t k = 0; k < s; ++k)
        for (size_t i = 0; i < n; ++i) {
            const double t = 2 * M_PI * double(i) / double(n);
            rings[k].Points.push_back(QVector3D(float(k), float(std::cos(t)), float(std::sin(t))));
            // Ring and point can be read back from U: ring 1, point 0 gives 0.1, and ring 0, point
            // 7 gives 0.07, so a value taken from the wrong vertex shows up.
            rings[k].U.push_back(0.1 * double(k) + 0.01 * double(i));
        }
    SceneMeshData plain, flipped;
    AppendJetShell(plain, rings, false);
    AppendJetShell(flipped, rings, true);
    ASSERT_EQ(plain.Positions.size(), JetShellVertexCount(s, n));
    // Quads share no vertices: 6 x 8 points x 2 gaps between rings = 96.
    ASSERT_EQ(plain.Positions.size(), 6 * n * (s - 1));
    ASSERT_EQ(plain.Indices.size(), plain.Positions.size());
    // First quad joins the last point and the first of rings 0 and 1.
    ExpectNear(plain.Positions[0], rings[0].Points[n - 1]);
    ExpectNear(plain.Positions[1], rings[1].Points[0]);
    ExpectNear(plain.Positions[2], rings[1].Points[n - 1]);
    ExpectNear(plain.Positions[4], rings[0].Points[0]);
    // The first vertex stands on ring 0 but carries the U of ring 1, point 0, so position and
    // texture must be checked apart.
    EXPECT_FLOAT_EQ(plain.TexCoords[0].x(), float(rings[1].U[0]));
    EXPECT_FLOAT_EQ(plain.TexCoords[0].y(), 0.5f);
    EXPECT_EQ(std::vector<uint32_t>(plain.Indices.begin(), plain.Indices.begin() + 6),
              (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(std::vector<uint32_t>(flipped.Indices.begin(), flipped.Indices.begin() + 6),
              (std::vector<uint32_t>{0, 2, 1, 3, 5, 4}));
    // Flipping swaps the last two indices of each triangle and keeps the positions, so the two
    // normals are exactly opposite.
    for (size_t t = 0; t < plain.TriangleCount(); ++t)
        EXPECT_NEAR(QVector3D::dotProduct(ShownNormal(plain, t), ShownNormal(flipped, t)), -1.0f, 1e-4);
    // A second shell (a bowl's lower one) is appended after the first.
    AppendJetShell(plain, rings, true);
    EXPECT_EQ(plain.Positions.size(), 2 * JetShellVertexCount(s, n));
    // The new shell's indices must start after the 96 existing vertices. It is flipped, so its
    // second index is 96 + 2 = 98.
    EXPECT_EQ(plain.Indices[JetShellVertexCount(s, n) + 1], uint32_t(JetShellVertexCount(s, n) + 2));
    // Fewer than two rings, or rings of unequal size, add nothing.
    SceneMeshData none;
    AppendJetShell(none, std::vector<Ring>(rings.begin(), rings.begin() + 1), false);
    // Ring 1 now has seven points against eight in its neighbours.
    rings[1].Points.pop_back();
    AppendJetShell(none, rings, false);
    EXPECT_TRUE(none.Positions.empty());
}

TEST(SceneMeshes, HaloParticlesAreSmallTetrahedra)
{
    const SceneMeshData t = HaloTetraedre();
    ASSERT_EQ(t.Positions.size(), 4u);
    ExpectNear(t.Positions[0], QVector3D(-0.017f, -0.017f, 0));
    ExpectNear(t.Positions[3], QVector3D(0, 0, 0.017f));
    const SceneMeshData m = HaloMesh({QVector3D(1, 0, 0), QVector3D(0, 2, 0)});
    ASSERT_EQ(m.Positions.size(), 8u);
    ASSERT_EQ(m.Indices.size(), 24u);
    ExpectNear(m.Positions[4], QVector3D(-0.017f, 2 - 0.017f, 0));
    // Each particle takes 4 vertices and 12 indices, so the second one starts at index 12 with
    // vertex 4.
    EXPECT_EQ(m.Indices[12], 4u);
    EXPECT_EQ(m.Indices[23], 5u);
    EXPECT_TRUE(m.IsValid());
}
