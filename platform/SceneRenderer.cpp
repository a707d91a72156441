/*
 * Draws a scene with one shader program, keeping each node's buffers and each material's texture
 * on the GPU between frames. Render walks the tree into an opaque and a translucent list, sorts
 * them and passes each item to Draw, which uploads what is out of date through UploadMesh,
 * UploadParticles and TextureOf. Those three stamp what they touch with FFrame, and DropUnused
 * frees whatever lacks the current stamp. Initialize must succeed before anything but the
 * background is drawn, and it, Render and Release all need the context current.
 */
#include "platform/SceneRenderer.h"

#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>

#include <algorithm>
#include <vector>

namespace {

// The instance offset is added before uModel, so particle centres are in the node's own frame and
// follow its rotation and scale. The attribute locations 0 to 3 must match those set up in
// UploadMesh and UploadParticles.
const char* const VertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aTex;
layout(location = 3) in vec3 aOffset;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform bool uInstanced;
out vec3 vNormal;
out vec2 vTex;
out vec3 vWorld;
void main()
{
    vec3 p = uInstanced ? aPos + aOffset : aPos;
    vec4 w = uModel * vec4(p, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMatrix * aNormal;
    vTex = aTex;
    gl_Position = uViewProj * w;
}
)";

// Normals of back faces are turned round, so a two-sided surface is lit from both sides. With a
// texture the light sum is clamped before it multiplies the texel: ambient 0x50 (0.31) plus a full
// headlight 0xC0 (0.75) makes 1.07, cut to 1, so a surface facing the light shows the texture's
// exact colours. The highlight is added after that, so the texture does not tint it.
const char* const FragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec2 vTex;
in vec3 vWorld;
uniform bool uLit;
uniform bool uHasTex;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec3 uDiffuse;
uniform vec3 uAmbient;
uniform vec3 uEmissive;
uniform vec3 uSpecular;
uniform float uShininess;
uniform float uOpacity;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uEye;
out vec4 fragColor;
void main()
{
    vec4 tex = uHasTex ? texture(uTex, vTex) : vec4(1.0);
    if (!uLit) {
        fragColor = vec4(uColor.rgb * tex.rgb, uColor.a * tex.a * uOpacity);
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing)
        n = -n;
    vec3 l = -normalize(uLightDir);
    float ndl = max(dot(n, l), 0.0);
    vec3 v = normalize(uEye - vWorld);
    vec3 h = normalize(l + v);
    vec3 reflet = ndl > 0.0 ? uSpecular * uLightColor * pow(max(dot(n, h), 0.0), uShininess) : vec3(0.0);
    vec3 rgb;
    if (uHasTex)
        rgb = tex.rgb * clamp(uAmbient + ndl * uLightColor + uEmissive, 0.0, 1.0) + reflet;
    else
        rgb = uDiffuse * (uAmbient + ndl * uLightColor) + uEmissive + reflet;
    fragColor = vec4(clamp(rgb, 0.0, 1.0), tex.a * uOpacity);
}
)";

QVector3D Rgb(const QColor& c)
{
    return QVector3D(float(c.redF()), float(c.greenF()), float(c.blueF()));
}

} // namespace

struct SceneRenderer::Buffers
{
    // Plain OpenGL names: destroying a Buffers frees nothing on the GPU, so Release or DropUnused
    // has to delete them first. InstanceVbo stays 0 for meshes.
    GLuint Vao = 0, Vbo = 0, Ebo = 0, InstanceVbo = 0;
    // Version of the node's data at the last upload; a different number on the node triggers a
    // refill.
    uint64_t Version = 0;
    // Counted in elements, not bytes: the largest size allocated so far, which may exceed what is
    // in use.
    size_t VertexCapacity = 0, IndexCapacity = 0, InstanceCapacity = 0;
    GLsizei IndexCount = 0;
    GLsizei InstanceCount = 0;
    // FFrame value of the last draw that used these buffers.
    uint64_t LastFrame = 0;
};

