// Reads back what a display list really emits: its triangles through GL feedback mode, in the
// list's own coordinates, with each vertex's normal, and where the list leaves the pen.
#pragma once

#include <GL/gl.h>

#include <array>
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

// Calls `list` once in feedback mode with identity modelview and records every triangle
// (polygons are split into fans). Geometry must lie within ±4 units on every axis. Needs a
// current context; GL state is restored afterwards.
ListCapture CaptureList(GLuint list);

}  // namespace glintara::test
