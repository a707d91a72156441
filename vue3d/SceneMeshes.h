#pragma once

// The fixed geometry of the room scene as plain mesh data: terminal grilles (box faces, discs, rim),
// floor, walls, the bar frame of a box, the outline lines of a box, solid boxes, the section rings of
// a jet as quads, and the small tetrahedron of a halo particle. The scene puts them into nodes.
// Triangles are clockwise seen from the side they show (the renderer's front face).

#include "platform/Scene3D.h"

#include <QVector3D>

#include <array>
#include <functional>
#include <vector>

namespace SceneMeshes {

// Corners of the box of centre (px, py, pz) and size (dx, dy, dz), signs of the half sizes along
// X, Y, Z: (−,−,−), (−,−,+), (+,−,+), (+,−,−), (−,+,−), (−,+,+), (+,+,+), (+,+,−).
std::array<QVector3D, 8> GetCoordBox(double px, double py, double pz, double dx, double dy, double dz);

// Faces of a terminal in its own frame: 1 −X, 2 +Z, 3 −Z, 4 +X, 5 −Y, 6 +Y; 0 the rim of a disc.
struct GrilleFaceCorners
{
    int Face;
    std::array<QVector3D, 4> P;
};
// The six faces of a box of size (dx, dy, dz) centred on 0, in slot order 1..6 (faces 1, 4, 2, 3, 5, 6).
std::array<GrilleFaceCorners, 6> GrilleBoxFaces(double dx, double dy, double dz);

// One face: vertices p1..p4, triangles (0, 2, 1) and (0, 3, 2); texture coordinates (0, 1), (0, 0),
// (1, 0), (1, 1) when textured, else none (all zero).
SceneMeshData GrilleFace(const std::array<QVector3D, 4>& p, bool textured);
// A disc of nbFace sectors at height pz; face 2 shows upwards (+Z), other faces downwards.
SceneMeshData GrilleDisque(double rayon, double pz, int nbFace, int face);
// The rim between two rings of nbFace points.
SceneMeshData GrilleCylindre(double rayon, double zbottom, double zTop, int nbFace);

// Whether a jet leaving in direction `dir` leaves through face `face` (the rim, 0, never does).
bool JetSortParFace(const QVector3D& dir, int face);

// Rotation angles (degrees, X then Y then Z as SceneNode applies them) of a terminal's grille. The
// terminal is turned clockwise seen from its normal by rotationDeg.Z; a disc is laid so that its
// axis runs along the normal.
QVector3D GrilleRotation(const QVector3D& rotationDeg, const QVector3D& normale, bool disc);

// Room box limits.
struct RoomBox
{
    double Left, Right, Front, Back, Bottom, Top;
};
RoomBox RoomOf(double dimX, double dimY, double dimZ);

// The floor: one textured quad at Bottom, visible from above.
SceneMeshData LocalSol(const RoomBox& r);
// The four walls and the ceiling (no floor), visible from inside the room.
SceneMeshData LocalMurs(const RoomBox& r);
// The twelve edges of a box drawn as square bars of section (dx, dy, dz): 64 vertices, 96 triangles.
SceneMeshData MeshBoxVide(const QVector3D& centre, double dimX, double dimY, double dimZ, double dx, double dy,
                          double dz);
// The twelve edges of a box as lines (24 indices).
SceneMeshData StrokeCube(const QVector3D& centre, double dimX, double dimY, double dimZ);
// A solid box with texture coordinates on each of its six faces, visible from outside.
SceneMeshData Cube(const QVector3D& centre, double dimX, double dimY, double dimZ);
// A sphere of `slices` × `stacks` quads centred on 0, visible from outside.
SceneMeshData Sphere(double radius, int slices = 12, int stacks = 8);
// A rectangle in the XZ plane of width w and height h centred on 0 facing −Y, textured (labels).
SceneMeshData Label(double w, double h);

// Positions of the axis labels "X", "Y", "Z" 0.1 m inside the walls, for a reference point R: along
// its own axis at the wall opposite R, along the others at R's walls (a coordinate ≥ 0: the + wall).
std::array<QVector3D, 3> RepereLabelPositions(const RoomBox& r, const QVector3D& origine);

// A jet's envelope as quads between consecutive section rings. rings[s] holds the N points of
// section s (0-based, closed from the last back to the first); u(s, i) gives the texture coordinate
// u of point i of ring s. Each quad has six vertices of its own (V0..V5, see the source);
// reversed: triangles (V0, V2, V1), (V3, V5, V4) instead of (V0, V1, V2), (V3, V4, V5).
struct Ring
{
    std::vector<QVector3D> Points;
    std::vector<double> U;  // texture coordinate u of each point
};
// Appends one shell to `out` (several shells may follow one another in one mesh).
void AppendJetShell(SceneMeshData& out, const std::vector<Ring>& rings, bool reversed);
// Vertices one shell of S rings of N points needs.
size_t JetShellVertexCount(size_t sections, size_t pointsPerRing);

// The small tetrahedron drawn at each halo particle: offsets (−s, −s, 0), (s, −s, 0), (0, s, 0),
// (0, 0, s) with s = 0.017 m, triangles (0, 1, 2), (0, 2, 3), (2, 1, 3), (0, 3, 1).
SceneMeshData HaloTetraedre(double s = 0.017);
// The same tetrahedra written out for every centre (the mesh the instanced drawing stands for).
SceneMeshData HaloMesh(const std::vector<QVector3D>& centres, double s = 0.017);

} // namespace SceneMeshes