struct SceneRenderer::TextureSlot
{
    std::unique_ptr<QOpenGLTexture> Texture;
    uint64_t Version = 0;
    uint64_t LastFrame = 0;
};

struct SceneRenderer::DrawItem
{
    // Raw pointers into the scene: the lists holding these items live only for one Render call,
    // during which the tree must not change.
    SceneNode* Node = nullptr;
    SceneMaterial* Material = nullptr;
    QMatrix4x4 World;
    float Opacity = 1.0f;
    // Position of the item's centre along the viewing direction, used only for sorting.
    float Depth = 0.0f;
};

SceneRenderer::SceneRenderer() = default;

// Buffers holds bare names, so Release() has to run with the context current before this, or they
// are not deleted here.
SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::Initialize()
{
    // Resolves the OpenGL entry points of the current context; no gl call in this class works
    // before it.
    initializeOpenGLFunctions();
    auto program = std::make_unique<QOpenGLShaderProgram>();
    if (!program->addShaderFromSourceCode(QOpenGLShader::Vertex, VertexShader) ||
        !program->addShaderFromSourceCode(QOpenGLShader::Fragment, FragmentShader) || !program->link()) {
        FError = program->log();
        return false;
    }
    // Set only after a successful link, so FProgram being null is how Render knows it cannot draw.
    FProgram = std::move(program);
    return true;
}

void SceneRenderer::Release()
{
    for (auto& [id, b] : FBuffers) {
        glDeleteVertexArrays(1, &b->Vao);
        glDeleteBuffers(1, &b->Vbo);
        glDeleteBuffers(1, &b->Ebo);
        if (b->InstanceVbo)
            glDeleteBuffers(1, &b->InstanceVbo);
    }
    FBuffers.clear();
    // Destroying a QOpenGLTexture deletes its texture, which also needs the context current.
    FTextures.clear();
    FProgram.reset();
}

namespace {

// Interleaved position, normal, texture coordinate.
std::vector<float> Interleave(const SceneMeshData& d)
{
    std::vector<float> v;
    // Eight floats per vertex, the stride the attribute pointers rely on. Missing normals or
    // texture coordinates are filled with zeros so that the stride holds.
    v.reserve(d.Positions.size() * 8);
    for (size_t i = 0; i < d.Positions.size(); ++i) {
        const QVector3D& p = d.Positions[i];
        const QVector3D n = i < d.Normals.size() ? d.Normals[i] : QVector3D();
        const QVector2D t = i < d.TexCoords.size() ? d.TexCoords[i] : QVector2D();
        v.insert(v.end(), {p.x(), p.y(), p.z(), n.x(), n.y(), n.z(), t.x(), t.y()});
    }
    return v;
}

} // namespace

