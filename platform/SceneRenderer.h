#pragma once

// Draws a Scene with OpenGL 3.3 core (Mesa's software renderer included) into the framebuffer that
// is current: opaque nodes first, then translucent ones sorted from far to near; particle clouds are
// drawn instanced. One renderer per OpenGL context; every call needs that context current.

#include "platform/Scene3D.h"

#include <QOpenGLExtraFunctions>
#include <QString>

#include <map>
#include <memory>

class QOpenGLShaderProgram;
class QOpenGLTexture;

struct SceneFrameStats
{
    size_t Triangles = 0;  // triangles submitted (particles included)
    size_t DrawCalls = 0;
};

class SceneRenderer : protected QOpenGLExtraFunctions
{
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Compiles the shaders; false with ErrorText() when the context cannot run them.
    bool Initialize();
    bool IsInitialized() const { return FProgram != nullptr; }
    const QString& ErrorText() const { return FError; }

    // Clears and draws the scene into a framebuffer of devicePixels.
    void Render(Scene& scene, const QSize& devicePixels);
    // Frees every OpenGL object (the context must be current).
    void Release();

    const SceneFrameStats& LastStats() const { return FStats; }

private:
    struct Buffers;
    struct TextureSlot;
    struct DrawItem;

    Buffers& UploadMesh(SceneMeshNode& node);
    Buffers& UploadParticles(SceneParticlesNode& node);
    QOpenGLTexture* TextureOf(const SceneMaterial& m);
    void Draw(const DrawItem& item, const QMatrix4x4& viewProj);
    void DropUnused();

    std::unique_ptr<QOpenGLShaderProgram> FProgram;
    QString FError;
    std::map<uint64_t, std::unique_ptr<Buffers>> FBuffers;
    std::map<uint64_t, std::unique_ptr<TextureSlot>> FTextures;
    uint64_t FFrame = 0;
    SceneFrameStats FStats;
};
