/*
 * Pins down the conventions of the geometry helpers on numbers small enough to work by hand: the
 * sign of angles and sides, the answers for degenerate input, and the centimetre or sub-millimetre
 * tolerances. Most tests walk a table whose rows hold the input and the expected answer, and
 * stream a label or the input into the failure message so that the failing row can be found.
 * Outputs passed by reference start from marker values, which shows whether a helper wrote them.
 * The tests share no state, so they can run in any order.
 */
#include "model/uf_utilit_geometrie.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include "common/TestEnv.h"

namespace {


// Compares the axes one by one, so a single call can report several wrong coordinates, with the
// text naming the row. The default tolerance absorbs rounding; a tolerance of 0 demands the exact
// value and is used where the point must come back untouched.
void ExpectPoint(const TMyPoint3D& p, double x, double y, double z, const char* what, double tol = 1e-12)
{
    EXPECT_NEAR(p.X, x, tol) << what;
    EXPECT_NEAR(p.Y, y, tol) << what;
    EXPECT_NEAR(p.Z, z, tol) << what;
}

// Takes a minimum and a maximum for X, then Y, then Z, and stores them as given. Nothing is put in
// order, which lets a test build a box whose minimum lies above its maximum.
TRect3D Boite(double x0, double x1, double y0, double y1, double z0, double z1)
{
    TRect3D b;
    b.Xmin = x0;
    b.Xmax = x1;
    b.Ymin = y0;
    b.Ymax = y1;
    b.Zmin = z0;
    b.Zmax = z1;
    return b;
}

} // namespace

TEST(Geometrie, DistancesAndVectors)
{
    const TMyPoint3D a{1, 2, 3};
    const TMyPoint3D b{4, 6, 15};
    // The points differ by 3, 4 and 12. In the plane that gives sqrt(9 + 16) = 5, with Z left out,
    // and in space sqrt(25 + 144) = 13.
    EXPECT_DOUBLE_EQ(Distance2D(a, b), 5.0);
    EXPECT_DOUBLE_EQ(Distance3D(a, b), 13.0);
    ExpectPoint(Vecteur3D(a, b), -3, -4, -12, "A - B");
    EXPECT_DOUBLE_EQ(ProduitScalaire3D(a, b), 4 + 12 + 45);
    // Three cyclic products of the unit axes fix the right-handed orientation; a swapped operand
    // or sign would turn one of the results to -1.
    ExpectPoint(ProduitVectoriel3D({1, 0, 0}, {0, 1, 0}), 0, 0, 1, "x cross y");
    ExpectPoint(ProduitVectoriel3D({0, 1, 0}, {0, 0, 1}), 1, 0, 0, "y cross z");
    ExpectPoint(ProduitVectoriel3D({0, 0, 1}, {1, 0, 0}), 0, 1, 0, "z cross x");
    // With no zero among the operands, each component depends on all of its four factors: (30 -
    // 18, 12 - 15, 6 - 8) = (12, -3, -2).
    ExpectPoint(ProduitVectoriel3D(a, b), 2 * 15 - 3 * 6, 3 * 4 - 1 * 15, 1 * 6 - 2 * 4, "a cross b");
    // A TPoint3DQuilmo is accepted as it is.
    const TPoint3DQuilmo q(4, 6, 15);
    EXPECT_DOUBLE_EQ(Distance3D(a, q), 13.0);
}

TEST(Geometrie, NormaliseAnswersTrueForTheNullVector)
{
    TMyPoint3D v{3, 0, 4};
    // The answer reads the other way round from a success flag: false means the vector was
    // normalised, here (3, 0, 4) divided by its length 5.
    EXPECT_FALSE(Normalise3D(v));
    ExpectPoint(v, 0.6, 0, 0.8, "normalised");
    // A length of 1e-18 counts as null. The vector must then keep its exact value instead of being
    // divided by a length close to zero.
    TMyPoint3D nul{0, 0, 1e-18};
    EXPECT_TRUE(Normalise3D(nul));
    ExpectPoint(nul, 0, 0, 1e-18, "unchanged", 0);
    // The limit for a null vector lies between these two magnitudes: 1e-18 on two axes is null,
    // 1e-16 on a single axis is not.
    EXPECT_TRUE(IsVecteurNul({0, 1e-18, -1e-18}));
    EXPECT_FALSE(IsVecteurNul({0, 0, 1e-16}));
    EXPECT_TRUE(PointsEgaux3D({1, 2, 3}, {1, 2, 3}));
    EXPECT_FALSE(PointsEgaux3D({1, 2, 3}, {1, 2, 3.0001}));
}