// Returns the buffers of a mesh node, creating them on first use and refilling them only when the
// node's version has moved. A refill of Data without Changed() therefore leaves the old mesh on
// screen.
SceneRenderer::Buffers& SceneRenderer::UploadMesh(SceneMeshNode& node)
{
    auto& slot = FBuffers[node.Id()];
    bool fresh = false;
    if (!slot) {
        slot = std::make_unique<Buffers>();
        glGenVertexArrays(1, &slot->Vao);
        glGenBuffers(1, &slot->Vbo);
        glGenBuffers(1, &slot->Ebo);
        fresh = true;
    }
    Buffers& b = *slot;
    // Stamped before the early return, otherwise an unchanged mesh would be freed by DropUnused at
    // the end of the frame.
    b.LastFrame = FFrame;
    if (!fresh && b.Version == node.Version())
        return b;
    b.Version = node.Version();
    // Meshes built with their own corners per quad repeat most vertices: each distinct one is
    // transformed once (a software renderer spends much of a frame there).
    const SceneMeshData d = node.Data.Welded();
    const std::vector<float> vertices = Interleave(d);
    // An index past the vertices would read outside the buffer: such a mesh draws nothing.
    const bool valid = std::all_of(d.Indices.begin(), d.Indices.end(),
                                   [&](uint32_t i) { return i < d.Positions.size(); });
    // The vertex array remembers the element buffer bound while it is bound, so it has to come
    // first.
    glBindVertexArray(b.Vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.Vbo);
    // The buffers keep their storage while the sizes do not grow, and are resized otherwise.
    if (d.Positions.size() > b.VertexCapacity || fresh) {
        // With room for 100 vertices, a refill of 80 goes through glBufferSubData and the capacity
        // stays 100; one of 120 allocates again and raises it to 120.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_DYNAMIC_DRAW);
        b.VertexCapacity = d.Positions.size();
    } else if (!vertices.empty()) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data());
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.Ebo);
    if (d.Indices.size() > b.IndexCapacity || fresh) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(d.Indices.size() * sizeof(uint32_t)), d.Indices.data(),
                     GL_DYNAMIC_DRAW);
        b.IndexCapacity = d.Indices.size();
    } else if (!d.Indices.empty()) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(d.Indices.size() * sizeof(uint32_t)), d.Indices.data());
    }
    if (fresh) {
        // The layout is stored in the vertex array and refers to the buffer by name. Later
        // reallocations keep that name, so this is done once. Each vertex takes 32 bytes: position
        // at 0, normal at 12, texture coordinate at 24.
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(6 * sizeof(float)));
        glVertexAttrib3f(3, 0, 0, 0);
    }
    // The count in use, not the capacity: older indices left beyond it in the buffer are not
    // drawn.
    b.IndexCount = valid ? GLsizei(d.Indices.size()) : 0;
    // Unbound so that a later element buffer binding does not alter this vertex array.
    glBindVertexArray(0);
    return b;
}

// Same scheme as UploadMesh, with a fourth buffer that holds one centre per particle.
SceneRenderer::Buffers& SceneRenderer::UploadParticles(SceneParticlesNode& node)
{
    auto& slot = FBuffers[node.Id()];
    bool fresh = false;
    if (!slot) {
        slot = std::make_unique<Buffers>();
        glGenVertexArrays(1, &slot->Vao);
        glGenBuffers(1, &slot->Vbo);
        glGenBuffers(1, &slot->Ebo);
        glGenBuffers(1, &slot->InstanceVbo);
        fresh = true;
    }
    Buffers& b = *slot;
    b.LastFrame = FFrame;
    if (!fresh && b.Version == node.Version())
        return b;
    b.Version = node.Version();
    glBindVertexArray(b.Vao);
    // The shape is sent only when the buffers are created; later versions refresh just the
    // centres. Shape must therefore be complete before the cloud is first drawn.
    if (fresh) {
        const SceneMeshData& s = node.Shape;
        const std::vector<float> vertices = Interleave(s);
        glBindBuffer(GL_ARRAY_BUFFER, b.Vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(6 * sizeof(float)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.Ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(s.Indices.size() * sizeof(uint32_t)), s.Indices.data(),
                     GL_STATIC_DRAW);
        const bool valid = std::all_of(s.Indices.begin(), s.Indices.end(),
                                       [&](uint32_t i) { return i < s.Positions.size(); });
        b.IndexCount = valid ? GLsizei(s.Indices.size()) : 0;
    }
    glBindBuffer(GL_ARRAY_BUFFER, b.InstanceVbo);
    const size_t bytes = node.Centers.size() * sizeof(QVector3D);
    // The centres are handed over as raw floats, which requires vectors packed without padding.
    static_assert(sizeof(QVector3D) == 3 * sizeof(float));
    if (node.Centers.size() > b.InstanceCapacity || fresh) {
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), node.Centers.data(), GL_DYNAMIC_DRAW);
        b.InstanceCapacity = node.Centers.size();
    } else if (bytes) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), node.Centers.data());
    }
    if (fresh) {
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
        // Attribute 3 advances once per instance instead of once per vertex, so all the vertices
        // of one shape share a centre.
        glVertexAttribDivisor(3, 1);
    }
    b.InstanceCount = GLsizei(node.Centers.size());
    glBindVertexArray(0);
    return b;
}

