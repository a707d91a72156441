/*
 * Turns sizes and centres into vertex and index lists without keeping any state between calls. The
 * order of the indices decides which side of a triangle shows, so index tables and corner order
 * belong together: MeshBoxVide, StrokeCube and Cube rely on the corner numbering of CornerSign.
 * The builders of surfaces fill positions and indices first and call ComputeFaceNormals last; the
 * sphere then overwrites those normals, and the jet shell only makes room for them. MeshBoxVide
 * and Cube test each face's direction numerically, while the others have it fixed in their tables.
 */
#include "vue3d/SceneMeshes.h"

#include <QtMath>

#include <cmath>

namespace SceneMeshes {

namespace {

// Signs of the corner order.
constexpr int CornerSign[8][3] = {{-1, -1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, -1, -1},
                                  {-1, 1, -1},  {-1, 1, 1},  {1, 1, 1},  {1, 1, -1}};

QVector3D V(double x, double y, double z)
{
    return QVector3D(float(x), float(y), float(z));
}

bool Near(float a, float b)
{
    return std::abs(a - b) < 1e-3f;
}

// The visible side's normal of triangle (a, b, c), clockwise seen from that side.
QVector3D VisibleNormal(const QVector3D& a, const QVector3D& b, const QVector3D& c)
{
    // The operands are swapped against the usual (b - a) x (c - a) because the order is clockwise:
    // a = 0, b = +Y, c = +X gives X x Y = +Z, the side from which that triangle runs clockwise.
    return QVector3D::crossProduct(c - a, b - a);
}

} // namespace

std::array<QVector3D, 8> GetCoordBox(double px, double py, double pz, double dx, double dy, double dz)
{
    std::array<QVector3D, 8> box;
    for (int i = 0; i < 8; ++i)
        box[size_t(i)] = V(px + CornerSign[i][0] * dx / 2, py + CornerSign[i][1] * dy / 2, pz + CornerSign[i][2] * dz / 2);
    return box;
}

// Each face lists its corners so that GrilleFace's triangles show outwards. For face 1 the
// triangle is A, C, B, whose visible normal (B - A) x (C - A) points to -X. Exchanging two corners
// would turn the face inwards and also shift its texture.
std::array<GrilleFaceCorners, 6> GrilleBoxFaces(double dx, double dy, double dz)
{
    const double x = dx / 2, y = dy / 2, z = dz / 2;
    const QVector3D A = V(-x, -y, -z), B = V(-x, -y, z), C = V(-x, y, z), D = V(-x, y, -z);
    const QVector3D E = V(x, -y, -z), F = V(x, -y, z), G = V(x, y, z), H = V(x, y, -z);
    return {{{1, {A, B, C, D}}, {4, {F, E, H, G}}, {2, {C, B, F, G}},
             {3, {H, E, A, D}}, {5, {B, A, E, F}}, {6, {D, C, G, H}}}};
}

SceneMeshData GrilleFace(const std::array<QVector3D, 4>& p, bool textured)
{
    SceneMeshData d;
    d.Resize(4, 6);
    for (size_t i = 0; i < 4; ++i)
        d.Positions[i] = p[i];
    if (textured)
        d.TexCoords = {QVector2D(0, 1), QVector2D(0, 0), QVector2D(1, 0), QVector2D(1, 1)};
    d.Indices = {0, 2, 1, 0, 3, 2};
    d.ComputeFaceNormals();
    return d;
}

// Vertex 0 is the centre and vertices 1 to nbFace the edge. Fewer than 3 sectors enclose no area
// and give an empty mesh.
SceneMeshData GrilleDisque(double rayon, double pz, int nbFace, int face)
{
    SceneMeshData d;
    if (nbFace < 3)
        return d;
    const auto n = size_t(nbFace);
    d.Resize(n + 1, 3 * n);
    d.Positions[0] = V(0, 0, pz);
    for (size_t i = 0; i < n; ++i) {
        const double t = qDegreesToRadians(double(i) * 360.0 / nbFace);
        d.Positions[i + 1] = V(rayon * std::cos(t), rayon * std::sin(t), pz);
    }
    for (uint32_t i = 0; i < n; ++i) {
        // The last sector closes on vertex 1, not 0, which is the centre: with 8 sectors, i = 7
        // joins vertices 8 and 1.
        const uint32_t next = i + 1 == n ? 1 : i + 2;
        // The edge points run counter-clockwise seen from +Z, so edge, centre, next edge is
        // clockwise from above; the other branch swaps the last two to show the underside.
        if (face == 2) {
            d.Indices[3 * i] = i + 1;
            d.Indices[3 * i + 1] = 0;
            d.Indices[3 * i + 2] = next;
        } else {
            d.Indices[3 * i] = i + 1;
            d.Indices[3 * i + 1] = next;
            d.Indices[3 * i + 2] = 0;
        }
    }
    d.ComputeFaceNormals();
    return d;
}

SceneMeshData GrilleCylindre(double rayon, double zbottom, double zTop, int nbFace)
{
    SceneMeshData d;
    if (nbFace < 3)
        return d;
    const auto n = uint32_t(nbFace);
    d.Resize(2 * n, 6 * n);
    // The top ring takes vertices 0 to n - 1 and the bottom ring n to 2n - 1, so n + i lies
    // straight below i. The triangles below rely on that offset, and show outwards when zTop is
    // above zbottom.
    for (uint32_t i = 0; i < n; ++i) {
        const double t = qDegreesToRadians(double(i) * 360.0 / nbFace);
        d.Positions[i] = V(rayon * std::cos(t), rayon * std::sin(t), zTop);
        d.Positions[n + i] = V(rayon * std::cos(t), rayon * std::sin(t), zbottom);
    }
    for (uint32_t i = 0; i < n; ++i) {
        // The modulo joins the last side back to point 0, which neighbouring sides share.
        const uint32_t j = (i + 1) % n;
        const uint32_t tri[6] = {i, j, n + j, i, n + j, n + i};
        std::copy(std::begin(tri), std::end(tri), d.Indices.begin() + 6 * i);
    }
    d.ComputeFaceNormals();
    return d;
}

// Expects a unit direction along an axis. With the 1e-3 tolerance of Near, a unit vector tilted by
// up to about 2.5 degrees still matches, since its component stays above 0.999; a slanted or zero
// direction leaves through no face.
bool JetSortParFace(const QVector3D& dir, int face)
{
    switch (face) {
    case 1: return Near(dir.x(), -1);
    case 4: return Near(dir.x(), 1);
    case 2: return Near(dir.z(), 1);
    case 3: return Near(dir.z(), -1);
    case 5: return Near(dir.y(), -1);
    case 6: return Near(dir.y(), 1);
    default: return false;
    }
}

QVector3D GrilleRotation(const QVector3D& rotationDeg, const QVector3D& normale, bool disc)
{
    // Only a vertical normal, up or down, mirrors the Z angle, so 30 becomes 330; with a
    // horizontal normal it is passed on unchanged.
    QVector3D r = rotationDeg;
    // The model turns clockwise seen from above; our rotations are counter-clockwise.
    if (Near(std::abs(normale.z()), 1))
        r.setZ(360.0f - rotationDeg.z());
    // A turn of +90 about X carries +Z to -Y, and +90 about Y carries it to +X, hence the signs
    // below. The tilt is added to the angle already there, and a disc with a vertical normal needs
    // none.
    if (disc) {
        // The disc is built about +Z: lay its axis along a horizontal normal.
        if (Near(normale.y(), -1))
            r.setX(r.x() + 90);
        else if (Near(normale.y(), 1))
            r.setX(r.x() - 90);
        else if (Near(normale.x(), -1))
            r.setY(r.y() - 90);
        else if (Near(normale.x(), 1))
            r.setY(r.y() + 90);
    }
    return r;
}

RoomBox RoomOf(double dimX, double dimY, double dimZ)
{
    return {-dimX / 2, dimX / 2, -dimY / 2, dimY / 2, -dimZ / 2, dimZ / 2};
}

SceneMeshData LocalSol(const RoomBox& r)
{
    SceneMeshData d;
    d.Resize(4, 6);
    d.Positions = {V(r.Left, r.Front, r.Bottom), V(r.Left, r.Back, r.Bottom), V(r.Right, r.Back, r.Bottom),
                   V(r.Right, r.Front, r.Bottom)};
    d.TexCoords = {QVector2D(0, 1), QVector2D(0, 0), QVector2D(1, 0), QVector2D(1, 1)};
    d.Indices = {0, 1, 2, 0, 2, 3};
    d.ComputeFaceNormals();
    return d;
}

// The five faces share the eight corners, numbered as in GetCoordBox. Their order turns them
// inwards: the front triangle 0, 2, 1 has +Y as its visible normal, towards the room. The face
// left out, 0, 3, 7, 4, is the one LocalSol draws.
SceneMeshData LocalMurs(const RoomBox& r)
{
    SceneMeshData d;
    d.Resize(8, 30);
    d.Positions = {V(r.Left, r.Front, r.Bottom), V(r.Left, r.Front, r.Top), V(r.Right, r.Front, r.Top),
                   V(r.Right, r.Front, r.Bottom), V(r.Left, r.Back, r.Bottom), V(r.Left, r.Back, r.Top),
                   V(r.Right, r.Back, r.Top),     V(r.Right, r.Back, r.Bottom)};
    d.Indices = {0, 2, 1, 0, 3, 2,   // front
                 1, 5, 0, 0, 5, 4,   // left
                 4, 5, 6, 4, 6, 7,   // back
                 2, 3, 6, 6, 3, 7,   // right
                 1, 2, 5, 2, 6, 5};  // ceiling
    d.ComputeFaceNormals();
    return d;
}

// Puts a small box on each corner of the big one and spans the bars between them without adding
// vertices: corner k of the small box at big corner c is vertex 8c + k. The index count is 12 bars
// x 4 side faces x 6 = 288; a change to the bars or faces must change the Resize call too.
SceneMeshData MeshBoxVide(const QVector3D& centre, double dimX, double dimY, double dimZ, double dx, double dy,
                          double dz)
{
    SceneMeshData d;
    d.Resize(64, 288);
    const auto big = GetCoordBox(centre.x(), centre.y(), centre.z(), dimX, dimY, dimZ);
    for (size_t c = 0; c < 8; ++c) {
        const auto small = GetCoordBox(big[c].x(), big[c].y(), big[c].z(), dx, dy, dz);
        for (size_t k = 0; k < 8; ++k)
            d.Positions[c * 8 + k] = small[k];
    }
    // Bars by the big box's corners at their ends, lower end first: four vertical, four along Y,
    // then the front horizontal pair and the back pair (the front pair shifted by 32 vertices).
    struct Bar
    {
        int Lo, Hi, Axis;
    };
    const Bar bars[12] = {{0, 1, 2}, {3, 2, 2}, {4, 5, 2}, {7, 6, 2}, {0, 4, 1}, {1, 5, 1},
                          {2, 6, 1}, {3, 7, 1}, {0, 3, 0}, {1, 2, 0}, {4, 7, 0}, {5, 6, 0}};
    // Faces of a box by corners (−Y, +Y, −X, +X, −Z, +Z) with their outward axes.
    const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 4, 5, 1}, {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 5, 6, 2}};
    const int faceAxis[6] = {1, 1, 0, 0, 2, 2};
    const float faceSign[6] = {-1, 1, -1, 1, -1, 1};
    size_t w = 0;
    for (const Bar& bar : bars) {
        uint32_t corner[8];
        // A bar borrows its lower corners from the small box at Lo and its upper ones from that at
        // Hi, so it runs through both to their outer faces. For the first bar, along Z, k = 0
        // gives vertex 0 and k = 1 gives 1 * 8 + 1 = 9.
        for (int k = 0; k < 8; ++k)
            corner[k] = uint32_t((CornerSign[k][bar.Axis] < 0 ? bar.Lo : bar.Hi) * 8 + k);
        for (int f = 0; f < 6; ++f) {
            // The two end faces of a bar are left out, which leaves the four sides counted in the
            // index size.
            if (faceAxis[f] == bar.Axis)
                continue;
            const uint32_t q[4] = {corner[faces[f][0]], corner[faces[f][1]], corner[faces[f][2]], corner[faces[f][3]]};
            QVector3D out;
            out[faceAxis[f]] = faceSign[f];
            // The face table goes round each face without a common direction, so the order is
            // chosen by comparing the visible normal with the outward axis. Corners 0, 1, 2 show
            // towards -Y and are kept for the front; 4, 5, 6 also show towards -Y, so the back
            // face is reversed.
            const bool keep = QVector3D::dotProduct(VisibleNormal(d.Positions[q[0]], d.Positions[q[1]], d.Positions[q[2]]), out) > 0;
            if (keep) {
                d.Indices[w++] = q[0]; d.Indices[w++] = q[1]; d.Indices[w++] = q[2];
                d.Indices[w++] = q[0]; d.Indices[w++] = q[2]; d.Indices[w++] = q[3];
            } else {
                d.Indices[w++] = q[0]; d.Indices[w++] = q[2]; d.Indices[w++] = q[1];
                d.Indices[w++] = q[0]; d.Indices[w++] = q[3]; d.Indices[w++] = q[2];
            }
        }
    }
    d.ComputeFaceNormals();
    return d;
}

