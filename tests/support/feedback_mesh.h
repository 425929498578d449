// Reads back what a display list really emits: its triangles through GL feedback mode, in the
// list's own coordinates, with each vertex's normal, and where the list leaves the pen.
#pragma once

#include <GL/gl.h>

#include <array>
#include <functional>
#include <vector>

namespace glintara::test {

struct MeshVertex {
  float x, y, z;     // object coordinates of the list
  float nx, ny, nz;  // the normal the list gave the vertex, as emitted (not normalised)
};

// Counter-clockwise is front-facing, as the GL sees it with glFrontFace(GL_CCW).
using MeshTriangle = std::array<MeshVertex, 3>;

struct ListCapture {
  std::vector<MeshTriangle> triangles;
  std::array<float, 3> penMove{};  // translation the list leaves on the modelview matrix
};

// Runs `draw` once in feedback mode, starting from an identity modelview, and records every
// triangle (polygons are split into fans), then runs it once more to read where it leaves
// the modelview matrix. Geometry must lie within ±4 units on every axis. Needs a current
// context; GL state is restored afterwards.
ListCapture CaptureDrawing(const std::function<void()>& draw);

// True when two corners of the triangle are the same point: such a triangle (the joint a
// strip uses to turn over) covers nothing and has no edges of its own.
bool HasRepeatedCorner(const MeshTriangle& t);

// Triangles of the capture that cover something (without repeated corners).
size_t CountRealTriangles(const ListCapture& capture);

// CaptureDrawing of one call of `list`.
ListCapture CaptureList(GLuint list);

}  // namespace glintara::test