TEST(Geometrie, PointsAlongASegment)
{
    const TMyPoint3D a{0, 0, 0};
    const TMyPoint3D b{0, 3, 4};
    // The segment is 5 long, so a distance of 2.5 lands halfway. The distance is counted from A
    // towards B, and a negative one goes past A on the other side.
    ExpectPoint(PointADistance3D(a, b, 2.5), 0, 1.5, 2, "distance 2.5");
    ExpectPoint(PointADistance3D(a, b, -5), 0, -3, -4, "backwards");
    // Two equal points give no direction to move in, so the answer is A for a distance of 7 as
    // well as for 50 % further down.
    ExpectPoint(PointADistance3D(b, b, 7), 0, 3, 4, "A = B gives A");
    ExpectPoint(PointAPourcentage3D(a, b, 50), 0, 1.5, 2, "50 %");
    // Percentages are not held between 0 and 100: 200 goes on beyond B to twice the segment.
    ExpectPoint(PointAPourcentage3D(a, b, 200), 0, 6, 8, "200 %");
    ExpectPoint(PointAPourcentage3D(b, b, 50), 0, 3, 4, "A = B");
}

TEST(Geometrie, PerpendicularPointOnTheLeft)
{
    struct Case { TMyPoint3D a, b; double d; TMyPoint3D expected; };
    // Left is meant when looking from A to B with Y pointing up: along (1, 0) the left side is (0,
    // 1), so a distance of 2 gives (0, 2). The point is set off from A, not from the middle of the
    // segment, and the length of AB does not scale it.
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, 2, {0, 2, 0}},
        {{0, 0, 5}, {0, 1, 9}, 1, {-1, 0, 5}},  // Z is A's
        {{1, 1, 0}, {3, 1, 0}, -1, {1, 0, 0}},  // negative distance: to the right
        {{2, 2, 1}, {2, 2, 7}, 3, {2, 2, 1}}};  // same XY: A
    for (const auto& c : cases)
        ExpectPoint(PointPerpendiculaire2D(c.a, c.b, c.d), c.expected.X, c.expected.Y, c.expected.Z, "perp");
}

TEST(Geometrie, RotationAboutACentre)
{
    struct Case { double cx, cy, x, y, angle, ex, ey; };
    // Angles are in degrees and a positive one turns clockwise with Y up: (1, 0) by 90 gives (0,
    // -1). About the centre (1, 1), the point (2, 1) has the offset (1, 0), which becomes (0, -1)
    // and so lands on (1, 0).
    const Case cases[] = {
        {0, 0, 1, 0, 90, 0, -1},  {0, 0, 1, 0, -90, 0, 1},  {0, 0, 1, 0, 180, -1, 0},
        {0, 0, 0, 1, 90, 1, 0},   {1, 1, 2, 1, 90, 1, 0},   {1, 1, 2, 1, 360, 2, 1},
        {5, -2, 5, -2, 33, 5, -2}, {0, 0, 1, 0, 45, std::sqrt(0.5), -std::sqrt(0.5)}};
    for (const auto& c : cases) {
        // NaN as the start value makes an output that is not written fail, since a comparison with
        // NaN does not hold.
        double xr = NaN, yr = NaN;
        RotationPoint2D(c.cx, c.cy, c.x, c.y, c.angle, xr, yr);
        EXPECT_NEAR(xr, c.ex, 1e-12) << c.angle;
        EXPECT_NEAR(yr, c.ey, 1e-12) << c.angle;
        // Turning back restores the point; distance to the centre is kept.
        double xb = NaN, yb = NaN;
        RotationPoint2D(c.cx, c.cy, xr, yr, -c.angle, xb, yb);
        EXPECT_NEAR(xb, c.x, 1e-12);
        EXPECT_NEAR(yb, c.y, 1e-12);
    }
}

