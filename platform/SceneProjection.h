#pragma once

// Where scene points fall on the picture: projection through a scene's camera to pixels (origin top
// left, Y down) and the screen bounds of nodes. Pure math, no OpenGL.

#include "platform/Scene3D.h"

#include <QPointF>
#include <QRectF>
#include <QSize>

#include <optional>

class SceneProjection
{
public:
    // pixels: the picture's size in the unit the caller wants the bounds in (device pixels).
    SceneProjection(const SceneCamera& camera, const QSize& pixels);

    // Pixel position of a world point; nothing when the point is not in front of the camera.
    std::optional<QPointF> ToScreen(const QVector3D& world) const;

    // Bounds on screen of the corners of a node's box (the bounds of its mesh and of the meshes
    // below it). Nothing when the subtree has no geometry. A corner behind the camera makes the
    // bounds unbounded (larger than any picture), so a fit moves the camera back.
    std::optional<QRectF> ScreenBounds(const SceneNode& node) const;

    static QRectF Unbounded();

private:
    QMatrix4x4 FViewProj;
    QSize FPixels;
};

// Union of optional rectangles; nothing when both are nothing.
std::optional<QRectF> UniteBounds(const std::optional<QRectF>& a, const std::optional<QRectF>& b);
