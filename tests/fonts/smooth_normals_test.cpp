// The smooth wall normals of the outline glyphs, read back through feedback mode, against the
// normal of the face's true outline at each wall vertex: along curves they follow the curve,
// at corners they take the normal of one of the two sides that meet there.
#include "fonts/outline_extruder.h"

#include "support/feedback_mesh.h"
#include "support/gl_fixture.h"
#include "support/true_outline.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace glintara::test {
namespace {

constexpr double kDegree = M_PI / 180;
constexpr double kTolerance = 3 * kDegree;  // largest angle between a normal and the true one
// Corners up to this turn may be rounded off: their normal may lie anywhere between the two
// sides' normals. Sharper ones are creases, with the normal of one side.
constexpr double kSoftCorner = 30 * kDegree;
// A wall vertex whose true normal lies farther than this from its facet's own normal takes the
// facet's; nearer, the true one. Within kTolerance of the limit either is right.
constexpr double kCreaseAngle = 21.5 * kDegree;

struct Direction {
  double x, y;
};

Direction Unit(double x, double y) {
  const double length = std::hypot(x, y);
  return {x / length, y / length};
}

// The angle between two unit directions, either way round (the facing of the walls is the
// extruder test's concern; here only the direction along the outline counts).
double AngleBetweenLines(Direction a, Direction b) {
  return std::acos(std::min(1.0, std::abs(a.x * b.x + a.y * b.y)));
}

// The normal of the true outline nearest to (x, y), as the normals of the sampled outline
// before and after that sample: a few degrees apart along a curve, the sides' at a corner.
struct TrueNormal {
  Direction before, after;
  double distance;          // em from (x, y) to the outline sample it was taken at

  // How far a normal is from what the outline allows there, in radians.
  double Miss(Direction n) const {
    const double toBefore = AngleBetweenLines(n, before), toAfter = AngleBetweenLines(n, after);
    const double turn = AngleBetweenLines(before, after);
    if (turn <= kSoftCorner && toBefore + toAfter <= turn + 1e-9) return 0;  // in between
    return std::min(toBefore, toAfter);
  }
};

TrueNormal NearestNormal(const TrueGlyph& glyph, double x, double y) {
  TrueNormal best{{0, 0}, {0, 0}, std::numeric_limits<double>::max()};
  for (const std::vector<Point2>& contour : glyph.contours) {
    // Closed polylines: the last point may repeat the first.
    std::size_t n = contour.size();
    if (n > 1 && contour.front() == contour.back()) --n;
    // The nearest point of each segment here → next: its start takes the normals of the
    // samples meeting there, a point inside it (a crossing of contours, where their union
    // turns) the segment's own.
    for (std::size_t j = 0; j < n; ++j) {
      const Point2& prev = contour[(j + n - 1) % n];
      const Point2& here = contour[j];
      const Point2& next = contour[(j + 1) % n];
      const double ex = next[0] - here[0], ey = next[1] - here[1];
      const double length2 = ex * ex + ey * ey;
      const double u = length2 > 0 ? ((x - here[0]) * ex + (y - here[1]) * ey) / length2 : 0;
      // Within a hair of either end counts as that end: the next segment's start, or this one's.
      const double hair = 1e-6 / std::sqrt(std::max(length2, 1e-24));
      if (u >= 1 - hair) continue;
      const bool atStart = u <= hair;
      const double along = atStart ? 0.0 : u;
      const double d = std::hypot(here[0] + along * ex - x, here[1] + along * ey - y);
      if (d >= best.distance) continue;
      const Direction in = Unit(here[0] - prev[0], here[1] - prev[1]);
      const Direction out = Unit(ex, ey);
      if (atStart) best = {{-in.y, in.x}, {-out.y, out.x}, d};
      else best = {{-out.y, out.x}, {-out.y, out.x}, d};
    }
  }
  return best;
}

// The normal of a wall triangle's facet in the xy plane (walls stand upright): perpendicular to
// the edge between two of its corners that differ in x or y.
Direction FacetNormal(const MeshTriangle& t) {
  for (int i = 0; i < 3; ++i) {
    const MeshVertex& a = t[i];
    const MeshVertex& b = t[(i + 1) % 3];
    const double dx = b.x - a.x, dy = b.y - a.y;
    if (std::hypot(dx, dy) > 1e-7) return Unit(-dy, dx);
  }
  return {0, 0};
}

class SmoothNormalsTest : public GLTest {};

TEST_F(SmoothNormalsTest, WallNormalsAreTheTrueOutlinesNormals) {
  const char* faces[] = {"DejaVu Sans", "Comic Sans MS"};  // quadratic and cubic curves
  const GLuint listBase = glGenLists(256);
  ASSERT_NE(0u, listBase);
  for (const char* faceName : faces) {
    std::string error;
    ASSERT_TRUE(CompileOutlineLists(faceName, listBase, {0.05f, 0.07f, WallNormals::smooth}, &error)) << error;
    const FaceFile face = ResolveFace(faceName);
    for (int code = 0x21; code <= 0x7E; ++code) {
      SCOPED_TRACE(std::string(faceName) + " '" + char(code) + "'");
      const TrueGlyph truth = LoadTrueGlyph(face.path, face.index, char32_t(code));
      ASSERT_TRUE(truth.loaded);
      const ListCapture capture = CaptureList(listBase + code);
      int walls = 0, off = 0;
      double worst = 0;
      for (const MeshTriangle& t : capture.triangles) {
        if (HasRepeatedCorner(t)) continue;
        const Direction facet = FacetNormal(t);
        for (const MeshVertex& v : t) {
          if (v.nz != 0 || (v.nx == 0 && v.ny == 0)) continue;  // a cap's vertex
          ++walls;
          const TrueNormal expected = NearestNormal(truth, v.x, v.y);
          ASSERT_LT(expected.distance, 1e-3) << "a wall vertex off the outline at " << v.x << ", " << v.y;
          const Direction emitted = Unit(v.nx, v.ny);
          // Where the true normal is beyond the crease angle of the facet, the facet's own.
          const double trueFromFacet = expected.Miss(facet);
          const double toTrue = expected.Miss(emitted), toFacet = AngleBetweenLines(emitted, facet);
          double angle = toTrue;
          if (trueFromFacet > kCreaseAngle + kTolerance) angle = toFacet;
          else if (trueFromFacet > kCreaseAngle - kTolerance) angle = std::min(toTrue, toFacet);
          worst = std::max(worst, angle);
          off += angle > kTolerance;
        }
      }
      EXPECT_GT(walls, 0);
      EXPECT_EQ(0, off) << "of " << walls << " wall vertices; worst " << worst / kDegree << " degrees";
    }
  }
  glDeleteLists(listBase, 256);
}

}  // namespace
}  // namespace glintara::test
