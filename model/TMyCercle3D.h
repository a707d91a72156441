#pragma once

#include "model/u_geometrie.h"

#include <vector>

// Outline of an ellipse as a polyline, used to build the surfaces of the jets.
class TMyCercle3D
{
public:
    // The ellipse of half-axes rayonX and RayonY centred on p2, in the plane square to the direction
    // p1 -> p2. tab gets pnbpoint + 1 entries: entry 0 stays (0, 0, 0), entries 1..pnbpoint are the
    // points, wound the same way for opposite directions.
    TMyCercle3D(int pnbpoint, const TMyPoint3D& p1, const TMyPoint3D& p2, double rayonX, double RayonY);

    int nbpoint = 0;
    std::vector<TMyPoint3D> tab;
};