TEST(Geometrie, AngleAtTheVertex)
{
    const double pi = std::numbers::pi;
    struct Case { TMyPoint3D a, b, c; double expected; };
    // The vertex is the second point and the angle is in radians, from 0 to pi. An arm without
    // length in the XY plane has no direction, and the expected answer is then 0, also when the
    // points differ in Z alone.
    const Case cases[] = {
        {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, pi / 2},  {{1, 0, 0}, {0, 0, 0}, {1, 1, 0}, pi / 4},
        {{1, 0, 0}, {0, 0, 0}, {-1, 0, 0}, pi},     {{1, 0, 0}, {0, 0, 0}, {2, 0, 0}, 0},
        {{1, 0, 0}, {0, 0, 0}, {0, -1, 0}, pi / 2}, // unsigned
        {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, 0},       // A on B
        {{1, 0, 0}, {0, 0, 0}, {0, 0, 5}, 0},       // C on B in the XY plane
        {{1e8, 0, 0}, {0, 0, 0}, {1e8, 1e-9, 0}, 0}};  // rounding beyond [-1, 1] is clamped
    for (const auto& c : cases) {
        const double r = AngleEnSommet(c.a, c.b, c.c);
        // Checked apart from the value so that a failed clamp shows up as what it is, not just as
        // a wrong angle.
        EXPECT_FALSE(std::isnan(r));
        EXPECT_NEAR(r, c.expected, 1e-9);
    }
}

