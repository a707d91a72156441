/*
 * Keeps a scene as a tree of owned nodes beside a list of shared materials, and works out what
 * drawing needs from it: transforms, opacity, visibility, bounds, camera matrices and triangle
 * counts. World values are recomputed at each call by walking the parent pointers up to the root,
 * so nothing has to be refreshed after a node moves. Mesh data is indexed triangles, which can be
 * given flat normals and then welded, in that order, since welding compares the normals too.
 */
#include "platform/Scene3D.h"

#include <array>
#include <atomic>
#include <cstring>

namespace {
// One counter serves materials and nodes, so an id is not shared between the two kinds; atomic, so
// that concurrent constructions get different ones.
std::atomic<uint64_t> NextNodeId{1};
}

SceneMaterial::SceneMaterial() : Id(NextNodeId++) {}

std::shared_ptr<SceneMaterial> SceneMaterial::MakeUnlit(const QString& name, QColor color)
{
    auto m = std::make_shared<SceneMaterial>();
    m->Name = name;
    m->kind = Kind::Unlit;
    m->Color = color;
    return m;
}

std::shared_ptr<SceneMaterial> SceneMaterial::MakeLit(const QString& name)
{
    auto m = std::make_shared<SceneMaterial>();
    m->Name = name;
    m->kind = Kind::Lit;
    return m;
}

// The raised version lets a holder of an earlier copy see that the image changed; assigning
// Texture directly would leave the number as it was.
void SceneMaterial::SetTexture(const QImage& image)
{
    Texture = image;
    ++TextureVersion;
}

void SceneMeshData::Resize(size_t vertices, size_t indices)
{
    Positions.resize(vertices);
    Normals.resize(vertices);
    TexCoords.resize(vertices);
    Indices.resize(indices);
}

void SceneMeshData::Clear()
{
    Resize(0, 0);
}

// The normal is stored per vertex, so a vertex shared by several triangles keeps that of the last
// one: flat shading needs separate vertices for each face. A vertex in no valid triangle keeps a
// zero normal.
void SceneMeshData::ComputeFaceNormals()
{
    Normals.assign(Positions.size(), QVector3D());
    for (size_t t = 0; t + 2 < Indices.size(); t += 3) {
        // For a = (0,0,0), b = (0,1,0), c = (1,0,0) the product is (1,0,0) × (0,1,0) = (0,0,1):
        // the triangle faces +Z.
        const uint32_t a = Indices[t], b = Indices[t + 1], c = Indices[t + 2];
        if (a >= Positions.size() || b >= Positions.size() || c >= Positions.size())
            continue;
        // Clockwise seen from the visible side: the visible side's normal is (c − a) × (b − a).
        const QVector3D n = QVector3D::crossProduct(Positions[c] - Positions[a], Positions[b] - Positions[a]).normalized();
        Normals[a] = n;
        Normals[b] = n;
        Normals[c] = n;
    }
}

namespace {

using VertexKey = std::array<uint32_t, 8>;

// FNV-1a taken over whole words. Its multiplications carry differences upward only, which is why
// Welded mixes the result again before masking it.
struct VertexKeyHash
{
    size_t operator()(const VertexKey& k) const
    {
        uint64_t h = 1469598103934665603ULL;
        for (uint32_t v : k)
            h = (h ^ v) * 1099511628211ULL;
        return size_t(h);
    }
};

// Comparing bits keeps 0.0 and −0.0 apart, and lets a NaN match another of the same pattern.
uint32_t Bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

} // namespace

