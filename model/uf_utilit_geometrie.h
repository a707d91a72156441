#pragma once

// Geometry of the room and the jets (metres; the 2D routines use X and Y only).

#include "model/u_geometrie.h"

#include <array>

double Distance2D(const TMyPoint3D& A, const TMyPoint3D& B);
double Distance3D(const TMyPoint3D& A, const TMyPoint3D& B);
// A - B.
TMyPoint3D Vecteur3D(const TMyPoint3D& A, const TMyPoint3D& B);
double ProduitScalaire3D(const TMyPoint3D& u, const TMyPoint3D& v);
TMyPoint3D ProduitVectoriel3D(const TMyPoint3D& u, const TMyPoint3D& v);
// Beware the sense of the answer: true (v unchanged) when v is the null vector (1e-17); otherwise
// v becomes v / |v| and the answer is false.
bool Normalise3D(TMyPoint3D& v);
// Every component (every difference) zero within 1e-17.
bool IsVecteurNul(const TMyPoint3D& v);
bool PointsEgaux3D(const TMyPoint3D& A, const TMyPoint3D& B);
// A + (B - A) * d / |AB|; A when A and B coincide.
TMyPoint3D PointADistance3D(const TMyPoint3D& A, const TMyPoint3D& B, double d);
// The point at p percent of the way from A to B.
TMyPoint3D PointAPourcentage3D(const TMyPoint3D& A, const TMyPoint3D& B, double p);
// The point at distance d from A, square to AB in the XY plane, on the left of the direction A to B;
// Z is A's. A when A and B coincide in the XY plane.
TMyPoint3D PointPerpendiculaire2D(const TMyPoint3D& A, const TMyPoint3D& B, double d);
// Turns (x, y) about (cx, cy) by angle degrees: x' = cx + (x - cx) cos t + (y - cy) sin t,
// y' = cy + (y - cy) cos t - (x - cx) sin t (clockwise for a positive angle in a Y-up frame).
void RotationPoint2D(double cx, double cy, double x, double y, double angle, double& xr, double& yr);
// Angle at B of the triangle ABC in the XY plane, radians; 0 when A or C coincides with B.
double AngleEnSommet(const TMyPoint3D& A, const TMyPoint3D& B, const TMyPoint3D& C);
// Crossing point of the segments AB and CD in the XY plane (P.Z untouched). False for parallel
// or collinear segments (P untouched) and when the crossing of the lines lies off either segment
// by more than 0.001.
bool IntersectionSegments2D(const TMyPoint3D& A, const TMyPoint3D& B, const TMyPoint3D& C, const TMyPoint3D& D,
                            TMyPoint3D& P);
// Segment P0P1 against the triangle V0V1V2: -1 degenerate triangle, 0 no crossing, 1 crossing at I,
// 2 the segment lies in the triangle's plane. I is written whenever the segment meets the plane
// between P0 and P1, also when the point then falls outside the triangle.
int IntersectionSegmentTriangle3D(const TMyPoint3D& P0, const TMyPoint3D& P1, const TMyPoint3D& V0,
                                  const TMyPoint3D& V1, const TMyPoint3D& V2, TMyPoint3D& I);
// Each coordinate within [min - 0.01, max + 0.01] of the box.
bool PointDansBoite3D(const TMyPoint3D& P, const TRect3D& box);
// The boxes overlap: a corner of B2 lies in B1 (0.01 tolerance), or B2 lies inside B1 on one axis
// while covering it on another and meeting it on the third within 0.01 (a cross); with
// lesDeuxSens, the same test with the boxes swapped.
bool BoitesSeRecouvrent(const TRect3D& B1, const TRect3D& B2, bool lesDeuxSens);
// Common part of two boxes, axis by axis: [max of the mins, min of the maxes]. Boxes that do not
// overlap give a box with min above max on some axis.
TRect3D CombineBoites3D(const TRect3D& B1, const TRect3D& B2);
// (x, y) inside the polygon of the first n vertices of quad (ray casting; n clamped to 0..4).
bool PointDansPolygone2D(const std::array<TMyPoint3D, 4>& quad, int n, double x, double y);
