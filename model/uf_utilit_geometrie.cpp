/*
 * Vector, segment, triangle, box and polygon routines for points in metres. The small vector
 * functions at the top carry the later tests: the triangle crossing is built from differences, dot
 * and cross products, and the box overlap from repeated point-in-box tests. Degenerate input is
 * mostly caught through IsZeroEps before a division, and that function also treats NaN as zero. No
 * state is kept between calls.
 */
#include "model/uf_utilit_geometrie.h"

#include "platform/NumberRoutines.h"

#include <algorithm>
#include <cmath>
#include <numbers>

double Distance2D(const TMyPoint3D& A, const TMyPoint3D& B)
{
    return std::hypot(B.X - A.X, B.Y - A.Y);
}

double Distance3D(const TMyPoint3D& A, const TMyPoint3D& B)
{
    const double dx = B.X - A.X;
    const double dy = B.Y - A.Y;
    const double dz = B.Z - A.Z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

TMyPoint3D Vecteur3D(const TMyPoint3D& A, const TMyPoint3D& B)
{
    return {A.X - B.X, A.Y - B.Y, A.Z - B.Z};
}

double ProduitScalaire3D(const TMyPoint3D& u, const TMyPoint3D& v)
{
    return u.X * v.X + u.Y * v.Y + u.Z * v.Z;
}

TMyPoint3D ProduitVectoriel3D(const TMyPoint3D& u, const TMyPoint3D& v)
{
    return {u.Y * v.Z - u.Z * v.Y, u.Z * v.X - u.X * v.Z, u.X * v.Y - u.Y * v.X};
}

// A vector with a NaN component also answers true and stays unchanged, since IsZeroEps takes NaN
// for zero.
bool Normalise3D(TMyPoint3D& v)
{
    const double n = std::sqrt(ProduitScalaire3D(v, v));
    if (IsZeroEps(n))
        return true;
    v.X /= n;
    v.Y /= n;
    v.Z /= n;
    return false;
}

bool IsVecteurNul(const TMyPoint3D& v)
{
    return IsZeroEps(v.X) && IsZeroEps(v.Y) && IsZeroEps(v.Z);
}

bool PointsEgaux3D(const TMyPoint3D& A, const TMyPoint3D& B)
{
    return IsVecteurNul(Vecteur3D(A, B));
}

TMyPoint3D PointADistance3D(const TMyPoint3D& A, const TMyPoint3D& B, double d)
{
    const double ab = Distance3D(A, B);
    if (IsZeroEps(ab))
        return A;
    // k is not limited to 0..1: a d longer than AB lands beyond B, a negative d on the far side of
    // A.
    const double k = d / ab;
    return {A.X + (B.X - A.X) * k, A.Y + (B.Y - A.Y) * k, A.Z + (B.Z - A.Z) * k};
}

TMyPoint3D PointAPourcentage3D(const TMyPoint3D& A, const TMyPoint3D& B, double p)
{
    // Coincident points give a distance of 0, and PointADistance3D then returns A.
    return PointADistance3D(A, B, Distance3D(A, B) * p / 100.0);
}

TMyPoint3D PointPerpendiculaire2D(const TMyPoint3D& A, const TMyPoint3D& B, double d)
{
    const double ab = Distance2D(A, B);
    if (IsZeroEps(ab))
        return A;
    // With A (0, 0), B (1, 0) and d = 2 this gives (0, 2), left of the direction A to B; a
    // negative d gives the right side.
    return {A.X + (A.Y - B.Y) * d / ab, A.Y + (B.X - A.X) * d / ab, A.Z};
}

// x and y are taken by value, so a caller can pass the same variables as xr and yr. Turning (1, 0)
// about the origin by 90 degrees gives (0, -1).
void RotationPoint2D(double cx, double cy, double x, double y, double angle, double& xr, double& yr)
{
    const double t = angle * std::numbers::pi / 180.0;
    const double c = std::cos(t);
    const double s = std::sin(t);
    xr = cx + (x - cx) * c + (y - cy) * s;
    yr = cy + (y - cy) * c - (x - cx) * s;
}

double AngleEnSommet(const TMyPoint3D& A, const TMyPoint3D& B, const TMyPoint3D& C)
{
    const double a = Distance2D(B, C);
    const double b = Distance2D(A, B);
    const double c = Distance2D(A, C);
    if (IsZeroEps(a * b))
        return 0.0;
    // Law of cosines, with c the side opposite B. Rounding can push the quotient just past 1 or -1
    // when the points are aligned, where acos would give NaN, hence the clamp. For A (1, 0), B (0,
    // 0), C (0, 1) the cosine is 0 and the angle pi / 2.
    const double cosinus = std::clamp((a * a + b * b - c * c) / (2.0 * a * b), -1.0, 1.0);
    return std::acos(cosinus);
}

namespace {

constexpr double ToleranceSegment = 0.001;

// The bounds of each interval may come in either order, and intervals that only touch count as
// overlapping.
bool IntervallesSeRecouvrent(double a1, double a2, double b1, double b2)
{
    return std::max(std::min(a1, a2), std::min(b1, b2)) <= std::min(std::max(a1, a2), std::max(b1, b2));
}

bool DansIntervalle(double v, double a, double b, double tol)
{
    return std::min(a, b) - tol <= v && v <= std::max(a, b) + tol;
}

} // namespace

bool IntersectionSegments2D(const TMyPoint3D& A, const TMyPoint3D& B, const TMyPoint3D& C, const TMyPoint3D& D,
                            TMyPoint3D& P)
{
    // Cheap rejection: segments whose X or Y extents do not meet cannot cross.
    if (!IntervallesSeRecouvrent(A.X, B.X, C.X, D.X) || !IntervallesSeRecouvrent(A.Y, B.Y, C.Y, D.Y))
        return false;
    // den is the cross product of AB and CD, zero when they are parallel; num / den is the
    // position of the crossing along AB. For A (0, 0), B (2, 2), C (0, 2), D (2, 0): den = -8, num
    // = -4, so the crossing is halfway, at (1, 1).
    const double den = (B.X - A.X) * (D.Y - C.Y) - (D.X - C.X) * (B.Y - A.Y);
    const double num = (C.X - A.X) * (D.Y - C.Y) - (D.X - C.X) * (C.Y - A.Y);
    if (IsZeroEps(den))
        return false;
    // P is written before the last test, so a false answer can still leave the crossing of the two
    // lines in it.
    P.X = A.X + (B.X - A.X) * num / den;
    P.Y = A.Y + (B.Y - A.Y) * num / den;
    // The crossing of the two lines must lie on both segments, not only on AB.
    return DansIntervalle(P.X, A.X, B.X, ToleranceSegment) && DansIntervalle(P.Y, A.Y, B.Y, ToleranceSegment) &&
           DansIntervalle(P.X, C.X, D.X, ToleranceSegment) && DansIntervalle(P.Y, C.Y, D.Y, ToleranceSegment);
}

int IntersectionSegmentTriangle3D(const TMyPoint3D& P0, const TMyPoint3D& P1, const TMyPoint3D& V0,
                                  const TMyPoint3D& V1, const TMyPoint3D& V2, TMyPoint3D& I)
{
    const TMyPoint3D u = Vecteur3D(V1, V0);
    const TMyPoint3D v = Vecteur3D(V2, V0);
    // The normal is null when the three vertices are aligned or coincide, which leaves no plane to
    // cut.
    const TMyPoint3D n = ProduitVectoriel3D(u, v);
    if (IsVecteurNul(n))
        return -1;
    const TMyPoint3D dir = Vecteur3D(P1, P0);
    const TMyPoint3D w0 = Vecteur3D(P0, V0);
    const double a = -ProduitScalaire3D(n, w0);
    const double b = ProduitScalaire3D(n, dir);
    // b near 0 means the segment runs parallel to the plane; a then tells whether it lies in that
    // plane. n and dir are not normalised, so the 1e-8 limit scales with the triangle's area and
    // the segment's length.
    if (std::fabs(b) < 1e-8)
        return IsZeroEps(a) ? 2 : 0;
    const double r = a / b;
    // Written as a negation so that a NaN r is rejected too.
    if (!(r >= 0.0 && r <= 1.0))
        return 0;
    I = {P0.X + r * dir.X, P0.Y + r * dir.Y, P0.Z + r * dir.Z};
    const double uu = ProduitScalaire3D(u, u);
    const double uv = ProduitScalaire3D(u, v);
    const double vv = ProduitScalaire3D(v, v);
    const TMyPoint3D w = Vecteur3D(I, V0);
    const double wu = ProduitScalaire3D(w, u);
    const double wv = ProduitScalaire3D(w, v);
    const double D = uv * uv - uu * vv;
    const double s = (uv * wv - vv * wu) / D;
    if (s < 0.0 || s > 1.0)
        return 0;
    const double t = (uv * wu - uu * wv) / D;
    if (t < 0.0 || s + t > 1.0)
        return 0;
    return 1;
}

bool PointDansBoite3D(const TMyPoint3D& P, const TRect3D& box)
{
    return box.IsInsideZoneX(P.X) && box.IsInsideZoneY(P.Y) && box.IsInsideZoneZ(P.Z);
}

namespace {

// [min2, max2] meets [min1, max1] within the centimetre of PointDansBoite3D.
bool SeRencontrent(double min1, double max1, double min2, double max2)
{
    constexpr double ToleranceBoite = 0.01;
    return min2 <= max1 + ToleranceBoite && min1 - ToleranceBoite <= max2;
}

} // namespace

bool BoitesSeRecouvrent(const TRect3D& B1, const TRect3D& B2, bool lesDeuxSens)
{
    // One corner of B2 inside B1 is enough. This direction alone does not see a B1 lying strictly
    // inside B2, as all the corners of B2 are then outside.
    for (double x : {B2.Xmin, B2.Xmax})
        for (double y : {B2.Ymin, B2.Ymax})
            for (double z : {B2.Zmin, B2.Zmax})
                if (PointDansBoite3D({x, y, z}, B1))
                    return true;

    // No corner inside: the boxes can still cross, B2 passing through B1 like a beam: inside B1 on
    // one axis, covering it on another. They must also meet on the third axis (with the centimetre
    // of the corner test): otherwise two boxes of equal height and depth far apart along X, or a
    // beam above a slab, would count as overlapping.
    const bool dansX = B2.Xmin >= B1.Xmin && B2.Xmax <= B1.Xmax;
    const bool dansY = B2.Ymin >= B1.Ymin && B2.Ymax <= B1.Ymax;
    const bool dansZ = B2.Zmin >= B1.Zmin && B2.Zmax <= B1.Zmax;
    const bool couvreX = B2.Xmin <= B1.Xmin && B2.Xmax >= B1.Xmax;
    const bool couvreY = B2.Ymin <= B1.Ymin && B2.Ymax >= B1.Ymax;
    const bool couvreZ = B2.Zmin <= B1.Zmin && B2.Zmax >= B1.Zmax;
    // For B1 = [0, 4] on each axis and B2 = X [1, 2], Y [-1, 5], Z [1, 2], no corner is inside,
    // but dansX, couvreY and touchZ hold: a beam through the box.
    const bool touchX = SeRencontrent(B1.Xmin, B1.Xmax, B2.Xmin, B2.Xmax);
    const bool touchY = SeRencontrent(B1.Ymin, B1.Ymax, B2.Ymin, B2.Ymax);
    const bool touchZ = SeRencontrent(B1.Zmin, B1.Zmax, B2.Zmin, B2.Zmax);
    if ((dansX && ((couvreY && touchZ) || (couvreZ && touchY))) ||
        (dansY && ((couvreX && touchZ) || (couvreZ && touchX))) ||
        (dansZ && ((couvreX && touchY) || (couvreY && touchX))))
        return true;

    // The swapped call passes false, which stops the recursion after one level.
    return lesDeuxSens && BoitesSeRecouvrent(B2, B1, false);
}

TRect3D CombineBoites3D(const TRect3D& B1, const TRect3D& B2)
{
    // No overlap test is made: X ranges [0, 3] and [2, 5] give [2, 3], while [0, 1] and [2, 3]
    // give the inverted [2, 1].
    TRect3D r;
    r.Xmin = std::max(B1.Xmin, B2.Xmin);
    r.Xmax = std::min(B1.Xmax, B2.Xmax);
    r.Ymin = std::max(B1.Ymin, B2.Ymin);
    r.Ymax = std::min(B1.Ymax, B2.Ymax);
    r.Zmin = std::max(B1.Zmin, B2.Zmin);
    r.Zmax = std::min(B1.Zmax, B2.Zmax);
    return r;
}

bool PointDansPolygone2D(const std::array<TMyPoint3D, 4>& quad, int n, double x, double y)
{
    n = std::clamp(n, 0, 4);
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const TMyPoint3D& pi = quad[static_cast<size_t>(i)];
        const TMyPoint3D& pj = quad[static_cast<size_t>(j)];
        // The lower end of an edge counts and the upper one does not, so a vertex shared by two
        // edges is not counted twice on a ray passing through it. A horizontal edge never
        // qualifies, which keeps the division below away from zero.
        const bool traverse = (pi.Y <= y && y < pj.Y) || (pj.Y <= y && y < pi.Y);
        // Each edge crossed to the right of the point flips the answer. In the square (0, 0) to
        // (2, 2), point (1, 1) crosses only the side x = 2, so it is inside.
        if (traverse && x < pi.X + (pj.X - pi.X) * (y - pi.Y) / (pj.Y - pi.Y))
            inside = !inside;
    }
    return inside;
}