SceneMeshData StrokeCube(const QVector3D& centre, double dimX, double dimY, double dimZ)
{
    SceneMeshData d;
    d.Resize(8, 24);
    const auto c = GetCoordBox(centre.x(), centre.y(), centre.z(), dimX, dimY, dimZ);
    std::copy(c.begin(), c.end(), d.Positions.begin());
    // Indices go in pairs, one per line: the loop at -Y, the loop at +Y, then the four edges
    // joining them. Lines have no face, so no normals are computed.
    d.Indices = {0, 1, 1, 2, 2, 3, 3, 0, 4, 5, 5, 6, 6, 7, 7, 4, 0, 4, 1, 5, 2, 6, 3, 7};
    return d;
}

// Each face has four vertices of its own, 24 instead of 8, because a vertex holds a single texture
// coordinate and a single normal, while a box corner needs different ones on its three faces.
SceneMeshData Cube(const QVector3D& centre, double dimX, double dimY, double dimZ)
{
    SceneMeshData d;
    d.Resize(24, 36);
    const auto c = GetCoordBox(centre.x(), centre.y(), centre.z(), dimX, dimY, dimZ);
    const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 4, 5, 1}, {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 5, 6, 2}};
    const int faceAxis[6] = {1, 1, 0, 0, 2, 2};
    const float faceSign[6] = {-1, 1, -1, 1, -1, 1};
    const QVector2D uv[4] = {QVector2D(0, 1), QVector2D(0, 0), QVector2D(1, 0), QVector2D(1, 1)};
    for (uint32_t f = 0; f < 6; ++f) {
        for (uint32_t k = 0; k < 4; ++k) {
            d.Positions[4 * f + k] = c[size_t(faces[f][k])];
            d.TexCoords[4 * f + k] = uv[k];
        }
        const uint32_t b = 4 * f;
        QVector3D out;
        out[faceAxis[f]] = faceSign[f];
        const bool keep = QVector3D::dotProduct(VisibleNormal(d.Positions[b], d.Positions[b + 1], d.Positions[b + 2]), out) > 0;
        const std::array<uint32_t, 6> tri = keep ? std::array<uint32_t, 6>{b, b + 1, b + 2, b, b + 2, b + 3}
                                                 : std::array<uint32_t, 6>{b, b + 2, b + 1, b, b + 3, b + 2};
        std::copy(tri.begin(), tri.end(), d.Indices.begin() + 6 * f);
    }
    d.ComputeFaceNormals();
    return d;
}

