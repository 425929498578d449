// Reads back what GL drawing really emits, through GL feedback mode: its points, lines and
// polygons in the drawing's own coordinates with each vertex's normal, and for a display list
// its triangles and where it leaves the pen.
#pragma once

#include <GL/gl.h>

#include <array>
#include <functional>
#include <vector>

namespace glintara::test {

struct MeshVertex {
  float x, y, z;     // object coordinates of the drawing
  float nx, ny, nz;  // the normal the drawing gave the vertex, as emitted (not normalised)
};

// One primitive as feedback reports it.
struct FeedbackPrimitive {
  GLenum token;  // GL_POINT_TOKEN, GL_LINE_TOKEN (also for a line that resets the stipple), GL_POLYGON_TOKEN
  std::vector<MeshVertex> vertices;
};

// Runs `draw` in feedback mode, starting from an identity modelview inside an orthographic
// box of ±box units (a whole number; 100 unless given) on every axis, and returns every point, line and polygon
// it produced, in order; penMove, when given, receives the translation `draw` leaves on the
// modelview matrix. Culling, lighting and depth testing are off; what lies outside the box is
// clipped. Needs a current context; GL state is restored afterwards.
std::vector<FeedbackPrimitive> CaptureFeedback(const std::function<void()>& draw, float box = 100,
                                               std::array<float, 3>* penMove = nullptr);

// Counter-clockwise is front-facing, as the GL sees it with glFrontFace(GL_CCW).
using MeshTriangle = std::array<MeshVertex, 3>;

struct ListCapture {
  std::vector<MeshTriangle> triangles;
  std::array<float, 3> penMove{};  // translation the drawing leaves on the modelview matrix
};

// CaptureFeedback of `draw` in a box of ±4 units, its polygons split into fans.
ListCapture CaptureDrawing(const std::function<void()>& draw);

// True when two corners of the triangle are the same point: such a triangle (the joint a
// strip uses to turn over) covers nothing and has no edges of its own.
bool HasRepeatedCorner(const MeshTriangle& t);

// Triangles of the capture that cover something (without repeated corners).
size_t CountRealTriangles(const ListCapture& capture);

// CaptureDrawing of one call of `list`.
ListCapture CaptureList(GLuint list);

}  // namespace glintara::test