// Returns the texture of a material, or null when it has none. The slot keeps ownership; the
// pointer holds until the texture is replaced or dropped.
QOpenGLTexture* SceneRenderer::TextureOf(const SceneMaterial& m)
{
    if (m.Texture.isNull())
        return nullptr;
    // Keyed by material, so nodes sharing one material share one upload.
    auto& slot = FTextures[m.Id];
    if (!slot)
        slot = std::make_unique<TextureSlot>();
    slot->LastFrame = FFrame;
    // A new version replaces the whole texture object rather than refilling it, so the image may
    // change size.
    if (!slot->Texture || slot->Version != m.TextureVersion) {
        // Coordinates are used as they are: clamped at the edges, no mipmaps (a palette's last
        // column is u = 1).
        slot->Texture = std::make_unique<QOpenGLTexture>(m.Texture.convertToFormat(QImage::Format_RGBA8888),
                                                         QOpenGLTexture::DontGenerateMipMaps);
        slot->Texture->setMinificationFilter(QOpenGLTexture::Linear);
        slot->Texture->setMagnificationFilter(QOpenGLTexture::Linear);
        slot->Texture->setWrapMode(QOpenGLTexture::ClampToEdge);
        slot->Version = m.TextureVersion;
    }
    return slot->Texture.get();
}

