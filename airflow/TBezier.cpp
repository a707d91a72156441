#include "airflow/TBezier.h"

#include <algorithm>
#include <cmath>

namespace {

// Bernstein form with double weights, evaluated by Horner's rule in s = t / (1 - t) (or its
// inverse past the middle, so that s never exceeds 1): linear in the number of points. The
// weights stay finite up to some thousand control points.
constexpr int MaxPointsHorner = 500;

void PointHorner(const std::vector<TMyPoint3D>& P, int n, double t, double& x, double& y)
{
    const int d = n - 1;
    const bool inverse = t > 0.5;
    const double u = inverse ? 1 - t : t;
    const double s = u / (1 - u);
    // Sum over j of C(d, j) s^j Q_j, with Q_j the control points from the nearer end.
    double bx = 0;
    double by = 0;
    double c = 1; // C(d, j)
    // Horner from the highest power down needs the binomials from the top: C(d, d) = 1, then
    // C(d, j - 1) = C(d, j) * j / (d - j + 1).
    for (int j = d; j >= 0; --j) {
        const TMyPoint3D& q = P[static_cast<size_t>(inverse ? d - j : j)];
        bx = bx * s + c * q.X;
        by = by * s + c * q.Y;
        c = c * j / (d - j + 1);
    }
    const double f = std::pow(1 - u, d);
    x = bx * f;
    y = by * f;
}

void PointDeCasteljau(const std::vector<TMyPoint3D>& P, int n, double t, std::vector<double>& x,
                      std::vector<double>& y, double& rx, double& ry)
{
    for (int j = 0; j < n; ++j) {
        x[static_cast<size_t>(j)] = P[static_cast<size_t>(j)].X;
        y[static_cast<size_t>(j)] = P[static_cast<size_t>(j)].Y;
    }
    for (int r = 1; r < n; ++r)
        for (int j = 0; j < n - r; ++j) {
            const size_t sj = static_cast<size_t>(j);
            x[sj] = (1 - t) * x[sj] + t * x[sj + 1];
            y[sj] = (1 - t) * y[sj] + t * y[sj + 1];
        }
    rx = x[0];
    ry = y[0];
}

} // namespace

void TBezier::CalculeCourbeLissee()
{
    nbP = std::min(nbP, static_cast<int>(P.size()));
    if (nbP < 2)
        return;
    if (nbP == 2) {
        P.resize(std::max<size_t>(P.size(), 3));
        P[2] = P[1];
        P[1].X = (P[0].X + P[2].X) / 2;
        P[1].Y = (P[0].Y + P[2].Y) / 2;
        nbP = 3;
    }
    nbB = NombreLissage * nbP;
    B.assign(static_cast<size_t>(nbB) + 1, TMyPoint3D{});
    const int n = nbP;
    // The integer binomials of the Bernstein form overflow past a few dozen control points, and
    // smoothed cores after sheets and inserted sections have more: double weights here, and de
    // Casteljau's construction (exact for any count, quadratic in it) beyond what doubles hold.
    std::vector<double> x;
    std::vector<double> y;
    if (n > MaxPointsHorner) {
        x.resize(static_cast<size_t>(n));
        y.resize(static_cast<size_t>(n));
    }
    double t = 0;
    const double pas = 1.0 / nbB;
    for (int i = 0; i <= nbB; ++i) {
        // The steps are added up; the ends lie on the end control points exactly.
        TMyPoint3D& b = B[static_cast<size_t>(i)];
        if (i == 0)
            b = {P[0].X, P[0].Y, 0};
        else if (i == nbB)
            b = {P[static_cast<size_t>(n - 1)].X, P[static_cast<size_t>(n - 1)].Y, 0};
        else if (n > MaxPointsHorner)
            PointDeCasteljau(P, n, t, x, y, b.X, b.Y);
        else
            PointHorner(P, n, t, b.X, b.Y);
        t += pas;
    }
    nbB = nbB + 1;
}
