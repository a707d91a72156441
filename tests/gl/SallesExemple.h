#pragma once

// Rooms built in code for the pictures and the frame-time measures: an office with two four-way
// ceiling diffusers (8 jets), a hall with two swirl diffusers (2 halos) and a forbidden zone, and a
// large room with 50 terminals, swirls among them.

#include "airflow/JetFixture.h"

#include <memory>

inline void ZoneOccupee(Salle& s, double marge = 1.0, double hauteur = 1.8)
{
    TGraphiqueLocal& l = *s.g.local;
    l.ZoneConfort.DimX = l.DimX - 2 * marge;
    l.ZoneConfort.DimY = l.DimY - 2 * marge;
    l.ZoneConfort.DimZ = hauteur;
    l.ZoneConfort.centre = {0, 0, l.Bottom() + hauteur / 2};
    l.OrigineRepere = {l.Left(), l.front(), l.Bottom()};
}

// 6 × 4 × 2.7 m, two four-way diffusers in the ceiling.
inline std::unique_ptr<Salle> SalleBureau()
{
    auto s = std::make_unique<Salle>(6, 4, 2.7, 25, 17);
    s->g.local->TempAmbianteHiverDeg = 20;
    s->g.local->TempSoufflageHiverDeg = 30;
    ZoneOccupee(*s);
    s->Place({-1.5, 0, 1.35}, {0, 0, -1}, 2, 600, 600);
    s->Place({1.5, 0, 1.35}, {0, 0, -1}, 2, 600, 600);
    return s;
}

// 16 × 10 × 5 m, two swirl diffusers and a machine in a corner.
inline std::unique_ptr<Salle> SalleHall()
{
    auto s = std::make_unique<Salle>(16, 10, 5, 26, 16);
    s->g.local->TempAmbianteHiverDeg = 18;
    s->g.local->TempSoufflageHiverDeg = 32;
    ZoneOccupee(*s);
    s->g.local->AjouteInterdit({6, 3.5, -1.5}, 2, 2, 2);
    s->Place({-4, 0, 2.5}, {0, 0, -1}, 4, 0, 0, 1, 600);
    s->Place({4, 0, 2.5}, {0, 0, -1}, 4, 0, 0, 1, 600);
    return s;
}

// 30 × 20 × 4 m, a grid of 50 terminals: one-way grilles on the walls, four-way diffusers and swirls.
inline std::unique_ptr<Salle> SalleCinquante()
{
    auto s = std::make_unique<Salle>(30, 20, 4, 26, 16);
    s->g.local->TempAmbianteHiverDeg = 19;
    s->g.local->TempSoufflageHiverDeg = 30;
    ZoneOccupee(*s);
    int n = 0;
    for (int ix = 0; ix < 8 && n < 40; ++ix)
        for (int iy = 0; iy < 5 && n < 40; ++iy, ++n) {
            const double x = -13 + ix * 26.0 / 7, y = -8 + iy * 4.0;
            if (n % 10 == 0)
                s->Place({x, y, 2}, {0, 0, -1}, 4, 0, 0, 1, 500);
            else
                s->Place({x, y, 2}, {0, 0, -1}, 2, 600, 600);
        }
    for (int k = 0; k < 5; ++k)
        s->Place({-15, -8 + k * 4.0, 1}, {1, 0, 0}, 1, 400, 200);
    for (int k = 0; k < 5; ++k)
        s->Place({15, -8 + k * 4.0, 1}, {-1, 0, 0}, 1, 400, 200);
    return s;
}
