#include "vue3d/SceneViews.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace SceneViews {

std::optional<QVector3D> RigRotation(int positionSurAxe)
{
    // Rig rotations in the scene's convention (X, then Y, then Z applied to the camera at (0, 0, z < 0)
    // looking along +Z with −Y up); the comment says what the view shows.
    switch (positionSurAxe) {
    case VueGauche: return QVector3D(-90, 90, 0);    // from −X, ceiling up
    case VueAvant: return QVector3D(-90, 0, 0);      // from −Y, ceiling up
    case VueDessous: return QVector3D(0, 0, 0);      // from below, front wall up
    case VueDroite: return QVector3D(-90, -90, 0);   // from +X, ceiling up
    case VueArriere: return QVector3D(90, 0, 180);   // from +Y, ceiling up
    case VueDessus: return QVector3D(180, 0, 0);     // from above, back wall up
    default: return std::nullopt;
    }
}

double Extent(int positionSurAxe, double dimX, double dimY, double dimZ)
{
    switch (positionSurAxe) {
    case VueGauche:
    case VueDroite: return std::max(dimY, dimZ) + dimX / 2;
    case VueAvant:
    case VueArriere: return std::max(dimX, dimZ) + dimY / 2;
    case VueDessous:
    case VueDessus: return std::max(dimX, dimY) + dimZ / 2;
    default: return 0;
    }
}

std::optional<double> StartDistance(double extent, double angleOfViewDeg)
{
    if (std::abs(angleOfViewDeg) < 1e-17)
        return std::nullopt;
    return -extent / qDegreesToRadians(angleOfViewDeg);
}

bool Inside(const QRectF& u, const QSizeF& wh)
{
    const double m = MargeInterieure;
    return u.left() >= m && u.top() >= m && u.right() <= wh.width() - m && u.bottom() <= wh.height() - m;
}

bool Touching(const QRectF& u, const QSizeF& wh)
{
    const double i = MargeInterieure, o = MargeExterieure, w = wh.width(), h = wh.height();
    return (u.top() >= i && u.top() <= o) || (u.bottom() >= h - o && u.bottom() <= h - i) ||
           (u.left() >= i && u.left() <= o) || (u.right() >= w - o && u.right() <= w - i);
}

FitResult FitToScreen(double z0, const QSizeF& wh, const std::function<std::optional<QRectF>(double)>& boundsAt)
{
    FitResult r;
    r.Z = z0;
    double nearZ = z0 / 20, farZ = z0 * 20;
    auto test = [&](double z, bool& inside) {
        const auto u = boundsAt(z);
        inside = u && Inside(*u, wh);
        return inside && Touching(*u, wh);
    };
    bool inside = false;
    bool ok = test(r.Z, inside);
    while (!ok && r.Steps < FitMaxSteps) {
        if (inside)
            farZ = r.Z;  // the room may grow: come closer
        else
            nearZ = r.Z;  // it must shrink: go back
        r.Z = nearZ + (farZ - nearZ) / 2;
        ++r.Steps;
        ok = test(r.Z, inside);
    }
    r.Reached = ok;
    return r;
}

LegendLayout PlaceLegends(const QSizeF& viewport, bool isDegradeTemperature, bool isTwisted)
{
    LegendLayout l;
    l.TemperatureVisible = isDegradeTemperature;
    l.TwistedVisible = isTwisted;
    l.Temperature = QRectF(15, viewport.height() - 15 - 70, 120, 70);
    const double h = 60;
    const double y = l.TemperatureVisible ? l.Temperature.top() - 15 - h : viewport.height() - 15 - h;
    l.Twisted = QRectF(15, y, 120, h);
    return l;
}

void RigDrag::Down(double x, double y)
{
    FX = x;
    FY = y;
    FEnfoncee = true;
    FChoixAxe = true;
}

QVector3D RigDrag::Move(double x, double y, const QVector3D& rotation)
{
    if (!FEnfoncee)
        return rotation;
    if (FChoixAxe) {
        FAutourDeY = std::abs(x - FX) >= std::abs(y - FY);
        FAutourDeX = !FAutourDeY;
        FChoixAxe = false;
    }
    QVector3D r = rotation;
    if (FAutourDeX)
        r.setX(float(r.x() - (y - FY) * FFacteur));
    if (FAutourDeY)
        r.setY(float(r.y() + (x - FX) * FFacteur));
    FX = x;
    FY = y;
    return r;
}

double RigDrag::Wheel(double cameraZ, int delta) const
{
    return cameraZ + delta / 120.0 * 0.1 * FFacteur;
}

} // namespace SceneViews
