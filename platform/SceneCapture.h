#pragma once

// Pictures of a scene away from the screen: an offscreen surface, its own OpenGL 3.3 core context
// and a framebuffer object. A capture is synchronous (no event is processed meanwhile) and includes
// the scene's overlays.

#include "platform/Scene3D.h"
#include "platform/SceneRenderer.h"

#include <QImage>
#include <QString>

#include <memory>

class QOffscreenSurface;
class QOpenGLContext;

class SceneCapture
{
public:
    SceneCapture();
    ~SceneCapture();
    SceneCapture(const SceneCapture&) = delete;
    SceneCapture& operator=(const SceneCapture&) = delete;

    // False (with ErrorText) when no context able to draw the scene could be made.
    bool IsUsable() const { return FUsable; }
    const QString& ErrorText() const { return FError; }

    // The picture of the scene at that size in pixels; a null image when not usable or the size is
    // empty. samples: multisampling of the framebuffer (0 for none). overlayScale: pixels per
    // logical pixel of the overlays (a picture drawn larger than the frame it is printed in keeps
    // its legends and marks at the frame's proportions).
    QImage Capture(Scene& scene, const QSize& pixels, int samples = 4, double overlayScale = 1.0);
    const SceneFrameStats& LastStats() const { return FRenderer.LastStats(); }

private:
    std::unique_ptr<QOffscreenSurface> FSurface;
    std::unique_ptr<QOpenGLContext> FContext;
    SceneRenderer FRenderer;
    bool FUsable = false;
    QString FError;
};
