/*
 * Holds the small geometry types: points, a blow direction and an axis-aligned box. An unset 3D
 * coordinate is NaN, and TPoint3DQuilmo::SetXYZ relies on that to update some coordinates and keep
 * the others.
 */
#include "model/u_geometrie.h"

#include "platform/NumberRoutines.h"

#include <cmath>
#include <limits>

void TPoint3DQuilmo::Init()
{
    X = Y = Z = std::numeric_limits<double>::quiet_NaN();
}

void TPoint3DQuilmo::SetXYZ(double pX, double pY, double pZ)
{
    // NaN means "leave as is", so SetXYZ(NaN, 2, NaN) changes Y alone. Only Init can make a
    // coordinate unset again.
    if (!std::isnan(pX))
        X = pX;
    if (!std::isnan(pY))
        Y = pY;
    if (!std::isnan(pZ))
        Z = pZ;
}

void TNormale3D::SetNormale3D(double pX, double pY, double pZ)
{
    X = pX;
    Y = pY;
    Z = pZ;
}

// Each test looks at one component near 1 or -1, so it expects a unit vector. An oblique direction
// such as (0.7, 0.7, 0) matches none of them and is neither vertical nor horizontal below.
bool TNormale3D::IsDirectionLeft() const { return IsZeroMilli(X + 1.0); }
bool TNormale3D::IsDirectionRight() const { return IsZeroMilli(X - 1.0); }
bool TNormale3D::IsDirectionFront() const { return IsZeroMilli(Y + 1.0); }
bool TNormale3D::IsDirectionBack() const { return IsZeroMilli(Y - 1.0); }
bool TNormale3D::IsDirectionTop() const { return IsZeroMilli(Z - 1.0); }
bool TNormale3D::IsDirectionBottom() const { return IsZeroMilli(Z + 1.0); }

bool TNormale3D::IsDirectionVerticale() const
{
    return IsDirectionTop() || IsDirectionBottom();
}

bool TNormale3D::IsDirectionHorizontale() const
{
    return IsDirectionLeft() || IsDirectionRight() || IsDirectionFront() || IsDirectionBack();
}

bool TNormale3D::isNulle() const
{
    return IsZeroMilli(X) && IsZeroMilli(Y) && IsZeroMilli(Z);
}

void TPoint2DQuilmo::Init()
{
    // Unlike the 3D point, this one starts at the origin and not at NaN.
    X = 0.0;
    Y = 0.0;
}

void TPoint2DQuilmo::SetXY(double pX, double pY)
{
    X = pX;
    Y = pY;
}

double TRect3D::Cx() const { return Xmin + (Xmax - Xmin) / 2.0; }
double TRect3D::Cy() const { return Ymin + (Ymax - Ymin) / 2.0; }
double TRect3D::Cz() const { return Zmin + (Zmax - Zmin) / 2.0; }
double TRect3D::DimX() const { return Xmax - Xmin; }
double TRect3D::DimY() const { return Ymax - Ymin; }
double TRect3D::DimZ() const { return Zmax - Zmin; }
double TRect3D::GetVolume() const { return DimX() * DimY() * DimZ(); }

namespace {
// Margin on both sides of the box: for 0 to 4, -0.005 is inside and 4.02 outside. A NaN coordinate
// fails both comparisons and is outside.
constexpr double ToleranceBoite = 0.01;
}

bool TRect3D::IsInsideZoneX(double x) const
{
    return Xmin - ToleranceBoite <= x && x <= Xmax + ToleranceBoite;
}

bool TRect3D::IsInsideZoneY(double y) const
{
    return Ymin - ToleranceBoite <= y && y <= Ymax + ToleranceBoite;
}

bool TRect3D::IsInsideZoneZ(double z) const
{
    return Zmin - ToleranceBoite <= z && z <= Zmax + ToleranceBoite;
}

void RazDrapeauEtPoint3D(TDrapeauEtPoint3D& pCamera)
{
    pCamera.Drapeau = false;
    pCamera.X = 0.0;
    pCamera.Y = 0.0;
    pCamera.Z = 0.0;
}