SceneMeshData Sphere(double radius, int slices, int stacks)
{
    SceneMeshData d;
    if (slices < 3 || stacks < 2)
        return d;
    // One column more than slices repeats the first meridian with u = 1, so the last slice does
    // not run its texture back to 0. The default 12 x 8 sphere has 13 x 9 = 117 vertices and 576
    // indices.
    const auto cols = uint32_t(slices + 1), rows = uint32_t(stacks + 1);
    d.Resize(size_t(cols) * rows, size_t(slices) * size_t(stacks) * 6);
    for (uint32_t r = 0; r < rows; ++r) {
        const double phi = M_PI * r / stacks;  // from the top down
        for (uint32_t c = 0; c < cols; ++c) {
            const double theta = 2 * M_PI * c / slices;
            d.Positions[r * cols + c] = V(radius * std::sin(phi) * std::cos(theta), radius * std::sin(phi) * std::sin(theta),
                                          radius * std::cos(phi));
            d.TexCoords[r * cols + c] = QVector2D(float(c) / float(slices), float(r) / float(stacks));
        }
    }
    size_t w = 0;
    for (uint32_t r = 0; r < uint32_t(stacks); ++r)
        for (uint32_t c = 0; c < uint32_t(slices); ++c) {
            // a and b lie on the upper row, e and f right below them; seen from outside, a, b, f
            // runs clockwise. In the first and last rows one triangle of each quad has no area, as
            // its pole points coincide.
            const uint32_t a = r * cols + c, b = a + 1, e = a + cols, f = e + 1;
            const uint32_t tri[6] = {a, b, f, a, f, e};
            for (uint32_t i : tri)
                d.Indices[w++] = i;
        }
    d.ComputeFaceNormals();
    // Normals of a sphere point away from its centre (the poles' degenerate triangles have none).
    for (size_t i = 0; i < d.Positions.size(); ++i)
        d.Normals[i] = d.Positions[i].normalized();
    return d;
}

