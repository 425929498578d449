// The foam mode's cube and tetrahedron balls and its colour walk, on a real GL context: shape
// geometry, what reaches the GL (read back through feedback mode), and the random draws used.
#include "render/ball_shapes.h"

#include "scene/random.h"
#include "support/gl_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace glintara {
namespace {

using test::GLTest;

// Compares the shapes' computed faces with geometric rules first, and then with what the GL
// receives. The vector helpers serve both: the closed-shape check needs no GL, while the drawing
// tests capture polygons through Feedback and compare them with faces rotated by Turn. Those tests
// seed the generator, read the draws they expect, and seed it again before drawing, so expected
// and drawn angles agree. The colour walk is checked as plain arithmetic and then by the material
// state it leaves.
float Dot(const TVec3& a, const TVec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
TVec3 Cross(const TVec3& a, const TVec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Length(const TVec3& a) { return std::sqrt(Dot(a, a)); }
TVec3 Sub(const TVec3& a, const TVec3& b) { return VecSub(a, b); }

// Checks one shape's faces: every edge has the expected length, every normal is a unit vector
// perpendicular to its face pointing away from the shape's centre, and the corners run
// counter-clockwise seen from outside.
template <int Corners, std::size_t Faces>
void ExpectClosedShape(float edge, const std::array<ShapeFace<Corners>, Faces>& faces) {
  // The centre is the mean over all face corners. A vertex of either shape belongs to three faces,
  // so each is counted equally often and the mean is still the true centre.
  TVec3 centre{0, 0, 0};
  for (const auto& face : faces)
    for (const auto& c : face.corners) {
      centre.x += c.x / (Faces * Corners);
      centre.y += c.y / (Faces * Corners);
      centre.z += c.z / (Faces * Corners);
    }
  for (std::size_t f = 0; f < Faces; ++f) {
    SCOPED_TRACE("face " + std::to_string(f + 1));
    const auto& face = faces[f];
    EXPECT_NEAR(1.0f, Length(face.normal), 1e-3f);
    for (int i = 0; i < Corners; ++i) {
      // The modulo makes the last side run back to corner 0, so the closing edge is measured too.
      const TVec3 side = Sub(face.corners[(i + 1) % Corners], face.corners[i]);
      EXPECT_NEAR(edge, Length(side), 1e-4f);
      // Dividing by the edge turns the product into a cosine, so one tolerance suits small and
      // large shapes.
      EXPECT_NEAR(0.0f, Dot(side, face.normal) / edge, 1e-3f);
    }
    // One corner is enough here: all points of a face's plane have the same product with its
    // normal.
    EXPECT_GT(Dot(Sub(face.corners[0], centre), face.normal), 0.0f);
    // The cross product of the two sides leaving corner 0 points towards a viewer who sees the
    // corners run counter-clockwise, so it must agree with the outward normal.
    const TVec3 turn = Cross(Sub(face.corners[1], face.corners[0]), Sub(face.corners[2], face.corners[0]));
    EXPECT_GT(Dot(turn, face.normal), 0.0f);
  }
}

TEST(BallShapeGeometryTest, CubeAndTetrahedronAreClosedShapesOfTheBallsSize) {
  struct Case {
    float edge;
    float size;
  };
  // A cube's edge is 4/3 of the ball's size, so size 0.15 gives 0.2.
  for (const Case& c : {Case{0.2f, 0.15f}, Case{4.0f / 3.0f, 1.0f}}) {
    SCOPED_TRACE("cube of size " + std::to_string(c.size));
    ExpectClosedShape(c.edge, CubeFaces(c.size));
  }
  // A tetrahedron's edge is twice the ball's size, so size 0.15 gives 0.3.
  for (const Case& c : {Case{0.3f, 0.15f}, Case{2.0f, 1.0f}}) {
    SCOPED_TRACE("tetrahedron of size " + std::to_string(c.size));
    const auto faces = TetraFaces(c.size);
    ExpectClosedShape(c.edge, faces);
    // The apex and the base corners' distances: all six edges of a regular tetrahedron.
    EXPECT_NEAR(c.edge, Length(Sub(faces[0].corners[0], faces[0].corners[2])), 1e-4f);
    EXPECT_NEAR(c.edge, Length(Sub(faces[1].corners[2], faces[0].corners[1])), 1e-4f);
  }
}

// A polygon as the GL hands it back in 3D-colour feedback mode, converted back to object
// coordinates of an identity projection on the fixture's square viewport.
struct FedPolygon {
  std::vector<TVec3> corners;
  std::vector<float> lit;  // red of the lit colour at each corner
};

using BallDrawer = void (*)(const TVec3&, float);

// Draws one ball in feedback mode, where the GL writes transformed and lit vertices to a buffer
// instead of rasterising them, then parses that buffer into polygons.
std::vector<FedPolygon> Feedback(BallDrawer draw, const TVec3& at, float size) {
  // A triangle takes 2 + 3 × 7 = 23 floats, so a cube's 12 triangles need 276 and fit easily.
  std::vector<GLfloat> buffer(4096);
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw(at, size);
  // Leaving feedback mode returns the number of floats written. It is negative if the buffer
  // overflowed, in which case the loop below yields no polygons.
  const int used = glRenderMode(GL_RENDER);
  std::vector<FedPolygon> polygons;
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  const float half = viewport[2] / 2.0f;
  for (int i = 0; i < used;) {
    EXPECT_EQ(GL_POLYGON_TOKEN, static_cast<int>(buffer[i]));
    const int n = static_cast<int>(buffer[i + 1]);
    i += 2;
    FedPolygon p;
    // Each vertex is seven floats: window x, y and z, then red, green, blue and alpha.
    for (int k = 0; k < n; ++k, i += 7) {
      // Undoes the viewport mapping: window x at half the width becomes 0, and depth 0 to 1
      // becomes −1 to 1. The width serves for y as well, which is why the viewport must be square.
      p.corners.push_back({buffer[i] / half - 1, buffer[i + 1] / half - 1, buffer[i + 2] * 2 - 1});
      p.lit.push_back(buffer[i + 3]);
    }
    polygons.push_back(p);
  }
  return polygons;
}

// Rotation about x, then y, then z (as three glRotatef calls in that order) applied to v.
TVec3 Turn(const TVec3& v, const float degrees[3]) {
  float r[3] = {v.x, v.y, v.z};
  // Each glRotatef multiplies on the right, so the rotation issued last reaches the vertex first;
  // hence the loop runs from z back to x.
  for (int axis = 2; axis >= 0; --axis) {
    const double a = degrees[axis] * M_PI / 180.0;
    // The two coordinates that change follow the axis cyclically, which keeps the rotation
    // right-handed: z turns x and y, y turns z and x.
    const int i = (axis + 1) % 3, j = (axis + 2) % 3;
    // Both results are computed before either is stored, because each needs the old pair.
    const float ri = static_cast<float>(std::cos(a) * r[i] - std::sin(a) * r[j]);
    const float rj = static_cast<float>(std::sin(a) * r[i] + std::cos(a) * r[j]);
    r[i] = ri;
    r[j] = rj;
  }
  return {r[0], r[1], r[2]};
}

class BallShapeTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    // One white directional light along +z and nothing else, so a corner's lit red is the
    // eye-space normal's z (clamped at 0).
    const GLfloat black[] = {0, 0, 0, 1}, white[] = {1, 1, 1, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
    glLightfv(GL_LIGHT0, GL_SPECULAR, black);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, black);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    glEnable(GL_LIGHTING);
    // Light 0 keeps its GL defaults for the rest: white diffuse light from direction (0, 0, 1, 0).
    glEnable(GL_LIGHT0);
  }
};

TEST_F(BallShapeTest, ShapesAreTurnedByThreeDrawsAndLeaveTheMatrixAlone) {
  struct Case {
    const char* name;
    int faces;
    int corners;
    BallDrawer draw;
    std::vector<std::vector<TVec3>> (*expected)(float);
  };
  auto cube = [](float size) {
    std::vector<std::vector<TVec3>> out;
    for (const auto& f : CubeFaces(size)) out.push_back({f.corners.begin(), f.corners.end()});
    return out;
  };
  auto tetra = [](float size) {
    std::vector<std::vector<TVec3>> out;
    for (const auto& f : TetraFaces(size)) out.push_back({f.corners.begin(), f.corners.end()});
    return out;
  };
  const Case cases[] = {{"cube", 6, 4, DrawCubeBall, cube}, {"tetrahedron", 4, 3, DrawTetraBall, tetra}};
  const TVec3 at{0.1f, -0.2f, 0.3f};
  const float size = 0.15f;
  for (const Case& c : cases) {
    for (std::uint32_t seed : {7u, 2024u}) {
      SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
      RandSeed(seed);
      float degrees[3];
      // A draw of 0 to 100 maps to 0 to 180 degrees, so 50 gives 90.
      for (float& d : degrees) d = Random(101) / 100.0f * 180.0f;
      // The fourth number is kept to show afterwards that drawing used three and no more.
      const int next = Random(101);

      RandSeed(seed);
      const auto polygons = Feedback(c.draw, at, size);
      EXPECT_EQ(next, Random(101)) << "a ball takes exactly three draws";
      GLfloat modelview[16];
      glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
      // In a 4 × 4 matrix stored as 16 floats, the diagonal sits at indices 0, 5, 10 and 15, so
      // this expects the identity.
      for (int k = 0; k < 16; ++k) EXPECT_EQ(k % 5 == 0 ? 1.0f : 0.0f, modelview[k]);

      // The GL hands faces back as triangles: each face gives corners − 2 of them, in order,
      // and together they use exactly the face's corners.
      const int perFace = c.corners - 2;
      ASSERT_EQ(static_cast<std::size_t>(c.faces * perFace), polygons.size());
      const auto faces = c.expected(size);
      for (int f = 0; f < c.faces; ++f) {
        std::vector<bool> used(c.corners, false);
        for (int t = 0; t < perFace; ++t) {
          for (const TVec3& got : polygons[f * perFace + t].corners) {
            int match = -1;
            for (int k = 0; k < c.corners; ++k) {
              // The corner is turned first and then moved to the ball's place. The tolerance is
              // far below the edges of 0.2 and 0.3, so at most one corner can match.
              if (Length(Sub(VecAdd(Turn(faces[f][k], degrees), at), got)) < 3e-4f) match = k;
            }
            // Stops the test before −1 could be used as an index into `used`.
            ASSERT_NE(-1, match) << "face " << f + 1 << " has a corner off the turned shape";
            used[match] = true;
          }
        }
        for (int k = 0; k < c.corners; ++k) EXPECT_TRUE(used[k]) << "face " << f + 1 << " corner " << k + 1;
      }
    }
  }
}

TEST_F(BallShapeTest, FaceNormalsTurnWithTheShape) {
  struct Case {
    const char* name;
    BallDrawer draw;
    std::vector<TVec3> normals;
  };
  std::vector<TVec3> cubeNormals, tetraNormals;
  for (const auto& f : CubeFaces(1)) cubeNormals.push_back(f.normal);
  for (const auto& f : TetraFaces(1)) tetraNormals.push_back(f.normal);
  const Case cases[] = {{"cube", DrawCubeBall, cubeNormals}, {"tetrahedron", DrawTetraBall, tetraNormals}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RandSeed(99);
    float degrees[3];
    for (float& d : degrees) d = Random(101) / 100.0f * 180.0f;
    RandSeed(99);
    const auto polygons = Feedback(c.draw, {0, 0, 0}, 0.2f);
    ASSERT_EQ(0u, polygons.size() % c.normals.size());
    // Gives the triangles per face: 12 / 6 = 2 for the cube and 4 / 4 = 1 for the tetrahedron.
    // Triangle 5 of the cube thus belongs to index 2, the third face.
    const std::size_t perFace = polygons.size() / c.normals.size();
    for (std::size_t t = 0; t < polygons.size(); ++t)
      for (float lit : polygons[t].lit)
        EXPECT_NEAR(std::max(0.0f, Turn(c.normals[t / perFace], degrees).z), lit, 2e-3f) << "face " << t / perFace + 1;
  }
}

TEST(WalkChannelTest, StepsAreClampedToTheUnitRange) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float expected;
    float value;
    int r;
  };
  // The step is (r − 50) / 2000, so r = 0 takes 0.5 to 0.475 and r = 51 takes it to 0.5005.
  // Out-of-range values end at the nearer bound, and NaN becomes 0.
  const Case cases[] = {
      {1.0f, 1.0f, 100},     {0.0f, 0.0f, 0},       {0.3f, 0.3f, 50},  {0.0f, 0.0f, 50},
      {0.475f, 0.5f, 0},     {0.525f, 0.5f, 100},   {0.5005f, 0.5f, 51}, {1.0f, 0.99f, 100},
      {0.0f, 0.01f, 0},      {0.0f, nan, 50},       {1.0f, inf, 50},   {0.0f, -inf, 50},
      {1.0f, 2.0f, 0},       {0.0f, -1.0f, 100},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(c.expected, WalkChannel(c.value, c.r)) << c.value << " r " << c.r;
  // EXPECT_FLOAT_EQ tolerates a few units in the last place, so exact equality needs its own
  // check.
  EXPECT_EQ(0.3f, WalkChannel(0.3f, 50)) << "r = 50 is exactly no step";
}

