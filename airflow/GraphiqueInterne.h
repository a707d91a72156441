#pragma once

// Small helpers shared by the sources of the jet model (not part of its interface).

#include "airflow/TGraphique.h"

#include <cmath>
#include <numbers>
#include <vector>

inline double Rad(double deg) { return deg * std::numbers::pi / 180.0; }
inline double Deg(double rad) { return rad * 180.0 / std::numbers::pi; }

// Widens the box to the point.
void ElargitBoite(TRect3D& b, const TMyPoint3D& p);
// The box shrunk to 80 % of its size about its centre.
TRect3D BoiteReduite80(const TRect3D& b);
// The starting box of the bounds (inverted, so that any point widens it).
inline TRect3D BoiteVide() { return {1e7, -1e7, 1e7, -1e7, 1e7, -1e7}; }

// Exchange sort in place: for each position i, every later item that must come before the item at
// i is exchanged with it. Ties keep the order the exchanges leave, which decides which zone is met
// first.
template <typename T, typename AvantQue>
void TriParEchange(std::vector<T>& liste, AvantQue avantQue)
{
    const size_t n = liste.size();
    for (size_t i = 0; i + 1 < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (avantQue(liste[j], liste[i]))
                std::swap(liste[i], liste[j]);
}