void SceneRenderer::Draw(const DrawItem& item, const QMatrix4x4& viewProj)
{
    // A node without a material is drawn with this default one, shared by all calls.
    static const SceneMaterial fallback;
    const SceneMaterial& m = item.Material ? *item.Material : fallback;
    Buffers* b = nullptr;
    GLenum mode = GL_TRIANGLES;
    // Stays true for particles, which are never culled.
    bool twoSided = true;
    if (item.Node->NodeType() == SceneNode::Type::Mesh) {
        auto& mesh = static_cast<SceneMeshNode&>(*item.Node);
        b = &UploadMesh(mesh);
        mode = mesh.primitive == SceneMeshNode::Primitive::Lines ? GL_LINES : GL_TRIANGLES;
        twoSided = mesh.TwoSided || mode == GL_LINES;
        if (mode == GL_TRIANGLES)
            FStats.Triangles += size_t(b->IndexCount) / 3;
    } else {
        auto& cloud = static_cast<SceneParticlesNode&>(*item.Node);
        b = &UploadParticles(cloud);
        // A shape of 12 indices with 100 centres counts 12 / 3 × 100 = 400 triangles.
        FStats.Triangles += size_t(b->IndexCount) / 3 * size_t(b->InstanceCount);
    }
    // Covers empty shapes and meshes rejected for a bad index. It comes after the upload, so their
    // buffers keep the current stamp.
    if (b->IndexCount == 0)
        return;
    const float offset = item.Node->NodeType() == SceneNode::Type::Mesh
                             ? static_cast<SceneMeshNode*>(item.Node)->DepthOffset
                             : 0.0f;
    if (offset != 0.0f) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        // The first argument grows with the slope of the surface and the second is a constant
        // step; positive values push away from the viewer. A DepthOffset of 1 gives 1 and 4.
        glPolygonOffset(offset, 4 * offset);
    } else {
        // Each state is set both ways because the previous item's setting would otherwise carry
        // over.
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    if (twoSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    FProgram->setUniformValue("uModel", item.World);
    FProgram->setUniformValue("uViewProj", viewProj);
    // The inverse transpose keeps normals perpendicular to the surface when the scale differs
    // between axes.
    FProgram->setUniformValue("uNormalMatrix", item.World.normalMatrix());
    FProgram->setUniformValue("uInstanced", item.Node->NodeType() == SceneNode::Type::Particles);
    FProgram->setUniformValue("uLit", m.kind == SceneMaterial::Kind::Lit);
    QOpenGLTexture* tex = TextureOf(m);
    FProgram->setUniformValue("uHasTex", tex != nullptr);
    if (tex) {
        tex->bind(0);
        FProgram->setUniformValue("uTex", 0);
    }
    FProgram->setUniformValue("uColor", QVector4D(Rgb(m.Color), float(m.Color.alphaF())));
    FProgram->setUniformValue("uDiffuse", Rgb(m.Diffuse));
    FProgram->setUniformValue("uAmbient", Rgb(m.Ambient));
    FProgram->setUniformValue("uEmissive", Rgb(m.Emissive));
    FProgram->setUniformValue("uSpecular", Rgb(m.Specular));
    // GLSL leaves pow(0, 0) undefined, and the base is 0 wherever the highlight misses the
    // surface.
    FProgram->setUniformValue("uShininess", std::max(m.Shininess, 1.0f));
    FProgram->setUniformValue("uOpacity", item.Opacity);
    glBindVertexArray(b->Vao);
    if (item.Node->NodeType() == SceneNode::Type::Particles)
        glDrawElementsInstanced(mode, b->IndexCount, GL_UNSIGNED_INT, nullptr, b->InstanceCount);
    else
        glDrawElements(mode, b->IndexCount, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    ++FStats.DrawCalls;
}

// Frees buffers and textures not used in the current frame. A node that is hidden or removed loses
// its buffers at once and is uploaded in full when it is drawn again.
void SceneRenderer::DropUnused()
{
    for (auto it = FBuffers.begin(); it != FBuffers.end();) {
        if (it->second->LastFrame != FFrame) {
            Buffers& b = *it->second;
            glDeleteVertexArrays(1, &b.Vao);
            glDeleteBuffers(1, &b.Vbo);
            glDeleteBuffers(1, &b.Ebo);
            if (b.InstanceVbo)
                glDeleteBuffers(1, &b.InstanceVbo);
            // erase returns the next element, so the iterator is advanced in only one of the two
            // branches.
            it = FBuffers.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = FTextures.begin(); it != FTextures.end();)
        it = it->second->LastFrame != FFrame ? FTextures.erase(it) : std::next(it);
}

// Draws one frame into whatever framebuffer is bound; the caller binds it and has the context
// current.
void SceneRenderer::Render(Scene& scene, const QSize& devicePixels)
{
    // Comes before any upload, so that stamps of this frame differ from those of the last.
    ++FFrame;
    FStats = {};
    glViewport(0, 0, devicePixels.width(), devicePixels.height());
    const QColor bg = scene.Background;
    // Alpha is fixed at 1, whatever the background's own alpha.
    glClearColor(float(bg.redF()), float(bg.greenF()), float(bg.blueF()), 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Only the background is drawn here. Nothing has been stamped, so DropUnused empties both
    // caches.
    if (!FProgram || !scene.Camera) {
        DropUnused();
        return;
    }
    const float aspect = devicePixels.height() > 0 ? float(devicePixels.width()) / float(devicePixels.height()) : 1.0f;
    const QMatrix4x4 viewProj = scene.Camera->ProjectionMatrix(aspect) * scene.Camera->ViewMatrix();
    const QVector3D eye = scene.Camera->WorldPosition();
    const QVector3D forward = scene.Camera->WorldForward();

    // Collect what is drawn, with world transforms and opacities taken down the tree.
    std::vector<DrawItem> opaque, translucent;
    std::function<void(SceneNode&, const QMatrix4x4&, float)> walk = [&](SceneNode& n, const QMatrix4x4& parent,
                                                                         float parentOpacity) {
        // Returning here skips the whole subtree, so hiding a group hides what is below it.
        if (!n.Visible)
            return;
        const QMatrix4x4 world = parent * n.LocalTransform();
        // Opacities multiply down the tree: 0.5 under 0.5 gives 0.25. Once the product is zero no
        // child can bring it back, so the subtree is skipped.
        const float opacity = parentOpacity * n.Opacity;
        if (opacity <= 0.0f)
            return;
        SceneMaterial* material = nullptr;
        bool drawable = false;
        QVector3D centre;
        if (n.NodeType() == SceneNode::Type::Mesh) {
            auto& mesh = static_cast<SceneMeshNode&>(n);
            material = mesh.Material.get();
            drawable = !mesh.Data.Indices.empty();
            if (auto bounds = mesh.LocalBounds())
                centre = (bounds->first + bounds->second) / 2;
        } else if (n.NodeType() == SceneNode::Type::Particles) {
            auto& cloud = static_cast<SceneParticlesNode&>(n);
            material = cloud.Material.get();
            drawable = !cloud.Centers.empty();
            // The entry halfway down the list stands for the cloud in sorting; it is not an
            // average.
            if (!cloud.Centers.empty())
                centre = cloud.Centers[cloud.Centers.size() / 2];
        }
        if (drawable) {
            DrawItem item{&n, material, world, opacity, QVector3D::dotProduct(world.map(centre) - eye, forward)};
            // The margin keeps products that rounding left just under 1 in the opaque pass: 0.9995
            // is still drawn there, without blending.
            const bool see_through = opacity < 0.999f || (material && material->IsTranslucent());
            (see_through ? translucent : opaque).push_back(item);
        }
        for (int i = 0; i < n.ChildCount(); ++i)
            walk(*n.Child(i), world, opacity);
    };
    walk(scene.Root(), QMatrix4x4(), 1.0f);

    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so of two surfaces at exactly the same depth in the opaque pass the
    // later one shows.
    glDepthFunc(GL_LEQUAL);
    // Mesh triangles are clockwise seen from their visible side. Both culling and the shader's
    // normal flip depend on this.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    FProgram->bind();
    // With no light, or a hidden one, black leaves only the ambient and emissive parts of lit
    // materials.
    const QColor light = scene.Light && scene.Light->WorldVisible() ? scene.Light->Color : QColor(0, 0, 0);
    // The light shines along the camera's forward direction; the light node's own transform is not
    // read. These three uniforms are the same for all items, and the program must be bound to set
    // them.
    FProgram->setUniformValue("uLightDir", forward);
    FProgram->setUniformValue("uLightColor", Rgb(light));
    FProgram->setUniformValue("uEye", eye);

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Near to far: hidden fragments fail the depth test before shading (software rendering pays
    // for every shaded pixel).
    std::stable_sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) { return a.Depth < b.Depth; });
    for (const DrawItem& item : opaque)
        Draw(item, viewProj);

    // Far to near, since blending mixes with what is already there: depths 5, 2, 9 are drawn as 9,
    // 5, 2. Items of equal depth keep their tree order.
    std::stable_sort(translucent.begin(), translucent.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.Depth > b.Depth; });
    glEnable(GL_BLEND);
    // Alpha has its own factors so the picture stays opaque: a layer of 0.5 over 1 gives 0.5 + 1 ×
    // 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Translucent items are still tested against the opaque ones but leave no depth, so one does
    // not hide another behind it.
    glDepthMask(GL_FALSE);
    for (const DrawItem& item : translucent)
        Draw(item, viewProj);
    // glClear obeys the depth mask: left off, the next frame would start with this frame's depths.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Leave the state as QPainter expects it for the overlays drawn next.
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_DEPTH_TEST);
    glFrontFace(GL_CCW);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    FProgram->release();
    // Last, once the draws have stamped what they used.
    DropUnused();
}