SceneMeshData Label(double w, double h)
{
    SceneMeshData d;
    d.Resize(4, 6);
    // Corners run lower left, upper left, upper right, lower right as seen from -Y, so u grows to
    // the right and v downwards and the picture is upright from that side.
    d.Positions = {V(-w / 2, 0, -h / 2), V(-w / 2, 0, h / 2), V(w / 2, 0, h / 2), V(w / 2, 0, -h / 2)};
    d.TexCoords = {QVector2D(0, 1), QVector2D(0, 0), QVector2D(1, 0), QVector2D(1, 1)};
    d.Indices = {0, 1, 2, 0, 2, 3};
    d.ComputeFaceNormals();
    return d;
}

std::array<QVector3D, 3> RepereLabelPositions(const RoomBox& r, const QVector3D& o)
{
    // At R's wall on an axis, or the opposite wall for the label's own axis.
    auto wall = [](double lo, double hi, bool plus) { return plus ? hi - 0.1 : lo + 0.1; };
    // The signs are taken about the room's centre, 0. In a 4 x 3 x 2.5 room with R at (1, -1,
    // 0.5), X goes to (-1.9, -1.4, 1.15), Y to (1.9, 1.4, 1.15) and Z to (1.9, -1.4, -1.15).
    const bool px = o.x() >= 0, py = o.y() >= 0, pz = o.z() >= 0;
    return {V(wall(r.Left, r.Right, !px), wall(r.Front, r.Back, py), wall(r.Bottom, r.Top, pz)),
            V(wall(r.Left, r.Right, px), wall(r.Front, r.Back, !py), wall(r.Bottom, r.Top, pz)),
            V(wall(r.Left, r.Right, px), wall(r.Front, r.Back, py), wall(r.Bottom, r.Top, !pz))};
}

