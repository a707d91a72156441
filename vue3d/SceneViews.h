#pragma once

// The six axis views of the camera rig, the starting distance of a view, the fit of the room to the
// picture, and where the two legends go: pure math that the scene and the page apply.

#include <QRectF>
#include <QSizeF>
#include <QVector3D>

#include <functional>
#include <optional>

namespace SceneViews {

// Views: 1 left, 2 front, 3 bottom, 4 right, 5 back, 6 top.
enum Vue { VueGauche = 1, VueAvant = 2, VueDessous = 3, VueDroite = 4, VueArriere = 5, VueDessus = 6 };

// Rig rotation (degrees) of a view; nothing for a number that is no view.
std::optional<QVector3D> RigRotation(int positionSurAxe);
// Extent of the room seen in that view (0 for a number that is no view).
double Extent(int positionSurAxe, double dimX, double dimY, double dimZ);
// Camera Z before the fit: −E / angle of view in radians; nothing for an angle of view of zero.
std::optional<double> StartDistance(double extent, double angleOfViewDeg);

// The fit's tests on the bounds U in a picture of W × H pixels.
constexpr double MargeInterieure = 10;
constexpr double MargeExterieure = 30;
bool Inside(const QRectF& u, const QSizeF& wh);
bool Touching(const QRectF& u, const QSizeF& wh);

// Bisection on the camera's Z (negative) between Z0 / 20 and Z0 × 20: at most 20 steps until the
// room is inside the inner margin and touches the band between the two margins on one side.
// boundsAt(z) gives the room's screen bounds with the camera at z (nothing: cannot be measured,
// taken as not inside). Nothing is pumped between steps: the caller projects, it does not render.
struct FitResult
{
    double Z = 0;
    int Steps = 0;
    bool Reached = false;
};
constexpr int FitMaxSteps = 20;
FitResult FitToScreen(double z0, const QSizeF& wh, const std::function<std::optional<QRectF>(double)>& boundsAt);

// Legends over the picture (logical pixels, Y down).
struct LegendLayout
{
    bool TemperatureVisible = false;
    QRectF Temperature;  // 120 × 70 at 15 from the left and the bottom
    bool TwistedVisible = false;
    QRectF Twisted;      // 120 × 60, stacked 15 above the temperature legend or at 15 from the bottom
};
LegendLayout PlaceLegends(const QSizeF& viewport, bool isDegradeTemperature, bool isTwisted);

// Mouse rotation of the rig: the axis is chosen on the first move of a drag and kept until the
// button is released; about X the rig turns by −dy × factor, about Y by +dx × factor (degrees).
class RigDrag
{
public:
    explicit RigDrag(double factor = 0.3) : FFacteur(factor) {}
    void Down(double x, double y);
    // Returns the new rig rotation from the current one; unchanged when no drag is running.
    QVector3D Move(double x, double y, const QVector3D& rotation);
    void Up() { FEnfoncee = false; }
    bool IsDragging() const { return FEnfoncee; }
    // Camera Z after a wheel turn (a positive delta brings the camera closer).
    double Wheel(double cameraZ, int delta) const;

private:
    double FFacteur;
    bool FEnfoncee = false;
    bool FChoixAxe = false;
    bool FAutourDeX = false;
    bool FAutourDeY = false;
    double FX = 0, FY = 0;
};

} // namespace SceneViews
