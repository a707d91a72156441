#pragma once

// Small geometric records of the room frame (metres; X along the length, Y along the width, Z up,
// origin at the room's centre).

// A point or vector of the geometry routines.
struct TMyPoint3D
{
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
};

// A point of the model. NaN in a coordinate means "not set": a point picked in one 2D view leaves
// the coordinate that view does not show as NaN, and SetXYZ merges it into the other view's point.
// Shares TMyPoint3D's layout, so every geometry routine takes it as it is.
struct TPoint3DQuilmo : TMyPoint3D
{
    TPoint3DQuilmo() = default;
    TPoint3DQuilmo(double pX, double pY, double pZ) : TMyPoint3D{pX, pY, pZ} {}
    TPoint3DQuilmo(const TMyPoint3D& p) : TMyPoint3D(p) {} // NOLINT: same layout, converts freely

    // Every coordinate unset (NaN).
    void Init();
    // Sets each coordinate whose given value is not NaN; a NaN leaves that coordinate as it is.
    void SetXYZ(double pX, double pY, double pZ);
};

// A direction; for a placed terminal a unit vector along one axis, pointing into the room. The
// direction tests allow 0.001 on the component.
struct TNormale3D : TMyPoint3D
{
    TNormale3D() = default;
    TNormale3D(double pX, double pY, double pZ) : TMyPoint3D{pX, pY, pZ} {}
    TNormale3D(const TMyPoint3D& p) : TMyPoint3D(p) {} // NOLINT: same layout, converts freely

    void SetNormale3D(double pX, double pY, double pZ);
    bool IsDirectionLeft() const;   // X = -1
    bool IsDirectionRight() const;  // X = +1
    bool IsDirectionFront() const;  // Y = -1
    bool IsDirectionBack() const;   // Y = +1
    bool IsDirectionTop() const;    // Z = +1
    bool IsDirectionBottom() const; // Z = -1
    bool IsDirectionVerticale() const;   // Z = +-1
    bool IsDirectionHorizontale() const; // X = +-1 or Y = +-1
    bool isNulle() const;                // every component within 0.001 of 0
};

struct TPoint2DQuilmo
{
    double X = 0.0;
    double Y = 0.0;

    void Init();
    void SetXY(double pX, double pY);
};

// Axis-aligned box. Nothing orders min and max: a box with min above max has a negative size.
struct TRect3D
{
    double Xmin = 0.0;
    double Xmax = 0.0;
    double Ymin = 0.0;
    double Ymax = 0.0;
    double Zmin = 0.0;
    double Zmax = 0.0;

    double Cx() const;
    double Cy() const;
    double Cz() const;
    double DimX() const;
    double DimY() const;
    double DimZ() const;
    double GetVolume() const;
    // min - 0.01 <= coordinate <= max + 0.01 on the axis (a centimetre of tolerance).
    bool IsInsideZoneX(double x) const;
    bool IsInsideZoneY(double y) const;
    bool IsInsideZoneZ(double z) const;
};

// A saved 3D camera: a flag (saved or not) followed by three values (camera Z position, rig
// rotation X, rig rotation Y).
struct TDrapeauEtPoint3D
{
    bool Drapeau = false;
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
};

// Clears the flag and the three values, so that the 3D page starts again with its default camera.
void RazDrapeauEtPoint3D(TDrapeauEtPoint3D& pCamera);