TEST(Geometrie, SegmentCrossings)
{
    struct Case { const char* what; TMyPoint3D a, b, c, d; bool crosses; double px, py; };
    // The ends of the segments count as part of them, and so does a small overrun. In the row 0.5
    // mm beyond D the lines meet at (1, 1) while CD stops at (1.0005, 0.9995): accepted, with P at
    // the meeting of the lines and not at D. An overrun of 2 mm is refused.
    const Case cases[] = {
        {"X shape", {0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, true, 1, 1},
        {"T touching", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 3, 0}, true, 1, 0},
        {"shared end", {0, 0, 0}, {1, 1, 0}, {1, 1, 0}, {2, 0, 0}, true, 1, 1},
        {"collinear overlapping", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}, false, 0, 0},
        {"parallel", {0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}, false, 0, 0},
        {"boxes apart", {0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, false, 0, 0},
        {"lines cross off AB", {0, 0, 0}, {1, 1, 0}, {0, 3, 0}, {3, 0, 0}, false, 0, 0},
        // The lines cross on AB but beyond D, while the boxes overlap: not a crossing of the segments.
        {"lines cross off CD", {0, 0, 0}, {4, 4, 0}, {3, 0, 0}, {2.5, 0.5, 0}, false, 0, 0},
        {"0.5 mm beyond D", {0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {1.0005, 0.9995, 0}, true, 1, 1},
        {"2 mm beyond D", {0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {1.002, 0.998, 0}, false, 0, 0},
    };
    for (const auto& c : cases) {
        // The marker 42 must survive in Z for crossing and non-crossing rows alike, as the test
        // works in the plane. X and Y are judged just for the crossings; a refused row makes no
        // promise about them.
        TMyPoint3D p{-7, -7, 42};
        EXPECT_EQ(IntersectionSegments2D(c.a, c.b, c.c, c.d, p), c.crosses) << c.what;
        if (c.crosses) {
            EXPECT_NEAR(p.X, c.px, 1e-12) << c.what;
            EXPECT_NEAR(p.Y, c.py, 1e-12) << c.what;
        }
        EXPECT_EQ(p.Z, 42) << c.what;
    }
    // Parallel lines leave P untouched.
    TMyPoint3D p{-7, -7, 42};
    // The segment against itself also counts as parallel, so there is no single meeting point and
    // P keeps its three markers exactly.
    IntersectionSegments2D({0, 0, 0}, {2, 0, 0}, {0, 0, 0}, {2, 0, 0}, p);
    ExpectPoint(p, -7, -7, 42, "untouched", 0);
}

TEST(Geometrie, SegmentAgainstTriangle)
{
    const TMyPoint3D v0{0, 0, 0}, v1{2, 0, 0}, v2{0, 2, 0};
    struct Case { const char* what; TMyPoint3D p0, p1; int expected; TMyPoint3D at; };
    // The answer is a code: 1 for a hit inside or on the border, 0 for a miss, 2 for a segment
    // lying in the triangle's plane. In the oblique row Z goes from 2 to -2, so the plane is met
    // halfway, at (0.5, 0.5, 0).
    const Case cases[] = {
        {"through the inside", {0.5, 0.5, -1}, {0.5, 0.5, 1}, 1, {0.5, 0.5, 0}},
        {"oblique", {0, 0, 2}, {1, 1, -2}, 1, {0.5, 0.5, 0}},
        {"through a vertex", {2, 0, 1}, {2, 0, -1}, 1, {2, 0, 0}},
        {"outside beyond the hypotenuse", {1.5, 1.5, -1}, {1.5, 1.5, 1}, 0, {1.5, 1.5, 0}},
        {"outside s < 0", {-0.5, 0.5, -1}, {-0.5, 0.5, 1}, 0, {-0.5, 0.5, 0}},
        {"stops before the plane", {0.5, 0.5, 2}, {0.5, 0.5, 1}, 0, {}},
        {"starts after the plane", {0.5, 0.5, -1}, {0.5, 0.5, -2}, 0, {}},
        {"in the plane", {0.1, 0.1, 0}, {5, 5, 0}, 2, {}},
        {"parallel above the plane", {0.1, 0.1, 1}, {5, 5, 1}, 0, {}},
    };
    for (const auto& c : cases) {
        TMyPoint3D i{9, 9, 9};
        EXPECT_EQ(IntersectionSegmentTriangle3D(c.p0, c.p1, v0, v1, v2, i), c.expected) << c.what;
        // A miss can still have a point: where the segment crosses the plane outside the triangle,
        // that place is written. A row asks for this check by a non-zero X; rows with an empty
        // point are not checked, so a new miss crossing at X = 0 would go unjudged.
        if (c.expected == 1 || (c.expected == 0 && c.at.X != 0))
            ExpectPoint(i, c.at.X, c.at.Y, c.at.Z, c.what, 1e-12);
    }
    TMyPoint3D i{};
    // Three points on a line, then two equal vertices: neither spans a plane, and the answer is -1
    // instead of a miss.
    EXPECT_EQ(IntersectionSegmentTriangle3D({0, 0, -1}, {0, 0, 1}, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, i), -1);
    EXPECT_EQ(IntersectionSegmentTriangle3D({0, 0, -1}, {0, 0, 1}, {1, 1, 1}, {1, 1, 1}, {0, 2, 0}, i), -1);
}

TEST(Boites, MeasuresAndInsideTests)
{
    const TRect3D b = Boite(-1, 3, -2, 2, 0, 1);
    EXPECT_DOUBLE_EQ(b.Cx(), 1);
    EXPECT_DOUBLE_EQ(b.Cy(), 0);
    EXPECT_DOUBLE_EQ(b.Cz(), 0.5);
    EXPECT_DOUBLE_EQ(b.DimX(), 4);
    EXPECT_DOUBLE_EQ(b.DimY(), 4);
    EXPECT_DOUBLE_EQ(b.DimZ(), 1);
    EXPECT_DOUBLE_EQ(b.GetVolume(), 16);
    struct Case { double v; bool x; };
    // The faces are widened by one centimetre, limit included. With X from -1 to 3, both 3.01 and
    // -1.01 are inside, while 3.02 and -1.011 are not.
    for (const Case& c : {Case{3.005, true}, Case{3.02, false}, Case{3.01, true}, Case{-1.01, true},
                          Case{-1.011, false}, Case{1, true}})
        EXPECT_EQ(b.IsInsideZoneX(c.v), c.x) << c.v;
    EXPECT_TRUE(b.IsInsideZoneY(-2.009));
    EXPECT_FALSE(b.IsInsideZoneY(2.02));
    EXPECT_TRUE(b.IsInsideZoneZ(1.005));
    EXPECT_FALSE(b.IsInsideZoneZ(-0.02));
    // Min above max: negative size, nothing reordered.
    const TRect3D inverse = Boite(3, -1, 0, 1, 0, 1);
    EXPECT_DOUBLE_EQ(inverse.DimX(), -4);
    EXPECT_DOUBLE_EQ(inverse.GetVolume(), -4);
    // With X running from 3 down to -1, no value is both above the minimum and below the maximum,
    // so even the middle is outside.
    EXPECT_FALSE(inverse.IsInsideZoneX(1));

    EXPECT_TRUE(PointDansBoite3D({3.005, 0, 0.5}, b));  // 5 mm outside a face
    // The centimetre is allowed on each axis by itself, so a point 5 mm off on all three is still
    // inside. One axis beyond the margin is enough to refuse it, as the next line shows with Y 2
    // cm off.
    EXPECT_TRUE(PointDansBoite3D({3.005, 2.005, 1.005}, b));
    EXPECT_FALSE(PointDansBoite3D({3.005, 2.02, 0.5}, b));
    EXPECT_FALSE(PointDansBoite3D({0, 0, -0.011}, b));
}

TEST(Boites, Overlap)
{
    // The beams cross like a plus sign, and neither has a corner inside the other: those of the
    // second are at Y = 5 or -5, while the first ends at 1 and -1. Testing corners alone would
    // miss them.
    const TRect3D poutreX = Boite(-5, 5, -1, 1, -1, 1);
    const TRect3D poutreY = Boite(-1, 1, -5, 5, -1, 1);
    struct Case { const char* what; TRect3D b1, b2; bool oneWay; bool bothWays; };
    const Case cases[] = {
        {"cross", poutreX, poutreY, true, true},
        {"corner inside", Boite(0, 2, 0, 2, 0, 2), Boite(1, 3, 1, 3, 1, 3), true, true},
        {"B2 inside B1", Boite(0, 10, 0, 10, 0, 10), Boite(2, 3, 2, 3, 2, 3), true, true},
        // B1 inside B2: no corner of B2 in B1, only the swapped test finds it.
        {"B1 inside B2", Boite(2, 3, 2, 3, 2, 3), Boite(0, 10, 0, 10, 0, 10), false, true},
        // Same Y and Z extents, apart along X: B2 is "inside" B1 on Y and "covers" it on Z, yet
        // the boxes are a metre apart.
        {"apart", Boite(0, 1, 0, 1, 0, 1), Boite(2, 3, 0, 1, 0, 1), false, false},
        {"cross shifted off the beam", poutreX, Boite(-1, 1, -5, 5, 2, 3), false, false},
        {"touching within 1 cm", Boite(0, 1, 0, 1, 0, 1), Boite(1.005, 2, 0, 1, 0, 1), true, true},
        {"2 cm apart", Boite(0, 1, 0, 1, 0, 1), Boite(1.02, 2, 0, 1, 0, 1), false, false},
        {"beam through a slab", Boite(0, 10, 0, 10, 4, 5), Boite(4, 5, 4, 5, -3, 12), true, true},
        // A cross whose beams lie one on the other: they meet on the third axis within the
        // centimetre of the corner test, and not beyond it.
        {"beams resting on each other", poutreX, Boite(-1, 1, -5, 5, 1, 2), true, true},
        {"beams 5 mm apart", poutreX, Boite(-1, 1, -5, 5, 1.005, 2), true, true},
        {"beams 5 mm apart below", poutreX, Boite(-1, 1, -5, 5, -2, -1.005), true, true},
        {"beams 2 cm apart", poutreX, Boite(-1, 1, -5, 5, 1.02, 2), false, false},
        {"beams 2 cm apart below", poutreX, Boite(-1, 1, -5, 5, -2, -1.02), false, false},
    };
    for (const auto& c : cases) {
        // Without the flag the answer may depend on the order of the boxes. With it the order must
        // not matter, which is why the last check swaps them and expects the same answer.
        EXPECT_EQ(BoitesSeRecouvrent(c.b1, c.b2, false), c.oneWay) << c.what;
        EXPECT_EQ(BoitesSeRecouvrent(c.b1, c.b2, true), c.bothWays) << c.what;
        EXPECT_EQ(BoitesSeRecouvrent(c.b2, c.b1, true), c.bothWays) << c.what << " swapped";
    }
}

TEST(Boites, CombineGivesTheCommonPart)
{
    struct Case { const char* what; TRect3D b1, b2, expected; };
    // On each axis the common part runs from the greater minimum to the smaller maximum. In the
    // first row X is 0 to 2 against 1 to 3, which leaves 1 to 2. The centimetre of the overlap
    // test plays no part: 1.005 against 1 gives exactly 1.
    const Case cases[] = {
        {"partial overlap", Boite(0, 2, 0, 2, 0, 2), Boite(1, 3, -1, 1, 0.5, 1.5), Boite(1, 2, 0, 1, 0.5, 1.5)},
        {"B2 inside B1", Boite(0, 10, 0, 10, 0, 10), Boite(2, 3, 4, 6, 7, 8), Boite(2, 3, 4, 6, 7, 8)},
        // B1 strictly inside B2 on every axis: the common part is B1 itself.
        {"B1 inside B2", Boite(2, 3, 4, 6, 7, 8), Boite(0, 10, 0, 10, 0, 10), Boite(2, 3, 4, 6, 7, 8)},
        {"cross", Boite(-5, 5, -1, 1, -1, 1), Boite(-1, 1, -5, 5, -1, 1), Boite(-1, 1, -1, 1, -1, 1)},
        {"max2 just beyond max1", Boite(0, 1, 0, 1, 0, 1), Boite(0.5, 1.005, 0, 1, 0, 1),
         Boite(0.5, 1, 0, 1, 0, 1)},
    };
    for (const auto& c : cases) {
        // Both orders of the pair must give the same box, so a rule that favours the first
        // argument fails in one of them.
        for (const auto& [b1, b2] : {std::pair{c.b1, c.b2}, std::pair{c.b2, c.b1}}) {
            const TRect3D r = CombineBoites3D(b1, b2);
            EXPECT_DOUBLE_EQ(r.Xmin, c.expected.Xmin) << c.what;
            EXPECT_DOUBLE_EQ(r.Xmax, c.expected.Xmax) << c.what;
            EXPECT_DOUBLE_EQ(r.Ymin, c.expected.Ymin) << c.what;
            EXPECT_DOUBLE_EQ(r.Ymax, c.expected.Ymax) << c.what;
            EXPECT_DOUBLE_EQ(r.Zmin, c.expected.Zmin) << c.what;
            EXPECT_DOUBLE_EQ(r.Zmax, c.expected.Zmax) << c.what;
        }
    }
    // Boxes without a common part are not signalled apart: X would run from 2 to 1, a size of -1.
    // A caller has to look at the sizes before using the result.
    const TRect3D apart = CombineBoites3D(Boite(0, 1, 0, 1, 0, 1), Boite(2, 3, 0, 1, 0, 1));
    EXPECT_LT(apart.DimX(), 0);
}

TEST(Polygone, PointInside)
{
    // The polygon travels as an array of four points whatever its shape, and the count beside it
    // says how many are used. The triangle's far fourth point is there to be left out.
    const std::array<TMyPoint3D, 4> carre = {{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}};
    const std::array<TMyPoint3D, 4> losange = {{{2, 0, 0}, {4, 2, 0}, {2, 4, 0}, {0, 2, 0}}};
    const std::array<TMyPoint3D, 4> triangle = {{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {100, 100, 0}}};
    struct Case { const char* what; const std::array<TMyPoint3D, 4>* quad; int n; double x, y; bool inside; };
    // The left and bottom edges belong to the square and the right and top ones do not. Squares
    // laid side by side therefore share no edge point. A count of 0 holds nothing, and 9 is cut
    // down to the four points there are.
    const Case cases[] = {
        {"square centre", &carre, 4, 2, 2, true},
        {"square outside", &carre, 4, 5, 2, false},
        {"square left edge", &carre, 4, 0, 2, true},
        {"square right edge", &carre, 4, 4, 2, false},
        {"square bottom edge", &carre, 4, 2, 0, true},
        {"square top edge", &carre, 4, 2, 4, false},
        {"diamond centre", &losange, 4, 2, 2, true},
        {"diamond corner area", &losange, 4, 0.5, 0.5, false},
        {"triangle of 3 vertices", &triangle, 3, 1, 1, true},
        {"triangle: fourth vertex ignored", &triangle, 3, 3, 3, false},
        {"no vertex", &carre, 0, 2, 2, false},
        {"n beyond 4 is clamped", &carre, 9, 2, 2, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PointDansPolygone2D(*c.quad, c.n, c.x, c.y), c.inside) << c.what;
}
