#pragma once

// A small scene graph of ours for the 3D view: named nodes with transforms, visibility and opacity,
// meshes refilled in place, unlit and lit materials with textures, one headlight that follows the
// camera, and a perspective camera on a rig. It holds data only; SceneRenderer draws it with OpenGL.

#include <QColor>
#include <QImage>
#include <QMatrix4x4>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QVector2D>
#include <QVector3D>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

// Material of a mesh. Unlit: the colour as it is. Lit: ambient + diffuse × headlight + specular +
// emissive; a texture replaces the diffuse colour (and is modulated by the light, emissive included).
struct SceneMaterial
{
    enum class Kind { Unlit, Lit };

    SceneMaterial();
    QString Name;
    uint64_t Id;  // unique for the run, so a renderer never mistakes a new material for a freed one
    Kind kind = Kind::Lit;
    QColor Color = Qt::white;  // unlit colour (its alpha multiplies the node's opacity)
    QColor Diffuse = QColor(0xFF, 0xFF, 0xFF);
    QColor Ambient = QColor(0x50, 0x50, 0x50);
    QColor Emissive = QColor(0, 0, 0);
    QColor Specular = QColor(0x30, 0x30, 0x30);
    float Shininess = 30.0f;
    QImage Texture;          // empty: no texture
    bool TextureAlpha = false;  // the texture has see-through parts (drawn with the translucent pass)
    uint64_t TextureVersion = 0;  // bumped when Texture changes, so the renderer uploads it again

    static std::shared_ptr<SceneMaterial> MakeUnlit(const QString& name, QColor color);
    static std::shared_ptr<SceneMaterial> MakeLit(const QString& name);
    void SetTexture(const QImage& image);
    bool IsTranslucent() const
    {
        return (kind == Kind::Unlit && Color.alpha() < 255) || (TextureAlpha && !Texture.isNull());
    }
};
using SceneMaterialPtr = std::shared_ptr<SceneMaterial>;

// Vertex and index arrays of a mesh. Positions, normals and texture coordinates run in parallel;
// indices are 32-bit, three per triangle (two per line for line meshes).
struct SceneMeshData
{
    std::vector<QVector3D> Positions;
    std::vector<QVector3D> Normals;
    std::vector<QVector2D> TexCoords;
    std::vector<uint32_t> Indices;

    // Sizes every array for a refill; the contents are left to the caller.
    void Resize(size_t vertices, size_t indices);
    void Clear();
    // Each vertex takes the normal of the last triangle that uses it. The normal is that of the
    // side the triangle shows (triangles are clockwise seen from their visible side).
    void ComputeFaceNormals();
    size_t TriangleCount() const { return Indices.size() / 3; }
    bool IsValid() const;  // every index within the vertex count, parallel arrays of one size
    // The same triangles over one copy of each distinct vertex (position, normal and texture
    // coordinate all equal): what a renderer needs to transform each corner once. Indices out of
    // range are kept as they are.
    SceneMeshData Welded() const;
};

class SceneNode
{
public:
    enum class Type { Group, Mesh, Particles, Camera, Light };

    explicit SceneNode(Type type = Type::Group, QString name = {});
    virtual ~SceneNode();
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;

    Type NodeType() const { return FType; }
    const QString& Name() const { return FName; }
    void SetName(const QString& name) { FName = name; }
    uint64_t Id() const { return FId; }

    // Transform: scale, then rotation (degrees, Z first, then Y, then X) about RotationCenter,
    // then translation to Position.
    QVector3D Position;
    QVector3D RotationDeg;
    QVector3D RotationCenter;
    QVector3D Scale{1, 1, 1};
    bool Visible = true;
    float Opacity = 1.0f;
    // Free slots for the owner of the node (a turning step count, an angle).
    int Tag = 0;
    float TagFloat = 0.0f;

    QMatrix4x4 LocalTransform() const;
    QMatrix4x4 WorldTransform() const;
    float WorldOpacity() const;
    bool WorldVisible() const;