size_t JetShellVertexCount(size_t sections, size_t pointsPerRing)
{
    // The test also keeps sections - 1 from wrapping round for 0 rings. Three rings of 16 points
    // need 6 * 16 * 2 = 192 vertices.
    return sections < 2 ? 0 : 6 * pointsPerRing * (sections - 1);
}

void AppendJetShell(SceneMeshData& out, const std::vector<Ring>& rings, bool reversed)
{
    if (rings.size() < 2)
        return;
    const size_t n = rings.front().Points.size();
    // All rings are checked before anything is resized, so an uneven set leaves the mesh as it
    // was.
    for (const Ring& r : rings)
        if (r.Points.size() != n || r.U.size() != n)
            return;
    size_t v = out.Positions.size();
    size_t w = out.Indices.size();
    const size_t add = JetShellVertexCount(rings.size(), n);
    out.Positions.resize(v + add);
    out.Normals.resize(v + add);
    out.TexCoords.resize(v + add);
    out.Indices.resize(w + add);
    for (size_t s = 0; s + 1 < rings.size(); ++s) {
        const Ring& p = rings[s];
        const Ring& q = rings[s + 1];
        for (size_t j = 0; j < n; ++j) {
            // Quad j joins points a and b of both rings: the last point and the first for j = 0.
            const size_t a = j == 0 ? n - 1 : j - 1;
            const size_t b = j;
            const QVector3D quad[6] = {p.Points[a], q.Points[b], q.Points[a], p.Points[a], p.Points[b], q.Points[b]};
            // All six vertices take the u of one point, b of the farther ring, so the quad has one
            // flat colour instead of a gradient.
            const QVector2D uv(float(q.U[b]), 0.5f);
            for (size_t k = 0; k < 6; ++k) {
                out.Positions[v + k] = quad[k];
                out.TexCoords[v + k] = uv;
            }
            // v counts from the start of the whole mesh, so the indices of a second shell point to
            // its own vertices.
            const auto base = uint32_t(v);
            const std::array<uint32_t, 6> tri =
                reversed ? std::array<uint32_t, 6>{base, base + 2, base + 1, base + 3, base + 5, base + 4}
                         : std::array<uint32_t, 6>{base, base + 1, base + 2, base + 3, base + 4, base + 5};
            std::copy(tri.begin(), tri.end(), out.Indices.begin() + long(w));
            v += 6;
            w += 6;
        }
    }
}

