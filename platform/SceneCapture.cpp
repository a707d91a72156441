/*
 * Draws a scene into a framebuffer object on an OpenGL context of its own and returns the picture
 * as a QImage. The constructor takes probe, context, version, surface and renderer in that order
 * and stops at the first failure, leaving FUsable false so that Capture returns a null image.
 * Capture makes the context current, gets a target from CibleDe, renders, reads the pixels back,
 * lets the context go and then paints the overlays on the image. CibleDe creates and frees
 * framebuffers, so it needs the context current.
 */
#include "platform/SceneCapture.h"

#include "platform/GraphicsProbe.h"
#include "platform/SceneView.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QPainter>

#include <algorithm>

// The framebuffer drawn into and, when it is multisampled, the plain one it is resolved into to be
// read (what QOpenGLFramebufferObject::toImage would make and free at each call).
struct SceneCapture::Cible
{
    QSize Taille;
    // The count asked for, not the one the driver granted, so the same request finds this target
    // again.
    int Echantillons = 0;
    std::unique_ptr<QOpenGLFramebufferObject> Rendu;
    // Null when Rendu has no samples and can be read directly.
    std::unique_ptr<QOpenGLFramebufferObject> Lecture;
};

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
    // create() can succeed with a lower version than requested. 3.2 gives 32 and is refused, 4.0
    // gives 40 and passes.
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
        FCibles.clear();
        FRenderer.Release();
        FContext->doneCurrent();
    }
    // without the context current Qt deletes their objects with the context
    FCibles.clear();
}

SceneCapture::Cible* SceneCapture::CibleDe(const QSize& pixels, int samples)
{
    for (size_t i = 0; i < FCibles.size(); ++i)
        if (FCibles[i]->Taille == pixels && FCibles[i]->Echantillons == samples) {
            // Moves the match to the end and keeps the order of the rest: with A, B and a match on
            // A, the list becomes B, A, so the front stays the least recently used.
            std::rotate(FCibles.begin() + std::ptrdiff_t(i), FCibles.begin() + std::ptrdiff_t(i) + 1, FCibles.end());
            return FCibles.back().get();
        }
    auto c = std::make_unique<Cible>();
    c->Taille = pixels;
    c->Echantillons = samples;
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    format.setSamples(samples);
    c->Rendu = std::make_unique<QOpenGLFramebufferObject>(pixels, format);
    if (!c->Rendu->isValid())
        return nullptr;
    // Tests the samples actually obtained: a driver without multisampling gives 0, and no second
    // framebuffer is needed.
    if (c->Rendu->format().samples() > 0) {
        QOpenGLFramebufferObjectFormat plain;
        plain.setInternalTextureFormat(c->Rendu->format().internalTextureFormat());
        c->Lecture = std::make_unique<QOpenGLFramebufferObject>(pixels, plain);
        if (!c->Lecture->isValid())
            return nullptr;
    }
    ++FCiblesFaites;
    // a report alternates two sizes (the numbered picture, the views); more would only hold memory
    if (FCibles.size() >= 2)
        FCibles.erase(FCibles.begin());
    FCibles.push_back(std::move(c));
    return FCibles.back().get();
}

QImage SceneCapture::Capture(Scene& scene, const QSize& pixels, int samples, double overlayScale)
{
    if (!FUsable || pixels.isEmpty())
        return {};
    if (!FContext->makeCurrent(FSurface.get()))
        return {};
    QImage image;
    if (Cible* c = CibleDe(pixels, samples); c && c->Rendu->bind()) {
        FRenderer.Render(scene, pixels);
        c->Rendu->release();
        if (c->Lecture) {
            const QRect tout(QPoint(0, 0), pixels);
            // Both rectangles are the same because a multisample resolve cannot scale. Only colour
            // is copied, since Lecture has no depth attachment.
            QOpenGLFramebufferObject::blitFramebuffer(c->Lecture.get(), tout, c->Rendu.get(), tout, GL_COLOR_BUFFER_BIT,
                                                      GL_NEAREST);
            image = c->Lecture->toImage();
        } else {
            image = c->Rendu->toImage();
        }
        image = image.convertToFormat(QImage::Format_ARGB32);
    }
    FContext->doneCurrent();
    if (image.isNull())
        return image;
    if (!scene.Overlays.empty()) {
        const double k = overlayScale > 0 ? overlayScale : 1.0;
        // Overlays draw in logical units: 1600 × 1200 pixels at scale 2 give them an 800 × 600
        // area, which the painter enlarges back by 2.
        const QSize logical(qRound(pixels.width() / k), qRound(pixels.height() / k));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(k, k);
        for (const SceneOverlay& overlay : scene.Overlays)
            overlay(painter, logical);
    }
    return image;
}
