#pragma once

// The on-screen 3D view: a QOpenGLWidget drawing a Scene (not owned) and then its overlays with
// QPainter. Mouse and wheel events are passed on as signals; the widget never changes the scene.

#include "platform/Scene3D.h"
#include "platform/SceneRenderer.h"

#include <QOpenGLWidget>

class SceneView : public QOpenGLWidget
{
    Q_OBJECT
public:
    explicit SceneView(QWidget* parent = nullptr);
    ~SceneView() override;

    void SetScene(Scene* scene);
    Scene* GetScene() const { return FScene; }
    // False when the context could not run our shaders (the text says why).
    bool IsUsable() const { return FUsable; }
    const QString& ErrorText() const { return FRenderer.ErrorText(); }
    const SceneFrameStats& LastStats() const { return FRenderer.LastStats(); }
    // Size of the picture in device pixels.
    QSize PixelSize() const;

    // The surface format the scene needs: OpenGL 3.3 core with a depth buffer.
    static QSurfaceFormat Format();
    // Why this process cannot show the view, empty when it can; asked before making one. Qt's
    // offscreen and minimal platforms cannot compose an OpenGL widget (the view crashes there, it
    // does not fail), and elsewhere an OpenGL 3.3 core context must be made current on an offscreen
    // surface, once the start-up's OpenGL probe has answered (waited for here). Decided once per process.
    static QString Unavailable();
    // The context test itself, without the probe: an OpenGL 3.3 core context made current on an
    // offscreen surface under this process's platform. Empty when it works, else why not.
    static QString TryContext();

Q_SIGNALS:
    void MouseDown(QPointF pos, Qt::MouseButton button);
    void MouseMove(QPointF pos, Qt::MouseButtons buttons);
    void MouseUp(QPointF pos, Qt::MouseButton button);
    void Wheel(int delta);

protected:
    void initializeGL() override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void ReleaseGl();

    Scene* FScene = nullptr;
    SceneRenderer FRenderer;
    bool FUsable = false;
};
