#include "platform/SceneCapture.h"

#include "platform/GraphicsProbe.h"
#include "platform/SceneView.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QPainter>

SceneCapture::SceneCapture()
{
    // A driver that crashed or hung the probe is not loaded here.
    FError = GraphicsProbeReason();
    if (!FError.isEmpty())
        return;
    FContext = std::make_unique<QOpenGLContext>();
    FContext->setFormat(SceneView::Format());
    if (!FContext->create()) {
        FError = QStringLiteral("no OpenGL context");
        return;
    }
    const QSurfaceFormat got = FContext->format();
    if (got.majorVersion() * 10 + got.minorVersion() < 33) {
        FError = QStringLiteral("OpenGL %1.%2 is older than 3.3").arg(got.majorVersion()).arg(got.minorVersion());
        return;
    }
    FSurface = std::make_unique<QOffscreenSurface>();
    FSurface->setFormat(FContext->format());
    FSurface->create();
    if (!FContext->makeCurrent(FSurface.get())) {
        FError = QStringLiteral("the OpenGL context cannot be made current");
        return;
    }
    FUsable = FRenderer.Initialize();
    if (!FUsable)
        FError = FRenderer.ErrorText();
    FContext->doneCurrent();
}

SceneCapture::~SceneCapture()
{
    if (FContext && FSurface && FContext->makeCurrent(FSurface.get())) {
        FRenderer.Release();
        FContext->doneCurrent();
    }
}

QImage SceneCapture::Capture(Scene& scene, const QSize& pixels, int samples, double overlayScale)
{
    if (!FUsable || pixels.isEmpty())
        return {};
    if (!FContext->makeCurrent(FSurface.get()))
        return {};
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    format.setSamples(samples);
    QImage image;
    {
        QOpenGLFramebufferObject fbo(pixels, format);
        if (fbo.isValid() && fbo.bind()) {
            FRenderer.Render(scene, pixels);
            fbo.release();
            image = fbo.toImage().convertToFormat(QImage::Format_ARGB32);
        }
    }
    FContext->doneCurrent();
    if (image.isNull())
        return image;
    if (!scene.Overlays.empty()) {
        const double k = overlayScale > 0 ? overlayScale : 1.0;
        const QSize logical(qRound(pixels.width() / k), qRound(pixels.height() / k));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(k, k);
        for (const SceneOverlay& overlay : scene.Overlays)
            overlay(painter, logical);
    }
    return image;
}
