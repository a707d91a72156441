#pragma once

// Pictures of a scene away from the screen: an offscreen surface, its own OpenGL 3.3 core context
// and framebuffer objects kept from one capture to the next of the same size (a software renderer
// spends much of a small picture allocating and clearing them). A capture is synchronous (no event
// is processed meanwhile) and includes the scene's overlays. A scene captured again keeps its meshes
// and textures on the context: only what changed is uploaded.

#include "platform/Scene3D.h"
#include "platform/SceneRenderer.h"

#include <QImage>
#include <QString>

#include <memory>
#include <vector>

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;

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

    // Framebuffers made so far (a new size or sampling makes one; the oldest beyond two is freed).
    int FramebuffersMade() const { return FCiblesFaites; }

private:
    struct Cible;
    Cible* CibleDe(const QSize& pixels, int samples);

    std::unique_ptr<QOffscreenSurface> FSurface;
    std::unique_ptr<QOpenGLContext> FContext;
    SceneRenderer FRenderer;
    std::vector<std::unique_ptr<Cible>> FCibles;  // most recently used last
    int FCiblesFaites = 0;
    bool FUsable = false;
    QString FError;
};
