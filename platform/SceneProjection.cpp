/*
 * Projects world points to pixels with a camera's combined matrix and gathers the screen rectangle
 * of a node and its subtree. ScreenBounds takes each node's local box from OwnBox, sends its eight
 * corners through the world transform and ToScreen, then merges the children's results with
 * UniteBounds. The matrix is computed once in the constructor, so a camera moved afterwards needs
 * a new SceneProjection.
 */
#include "platform/SceneProjection.h"

#include <algorithm>
#include <array>

SceneProjection::SceneProjection(const SceneCamera& camera, const QSize& pixels) : FPixels(pixels)
{
    const float aspect = pixels.height() > 0 ? float(pixels.width()) / float(pixels.height()) : 1.0f;
    FViewProj = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
}

QRectF SceneProjection::Unbounded()
{
    return QRectF(-1e9, -1e9, 2e9, 2e9);
}

std::optional<QPointF> SceneProjection::ToScreen(const QVector3D& world) const
{
    const QVector4D clip = FViewProj * QVector4D(world, 1.0f);
    // For a perspective camera w is the depth in front of it; dividing by zero or a negative w
    // would give a meaningless or mirrored position.
    if (clip.w() <= 1e-6f)
        return std::nullopt;
    const float x = clip.x() / clip.w(), y = clip.y() / clip.w();
    // Maps -1..1 to pixels with Y turned over: on 800 × 600, (0.5, 0.5) lands at (600, 150).
    // Points beyond the picture's edges are returned too, not clipped.
    return QPointF((x + 1.0) / 2.0 * FPixels.width(), (1.0 - y) / 2.0 * FPixels.height());
}

namespace {

std::optional<std::pair<QVector3D, QVector3D>> OwnBox(const SceneNode& node)
{
    if (node.NodeType() == SceneNode::Type::Mesh)
        return static_cast<const SceneMeshNode&>(node).LocalBounds();
    if (node.NodeType() == SceneNode::Type::Particles) {
        const auto& c = static_cast<const SceneParticlesNode&>(node).Centers;
        if (c.empty())
            return std::nullopt;
        // The box spans the centres alone; the extent of Shape is not added.
        QVector3D lo = c.front(), hi = lo;
        for (const QVector3D& p : c) {
            lo = QVector3D(std::min(lo.x(), p.x()), std::min(lo.y(), p.y()), std::min(lo.z(), p.z()));
            hi = QVector3D(std::max(hi.x(), p.x()), std::max(hi.y(), p.y()), std::max(hi.z(), p.z()));
        }
        return std::make_pair(lo, hi);
    }
    return std::nullopt;
}

} // namespace

std::optional<QRectF> SceneProjection::ScreenBounds(const SceneNode& node) const
{
    std::optional<QRectF> result;
    if (auto box = OwnBox(node)) {
        const QMatrix4x4 world = node.WorldTransform();
        const auto [lo, hi] = *box;
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool first = true, behind = false;
        for (int i = 0; i < 8; ++i) {
            // The three bits of i pick low or high per axis: i = 5 (binary 101) is high x, low y,
            // high z.
            const QVector3D corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(), (i & 4) ? hi.z() : lo.z());
            const auto p = ToScreen(world.map(corner));
            if (!p) {
                behind = true;
                break;
            }
            if (first) {
                x0 = x1 = p->x();
                y0 = y1 = p->y();
                first = false;
            } else {
                x0 = std::min(x0, p->x());
                x1 = std::max(x1, p->x());
                y0 = std::min(y0, p->y());
                y1 = std::max(y1, p->y());
            }
        }
        result = behind ? Unbounded() : QRectF(QPointF(x0, y0), QPointF(x1, y1));
    }
    // Each child works out its own world transform, so nothing is passed down. Visible is not
    // consulted: hidden nodes count in the bounds.
    for (int i = 0; i < node.ChildCount(); ++i)
        result = UniteBounds(result, ScreenBounds(*node.Child(i)));
    return result;
}

std::optional<QRectF> UniteBounds(const std::optional<QRectF>& a, const std::optional<QRectF>& b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    // QRectF::united ignores empty (zero-size) rectangles; a flat mesh seen edge-on still counts.
    const double l = std::min(a->left(), b->left()), t = std::min(a->top(), b->top());
    // A flat rectangle from (0, 5) to (10, 5) and one from (20, 0) to (30, 10) give (0, 0) to (30,
    // 10).
    const double r = std::max(a->right(), b->right()), btm = std::max(a->bottom(), b->bottom());
    return QRectF(QPointF(l, t), QPointF(r, btm));
}
