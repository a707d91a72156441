#pragma once

// A terminal's box from the outer size of its product line. The box is flat along the blowing axis
// (0.08 m thick) and takes the line's size across it: D × D for a round line, L × H otherwise.

#include "model/u_geometrie.h"

class TUnite;

// Thickness of every terminal's box along its blowing axis (m).
inline constexpr double EPAISSEUR_BOITE_UNITE = 0.08;

enum class AxeSoufflage
{
    Aucun,
    X, // left and right walls
    Y, // front and back walls
    Z, // ceiling and floor
};

// The room axis a normal lies along (within 1 mm of a unit vector on it); Aucun otherwise.
AxeSoufflage AxeDeSoufflage(const TNormale3D& pNormale);

// The box (X, Y, Z in metres) of a terminal blowing along pAxe with outer sizes L, H or D (metres).
// pDimD > 0, or not a number, marks a round line. False, and vBoite untouched, along no axis.
bool BoiteParAxe(AxeSoufflage pAxe, double pDimL, double pDimH, double pDimD, TMyPoint3D& vBoite);

// Gives a terminal the box of new outer sizes (metres; pDimD > 0 or NaN for a round line) across the
// axis of its normal. Its rotation is reset: a round terminal loses it, a rectangular one is turned
// back by the quarter turns of its first non-zero angle (about X, then Y, then Z).
void SetNouvellesDimensions(TUnite* pUnite, double pDimL, double pDimH, double pDimD);