SceneMeshData HaloTetraedre(double s)
{
    SceneMeshData d;
    d.Resize(4, 12);
    // The particle's position is the origin, which lies in the base triangle and not at the middle
    // of the solid; the four triangles show outwards.
    d.Positions = {V(-s, -s, 0), V(s, -s, 0), V(0, s, 0), V(0, 0, s)};
    d.Indices = {0, 1, 2, 0, 2, 3, 2, 1, 3, 0, 3, 1};
    d.ComputeFaceNormals();
    return d;
}

SceneMeshData HaloMesh(const std::vector<QVector3D>& centres, double s)
{
    const SceneMeshData t = HaloTetraedre(s);
    SceneMeshData d;
    d.Resize(4 * centres.size(), 12 * centres.size());
    for (size_t p = 0; p < centres.size(); ++p) {
        for (size_t k = 0; k < 4; ++k)
            d.Positions[4 * p + k] = centres[p] + t.Positions[k];
        // Indices are shifted by four vertices a particle: the first triangle of particle 2 is 8,
        // 9, 10. No centres give an empty mesh.
        for (size_t k = 0; k < 12; ++k)
            d.Indices[12 * p + k] = uint32_t(4 * p) + t.Indices[k];
    }
    d.ComputeFaceNormals();
    return d;
}

} // namespace SceneMeshes