    SceneNode* Parent() const { return FParent; }
    // Takes ownership; returns the child.
    SceneNode* AddChild(std::unique_ptr<SceneNode> child);
    template <typename T, typename... A>
    T* Add(A&&... args)
    {
        return static_cast<T*>(AddChild(std::make_unique<T>(std::forward<A>(args)...)));
    }
    std::unique_ptr<SceneNode> RemoveChild(SceneNode* child);
    void ClearChildren();
    int ChildCount() const { return static_cast<int>(FChildren.size()); }
    SceneNode* Child(int i) const { return FChildren.at(static_cast<size_t>(i)).get(); }
    // Depth-first search of the subtree (this node excluded) by exact name; nullptr when absent.
    SceneNode* FindByName(const QString& name) const;
    void Visit(const std::function<void(SceneNode&)>& f);

private:
    Type FType;
    QString FName;
    uint64_t FId;
    SceneNode* FParent = nullptr;
    std::vector<std::unique_ptr<SceneNode>> FChildren;
};

// A mesh drawn with one material. Refill Data, then call Changed() so the renderer uploads it.
class SceneMeshNode : public SceneNode
{
public:
    enum class Primitive { Triangles, Lines };
    explicit SceneMeshNode(QString name = {}) : SceneNode(Type::Mesh, std::move(name)) {}

    SceneMeshData Data;
    SceneMaterialPtr Material;
    Primitive primitive = Primitive::Triangles;
    bool TwoSided = false;
    // Pushes the mesh back in depth (walls, floor), so what lies on it (a sheet of air along the
    // floor, a grille on a wall) is drawn over it without flicker.
    float DepthOffset = 0.0f;

    void Changed() { ++FVersion; }
    uint64_t Version() const { return FVersion; }
    // Bounds of the vertices in the node's own frame; empty when there are none. Computed once per
    // version (call Changed() after a refill).
    std::optional<std::pair<QVector3D, QVector3D>> LocalBounds() const;

private:
    uint64_t FVersion = 1;
    mutable uint64_t FVersionBornes = 0;
    mutable std::optional<std::pair<QVector3D, QVector3D>> FBornes;
};

// A cloud of particles, each drawn as the same small shape (instanced).
class SceneParticlesNode : public SceneNode
{
public:
    explicit SceneParticlesNode(QString name = {}) : SceneNode(Type::Particles, std::move(name)) {}

    std::vector<QVector3D> Centers;
    SceneMeshData Shape;  // the shape around one centre (offsets)
    SceneMaterialPtr Material;

    void Changed() { ++FVersion; }
    uint64_t Version() const { return FVersion; }
    size_t TriangleCount() const { return Centers.size() * Shape.TriangleCount(); }

private:
    uint64_t FVersion = 1;
};

// Perspective camera. It looks along its own +Z axis, its up is its own −Y axis; on a rig it sits at
// (0, 0, z) with z < 0 and sees the rig's origin.
class SceneCamera : public SceneNode
{
public:
    explicit SceneCamera(QString name = {}) : SceneNode(Type::Camera, std::move(name)) {}
    float AngleOfViewDeg = 45.0f;  // vertical
    float NearPlane = 0.01f;
    float FarPlane = 1000.0f;

    QMatrix4x4 ViewMatrix() const;
    QMatrix4x4 ProjectionMatrix(float aspect) const;
    QVector3D WorldPosition() const;
    QVector3D WorldForward() const;
};

// The light that follows the camera (a child of the rig): a directional light along the view.
class SceneLight : public SceneNode
{
public:
    explicit SceneLight(QString name = {}) : SceneNode(Type::Light, std::move(name)) {}
    QColor Color = QColor(0xC0, 0xC0, 0xC0);
};

// 2D drawing over the picture, in logical pixels; painted on screen and into captures.
using SceneOverlay = std::function<void(QPainter&, const QSize& logicalSize)>;

// A whole scene: the root, the camera in use, the light, the named materials and the overlays.
class Scene
{
public:
    Scene();
    SceneNode& Root() { return *FRoot; }
    const SceneNode& Root() const { return *FRoot; }
    // Empties the scene: nodes, materials, overlays, camera and light.
    void Clear();

    SceneCamera* Camera = nullptr;
    SceneLight* Light = nullptr;
    QColor Background = QColor(0xFF, 0xFF, 0xFF);

    SceneMaterialPtr AddMaterial(SceneMaterialPtr m);
    SceneMaterialPtr Material(const QString& name) const;
    const std::vector<SceneMaterialPtr>& Materials() const { return FMaterials; }

    std::vector<SceneOverlay> Overlays;

    // Triangles drawn by the visible nodes (particles included).
    size_t VisibleTriangleCount() const;

private:
    std::unique_ptr<SceneNode> FRoot;
    std::vector<SceneMaterialPtr> FMaterials;
};
