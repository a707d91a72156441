/*
 * Hosts an OpenGL 3.3 core picture in a widget and forwards mouse and wheel input as signals. Qt
 * calls initializeGL once a context exists, which prepares the renderer, and then paintGL for each
 * repaint, which draws the scene and puts the overlays on top. The renderer's objects belong to
 * that context, so ReleaseGl frees them both when the context is about to go and when the widget
 * is destroyed. The static checks need no widget and are meant to run before one is made.
 */
#include "platform/SceneView.h"

#include "platform/GraphicsProbe.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPainter>
#include <QWheelEvent>

#include <optional>

SceneView::SceneView(QWidget* parent) : QOpenGLWidget(parent)
{
    setFormat(Format());
    // Move events arrive only while a button is held, so MouseMove reports drags, not hovering.
    setMouseTracking(false);
}

SceneView::~SceneView()
{
    ReleaseGl();
    // The base class destroys the context after this part of the object is gone: the context must
    // no longer call back into it.
    if (context())
        disconnect(context(), nullptr, this, nullptr);
}

QSurfaceFormat SceneView::Format()
{
    QSurfaceFormat f;
    f.setVersion(3, 3);
    f.setProfile(QSurfaceFormat::CoreProfile);
    f.setDepthBufferSize(24);
    f.setStencilBufferSize(8);
    return f;
}

QString SceneView::Unavailable()
{
    const QString plateforme = QGuiApplication::platformName();
    if (plateforme == QLatin1String("offscreen") || plateforme == QLatin1String("minimal"))
        return QStringLiteral("Qt's %1 platform cannot show an OpenGL widget").arg(plateforme);
    // A driver that crashed or hung the probe is not loaded here.
    const QString sonde = GraphicsProbeReason();
    if (!sonde.isEmpty())
        return sonde;
    // Not a function-local static: the probe's wait lets events run, and one of them may ask too.
    static std::optional<QString> contexte;
    // Tested after the probe's wait, so a result stored by a nested call is reused.
    if (!contexte)
        contexte = TryContext();
    return *contexte;
}

QString SceneView::TryContext()
{
    QOpenGLContext essai;
    essai.setFormat(Format());
    if (!essai.create())
        return QStringLiteral("no OpenGL context");
    const QSurfaceFormat obtenu = essai.format();
    // create() can succeed with a lower version than requested, so the obtained one is compared:
    // 4.1 gives 41 and passes, 2.1 gives 21 and is refused.
    if (obtenu.majorVersion() * 10 + obtenu.minorVersion() < 33)
        return QStringLiteral("OpenGL %1.%2 is older than 3.3").arg(obtenu.majorVersion()).arg(obtenu.minorVersion());
    QOffscreenSurface surface;
    surface.setFormat(obtenu);
    surface.create();
    if (!surface.isValid() || !essai.makeCurrent(&surface))
        return QStringLiteral("the OpenGL context cannot be made current");
    essai.doneCurrent();
    return QString();
}

void SceneView::SetScene(Scene* scene)
{
    // Only the pointer is kept: the scene must outlive its use here, or be replaced by null first.
    FScene = scene;
    update();
}

QSize SceneView::PixelSize() const
{
    return size() * devicePixelRatioF();
}

void SceneView::ReleaseGl()
{
    // A widget that was never shown has no context, and nothing to free.
    if (!context())
        return;
    makeCurrent();
    FRenderer.Release();
    doneCurrent();
}

void SceneView::initializeGL()
{
    FUsable = FRenderer.Initialize();
    if (!FUsable)
        qWarning("3D view: %s", qPrintable(FRenderer.ErrorText()));
    // The context goes away with the widget's window: free our objects before that.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &SceneView::ReleaseGl, Qt::DirectConnection);
}

void SceneView::paintGL()
{
    if (FScene && FUsable)
        FRenderer.Render(*FScene, PixelSize());
    else {
        // Without a usable scene the view is plain white; overlays of a scene are still painted
        // below.
        auto* f = context()->functions();
        f->glClearColor(1, 1, 1, 1);
        f->glClear(GL_COLOR_BUFFER_BIT);
    }
    if (FScene && !FScene->Overlays.empty()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const SceneOverlay& overlay : FScene->Overlays)
            overlay(painter, size());
    }
}

void SceneView::mousePressEvent(QMouseEvent* e)
{
    Q_EMIT MouseDown(e->position(), e->button());
}

void SceneView::mouseMoveEvent(QMouseEvent* e)
{
    Q_EMIT MouseMove(e->position(), e->buttons());
}

void SceneView::mouseReleaseEvent(QMouseEvent* e)
{
    Q_EMIT MouseUp(e->position(), e->button());
}

void SceneView::wheelEvent(QWheelEvent* e)
{
    Q_EMIT Wheel(e->angleDelta().y());
    e->accept();
}