// Vertices keep the order of their first appearance. A missing normal or texture coordinate counts
// as zero, so the result has all three arrays of equal length.
SceneMeshData SceneMeshData::Welded() const
{
    SceneMeshData w;
    const size_t n = Positions.size();
    // Open addressing over the welded vertices' keys: a node-based map spent most of a large mesh's
    // welding allocating its nodes.
    size_t capacite = 16;
    // A power of two, so that the mask can replace a modulo, and at least twice n, so that probing
    // always meets an empty slot. For n = 100 it stops at 256, with the mask 255.
    while (capacite < 2 * n)
        capacite *= 2;
    const size_t masque = capacite - 1;
    constexpr uint32_t kVide = UINT32_MAX;
    std::vector<uint32_t> table(capacite, kVide);
    std::vector<VertexKey> cles;
    cles.reserve(n);
    w.Positions.reserve(n);
    w.Normals.reserve(n);
    w.TexCoords.reserve(n);
    std::vector<uint32_t> remap(n);
    const VertexKeyHash hash;
    for (size_t i = 0; i < n; ++i) {
        const QVector3D p = Positions[i];
        const QVector3D nr = i < Normals.size() ? Normals[i] : QVector3D();
        const QVector2D t = i < TexCoords.size() ? TexCoords[i] : QVector2D();
        // Compared bit for bit: a vertex is merged only with one that draws exactly the same.
        const VertexKey k{Bits(p.x()), Bits(p.y()), Bits(p.z()), Bits(nr.x()), Bits(nr.y()), Bits(nr.z()),
                          Bits(t.x()), Bits(t.y())};
        // the high bits mixed down: round coordinates differ only there
        uint64_t h = hash(k);
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
        size_t slot = size_t(h) & masque;
        // The empty test comes first: kVide is no index into cles. Keys are compared in full
        // because different ones may land on the same slot.
        while (table[slot] != kVide && cles[table[slot]] != k)
            slot = (slot + 1) & masque;
        if (table[slot] == kVide) {
            table[slot] = uint32_t(w.Positions.size());
            cles.push_back(k);
            w.Positions.push_back(p);
            w.Normals.push_back(nr);
            w.TexCoords.push_back(t);
        }
        remap[i] = table[slot];
    }
    w.Indices.reserve(Indices.size());
    // An index past the vertices is kept; as welding never adds vertices, it stays out of range
    // and IsValid still refuses the mesh.
    for (uint32_t i : Indices)
        w.Indices.push_back(i < n ? remap[i] : i);
    return w;
}

bool SceneMeshData::IsValid() const
{
    if (Normals.size() != Positions.size() || TexCoords.size() != Positions.size())
        return false;
    for (uint32_t i : Indices)
        if (i >= Positions.size())
            return false;
    return true;
}

SceneNode::SceneNode(Type type, QString name) : FType(type), FName(std::move(name)), FId(NextNodeId++) {}

SceneNode::~SceneNode() = default;

// Each call multiplies on the right, so a point meets them in reverse: scale, then turns about Z,
// Y and X around RotationCenter, then Position. With centre (1,0,0), 90° about Z and unit scale,
// (2,0,0) goes to (1,0,0), (0,1,0), then (1,1,0).
QMatrix4x4 SceneNode::LocalTransform() const
{
    QMatrix4x4 m;
    m.translate(Position);
    m.translate(RotationCenter);
    m.rotate(RotationDeg.x(), 1, 0, 0);
    m.rotate(RotationDeg.y(), 0, 1, 0);
    m.rotate(RotationDeg.z(), 0, 0, 1);
    m.translate(-RotationCenter);
    m.scale(Scale);
    return m;
}

QMatrix4x4 SceneNode::WorldTransform() const
{
    QMatrix4x4 m = LocalTransform();
    for (const SceneNode* p = FParent; p; p = p->FParent)
        m = p->LocalTransform() * m;
    return m;
}

float SceneNode::WorldOpacity() const
{
    float o = Opacity;
    for (const SceneNode* p = FParent; p; p = p->FParent)
        o *= p->Opacity;
    return o;
}

bool SceneNode::WorldVisible() const
{
    for (const SceneNode* p = this; p; p = p->FParent)
        if (!p->Visible)
            return false;
    return true;
}

// Takes ownership of a child that must not be null. The returned pointer stays valid while the
// list grows, since the node itself does not move.
SceneNode* SceneNode::AddChild(std::unique_ptr<SceneNode> child)
{
    child->FParent = this;
    FChildren.push_back(std::move(child));
    return FChildren.back().get();
}

std::unique_ptr<SceneNode> SceneNode::RemoveChild(SceneNode* child)
{
    for (auto it = FChildren.begin(); it != FChildren.end(); ++it)
        if (it->get() == child) {
            // Moved out before the erase, which would otherwise destroy the node and its whole
            // subtree.
            std::unique_ptr<SceneNode> out = std::move(*it);
            FChildren.erase(it);
            out->FParent = nullptr;
            return out;
        }
    return nullptr;
}

void SceneNode::ClearChildren()
{
    FChildren.clear();
}

