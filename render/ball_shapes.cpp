// The cube and tetrahedron ball shapes and the multicolour walk of the foam mode: face tables,
// the three random turns per ball, and the clamped colour steps.
#include "render/ball_shapes.h"

#include "scene/random.h"

#include <GL/gl.h>

namespace glintara {
namespace {

// The single-precision constants of the tetrahedron: √3 and √2 to five decimals.
constexpr float kSqrt3 = 1.73205f;
constexpr float kSqrt2 = 1.41421f;

// Dividing as floats keeps the fraction that an integer division would drop: a draw of 25 gives 45
// degrees, not 0.
float RandomHalfTurn() { return static_cast<float>(Random(101)) / 100.0f * 180.0f; }

// Must run between glBegin and glEnd. The normal goes first because GL gives each vertex the
// normal current at that moment.
template <int Corners>
void EmitFace(const ShapeFace<Corners>& face) {
  glNormal3f(face.normal.x, face.normal.y, face.normal.z);
  for (const TVec3& v : face.corners) glVertex3f(v.x, v.y, v.z);
}

}  // namespace

std::array<ShapeFace<4>, 6> CubeFaces(float size) {
  // Faces lie at 2/3 · size from the centre and corners at about 1.155 · size, so the corners
  // reach beyond the ball's radius.
  const float s = size / 1.5f;
  return {{
      {{0, 0, 1}, {{{s, s, s}, {-s, s, s}, {-s, -s, s}, {s, -s, s}}}},
      {{-1, 0, 0}, {{{-s, s, s}, {-s, s, -s}, {-s, -s, -s}, {-s, -s, s}}}},
      {{1, 0, 0}, {{{s, s, -s}, {s, s, s}, {s, -s, s}, {s, -s, -s}}}},
      {{0, 1, 0}, {{{s, s, s}, {s, s, -s}, {-s, s, -s}, {-s, s, s}}}},
      {{0, -1, 0}, {{{s, -s, -s}, {s, -s, s}, {-s, -s, s}, {-s, -s, -s}}}},
      {{0, 0, -1}, {{{-s, s, -s}, {s, s, -s}, {s, -s, -s}, {-s, -s, -s}}}},
  }};
}

std::array<ShapeFace<3>, 4> TetraFaces(float size) {
  const float f = 2.0f * size;
  const float h = f * kSqrt3 / 2.0f;
  // For size 1, f is 2, h about 1.732 and m about 1.633, putting the base at z ≈ −0.544 and the
  // apex at 1.089.
  const float m = f * kSqrt2 / kSqrt3;
  const TVec3 t1{-f / 2, -h / 3, -m / 3};
  const TVec3 t2{0, 2 * h / 3, -m / 3};
  const TVec3 t3{f / 2, -h / 3, -m / 3};
  const TVec3 t4{0, 0, 2 * m / 3};
  return {{
      {{0, 0, -1}, {{t1, t2, t3}}},
      {{0, -0.9426f, 0.33333f}, {{t1, t3, t4}}},
      {{0.8163f, 0.4713f, 0.33333f}, {{t2, t4, t3}}},
      {{-0.8163f, 0.4713f, 0.33333f}, {{t1, t4, t2}}},
  }};
}

// GL multiplies each turn on the right, so a vertex is turned about z first and x last.
void RandomBallTurn() {
  glRotatef(RandomHalfTurn(), 1, 0, 0);
  glRotatef(RandomHalfTurn(), 0, 1, 0);
  glRotatef(RandomHalfTurn(), 0, 0, 1);
}

void DrawCubeBall(const TVec3& position, float size) {
  const auto faces = CubeFaces(size);
  glPushMatrix();
  // Moving before turning spins the shape about its own centre; the other order would swing it
  // around the origin.
  glTranslatef(position.x, position.y, position.z);
  RandomBallTurn();
  glBegin(GL_QUADS);
  for (const auto& face : faces) EmitFace(face);
  glEnd();
  glPopMatrix();
}

void DrawTetraBall(const TVec3& position, float size) {
  const auto faces = TetraFaces(size);
  glPushMatrix();
  glTranslatef(position.x, position.y, position.z);
  RandomBallTurn();
  for (const auto& face : faces) {
    // GL_POLYGON joins all vertices of one glBegin into a single polygon, so each triangle needs
    // its own pair.
    glBegin(GL_POLYGON);
    EmitFace(face);
    glEnd();
  }
  glPopMatrix();
}

float WalkChannel(float value, int r) {
  const double step = r / 2000.0 - 0.025;
  float walked = static_cast<float>(value + step);
  if (walked > 1.0f) walked = 1.0f;
  // The negated test also catches NaN, for which every ordered comparison is false.
  if (!(walked >= 0.0f)) walked = 0.0f;
  return walked;
}

void WalkBallColor(TRGBA& color) {
  color.r = WalkChannel(color.r, Random(101));
  color.g = WalkChannel(color.g, Random(101));
  color.b = WalkChannel(color.b, Random(101));
  SendMaterial(GL_AMBIENT, color);
}

}  // namespace glintara
