#pragma once

// A smooth curve through a short list of points: the Bezier curve whose control points they are,
// sampled at NombreLissage points per control point. Only X and Y are computed.

#include "model/u_geometrie.h"

#include <vector>

class TBezier
{
public:
    int NombreLissage = 3;
    std::vector<TMyPoint3D> P; // control points
    int nbP = 0;
    std::vector<double> TabDyChaussette; // one per control point, for the caller
    std::vector<TMyPoint3D> B;           // curve points
    int nbB = 0;

    // B and nbB from P and nbP: nbB = NombreLissage * nbP + 1 points, the first on P[0], the last on
    // P[nbP - 1]. Fewer than two control points leave B untouched; two get their midpoint added.
    // Exact for any number of control points.
    void CalculeCourbeLissee();
};