// Depth first, without testing this node itself: a child's descendants come before its next
// sibling, and the first match wins.
SceneNode* SceneNode::FindByName(const QString& name) const
{
    for (const auto& c : FChildren) {
        if (c->FName == name)
            return c.get();
        if (SceneNode* f = c->FindByName(name))
            return f;
    }
    return nullptr;
}

// Parents come before children. The callback must not change the child list of an ancestor, which
// is being iterated at that moment.
void SceneNode::Visit(const std::function<void(SceneNode&)>& f)
{
    f(*this);
    for (const auto& c : FChildren)
        c->Visit(f);
}

// The box is kept for the FVersion it was computed at, an empty mesh's absent box included;
// version 0 is never served from the cache. Positions edited without a new version would return
// the earlier box.
std::optional<std::pair<QVector3D, QVector3D>> SceneMeshNode::LocalBounds() const
{
    if (FVersionBornes == FVersion && FVersionBornes != 0)
        return FBornes;
    FVersionBornes = FVersion;
    FBornes = std::nullopt;
    if (Data.Positions.empty())
        return std::nullopt;
    QVector3D lo = Data.Positions.front(), hi = lo;
    for (const QVector3D& p : Data.Positions) {
        lo = QVector3D(std::min(lo.x(), p.x()), std::min(lo.y(), p.y()), std::min(lo.z(), p.z()));
        hi = QVector3D(std::max(hi.x(), p.x()), std::max(hi.y(), p.y()), std::max(hi.z(), p.z()));
    }
    FBornes = std::make_pair(lo, hi);
    return FBornes;
}

QMatrix4x4 SceneCamera::ViewMatrix() const
{
    // The OpenGL eye looks along −Z with +Y up; ours looks along +Z with −Y up: half a turn about X.
    QMatrix4x4 eye = WorldTransform();
    // Multiplied on the right, the turn acts in the camera's own axes: the eye's (0,0,−1) becomes
    // (0,0,1) before WorldTransform places it.
    eye.rotate(180.0f, 1, 0, 0);
    return eye.inverted();
}

QMatrix4x4 SceneCamera::ProjectionMatrix(float aspect) const
{
    QMatrix4x4 p;
    // A zero angle gives no usable perspective, hence the floor; an aspect that is not positive,
    // as from a view without width, counts as square.
    const float angle = std::max(AngleOfViewDeg, 0.01f);
    p.perspective(angle, aspect > 0 ? aspect : 1.0f, NearPlane, FarPlane);
    return p;
}

QVector3D SceneCamera::WorldPosition() const
{
    return WorldTransform().map(QVector3D(0, 0, 0));
}

QVector3D SceneCamera::WorldForward() const
{
    return WorldTransform().mapVector(QVector3D(0, 0, 1)).normalized();
}

Scene::Scene() : FRoot(std::make_unique<SceneNode>(SceneNode::Type::Group, QStringLiteral("root"))) {}

// The root node itself stays, so the scene can be filled again at once.
void Scene::Clear()
{
    FRoot->ClearChildren();
    FMaterials.clear();
    Overlays.clear();
    Camera = nullptr;
    Light = nullptr;
}

SceneMaterialPtr Scene::AddMaterial(SceneMaterialPtr m)
{
    FMaterials.push_back(m);
    return m;
}

// Names are not checked for duplicates when added: the earliest material of that name is returned,
// or null.
SceneMaterialPtr Scene::Material(const QString& name) const
{
    for (const auto& m : FMaterials)
        if (m->Name == name)
            return m;
    return nullptr;
}

size_t Scene::VisibleTriangleCount() const
{
    size_t n = 0;
    // The cast is needed because Visit is not const; the callback only reads. Returning on a
    // hidden node does not stop the walk, but its descendants fail WorldVisible as well.
    const_cast<SceneNode&>(*FRoot).Visit([&n](SceneNode& node) {
        if (!node.WorldVisible())
            return;
        if (node.NodeType() == SceneNode::Type::Mesh) {
            auto& m = static_cast<SceneMeshNode&>(node);
            if (m.primitive == SceneMeshNode::Primitive::Triangles)
                n += m.Data.TriangleCount();
        } else if (node.NodeType() == SceneNode::Type::Particles) {
            n += static_cast<SceneParticlesNode&>(node).TriangleCount();
        }
    });
    return n;
}