TEST_F(GLTest, WalkBallColorSetsOnlyTheFrontAmbientFromThreeDraws) {
  const GLfloat diffuse[] = {0.1f, 0.2f, 0.3f, 1}, specular[] = {0.4f, 0.5f, 0.6f, 1}, back[] = {0.7f, 0.7f, 0.7f, 1};
  glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
  // The back ambient gets its own value so that a walk setting both faces would show.
  glMaterialfv(GL_BACK, GL_AMBIENT, back);
  for (std::uint32_t seed : {1u, 5u, 77u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TRGBA color{0.2f, 0.5f, 0.9f, 0.25f};
    RandSeed(seed);
    // Declarators are evaluated from left to right, so the draws go to red, green and blue in that
    // order.
    const int r = Random(101), g = Random(101), b = Random(101), next = Random(101);
    const TRGBA want{WalkChannel(0.2f, r), WalkChannel(0.5f, g), WalkChannel(0.9f, b), 0.25f};
    RandSeed(seed);
    WalkBallColor(color);
    EXPECT_EQ(next, Random(101));
    EXPECT_EQ(want, color);
    GLfloat got[4];
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, got);
    EXPECT_EQ(want, (TRGBA{got[0], got[1], got[2], got[3]}));
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, got);
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(diffuse[k], got[k]);
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, got);
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(specular[k], got[k]);
    glGetMaterialfv(GL_BACK, GL_AMBIENT, got);
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(back[k], got[k]);
  }
}

}  // namespace
}  // namespace glintara
