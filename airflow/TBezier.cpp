#include "airflow/TBezier.h"

#include <algorithm>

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
    // De Casteljau's construction: the binomial weights of the Bernstein form overflow past a few
    // dozen control points, and smoothed cores after sheets and inserted sections have more.
    std::vector<double> x(static_cast<size_t>(n));
    std::vector<double> y(static_cast<size_t>(n));
    double t = 0;
    const double pas = 1.0 / nbB;
    for (int i = 0; i <= nbB; ++i) {
        // The steps are added up; the last point lies on the last control point exactly.
        if (i == nbB)
            t = 1.0;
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
        B[static_cast<size_t>(i)].X = x[0];
        B[static_cast<size_t>(i)].Y = y[0];
        t += pas;
    }
    nbB = nbB + 1;
}
