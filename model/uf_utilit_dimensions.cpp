/*
 * Resizes a terminal's box to the outer sizes of its product line. SetNouvellesDimensions clears
 * the rotation, finds the blowing axis from the normal, lets BoiteParAxe lay the sizes out across
 * that axis, then replays the old quarter turns on a rectangular unit.
 */
#include "model/uf_utilit_dimensions.h"

#include "model/TUnite.h"

#include <cmath>

AxeSoufflage AxeDeSoufflage(const TNormale3D& pNormale)
{
    if (pNormale.IsDirectionVerticale())
        return AxeSoufflage::Z;
    if (pNormale.IsDirectionFront() || pNormale.IsDirectionBack())
        return AxeSoufflage::Y;
    if (pNormale.IsDirectionLeft() || pNormale.IsDirectionRight())
        return AxeSoufflage::X;
    return AxeSoufflage::Aucun;
}

bool BoiteParAxe(AxeSoufflage pAxe, double pDimL, double pDimH, double pDimD, TMyPoint3D& vBoite)
{
    // NaN counts as round, so a failed diameter shows up as NaN in the box instead of silently
    // falling back to L × H.
    const bool rond = pDimD > 0 || std::isnan(pDimD);
    const double a = rond ? pDimD : pDimL; // first size across the axis
    const double b = rond ? pDimD : pDimH; // second
    const double e = EPAISSEUR_BOITE_UNITE;
    switch (pAxe) {
    case AxeSoufflage::Z:
        vBoite = TMyPoint3D{a, b, e};
        return true;
    case AxeSoufflage::Y:
        vBoite = TMyPoint3D{a, e, b};
        return true;
    case AxeSoufflage::X:
        vBoite = TMyPoint3D{e, a, b};
        return true;
    case AxeSoufflage::Aucun:
        break;
    }
    return false;
}

void SetNouvellesDimensions(TUnite* pUnite, double pDimL, double pDimH, double pDimD)
{
    if (!pUnite)
        return;
    // Saved first, because InitRotation clears the angles needed below.
    const TMyPoint3D rotation = pUnite->Rotation();
    pUnite->InitRotation();
    // Starts from the current sizes: with no blowing axis BoiteParAxe leaves them as they are.
    TMyPoint3D boite{pUnite->DimXReele(), pUnite->DimYReele(), pUnite->DimZReele()};
    BoiteParAxe(AxeDeSoufflage(pUnite->Normale3D()), pDimL, pDimH, pDimD, boite);
    pUnite->SetDimXReele(boite.X);
    pUnite->SetDimYReele(boite.Y);
    pUnite->SetDimZReele(boite.Z);
    if (pDimD > 0 || std::isnan(pDimD))
        return;
    double angle = 0;
    for (double a : {rotation.X, rotation.Y, rotation.Z})
        if (a != 0) {
            angle = a;
            break;
        }
    // Only whole quarters count: 100 degrees gives 1, 450 gives 5 and so one turn. A negative or
    // NaN angle gives none.
    const double quarts = std::trunc(angle / 90.0);
    if (!(quarts > 0))
        return;
    // Four quarter turns give back the box and the angles: a damaged angle of 1e300 turns at most 3 times.
    const int n = static_cast<int>(std::fmod(quarts, 4.0));
    for (int i = 0; i < n; ++i)
        pUnite->InverseLEtH();
}
