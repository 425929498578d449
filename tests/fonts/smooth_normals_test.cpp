// The smooth wall normals of the outline glyphs, read back through feedback mode, against the
// true outline's normal at each wall vertex, or the wall facet's own at creases of the walls.
#include "fonts/outline_extruder.h"

#include "support/feedback_mesh.h"
#include "support/gl_fixture.h"
#include "support/true_outline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace glintara::test {
namespace {

constexpr double kDegree = M_PI / 180;
constexpr double kTolerance = 3 * kDegree;  // largest angle between a normal and the true one
// A wall vertex whose true normal lies farther than this from its facet's own normal takes the
// facet's; nearer, the true one. Within kTolerance of the limit either is right.
constexpr double kCreaseAngle = 21.5 * kDegree;
// Corners of the outline that turn less than the crease angle are rounded off: their normal
// may lie anywhere between the two sides' normals. Sharper ones take the normal of one side.
constexpr double kSoftCorner = kCreaseAngle + kTolerance;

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

// How far the extruder may move an outline point: onto its grid, and a little more where it
// drops a point crowding its neighbours or parts touching boundaries.
constexpr double kMoved = 1e-4;  // em

// The normals of the true outline near (x, y): a corner of the sampled outline within kMoved
// gives the normals of the samples before and after it (a few degrees apart along a curve, the
// sides' at a corner), and of corners closer together, such as contours crossing, every one
// counts; a point farther from every corner, the normal of the segment it lies on.
// Where two stretches of the outline pass within kOnOutline (contours crossing), the walls
// follow their union, which turns there: a crease, and the facet's own normal is right too.
struct TrueNormal {
  struct Pair {
    Direction before, after;
  };
  std::vector<Pair> pairs;
  double distance = std::numeric_limits<double>::max();  // em from (x, y) to the outline
  bool crossing = false;

  // How far a normal is from what the outline allows there, in radians.
  double Miss(Direction n) const {
    double miss = M_PI;
    for (const Pair& p : pairs) {
      const double toBefore = AngleBetweenLines(n, p.before), toAfter = AngleBetweenLines(n, p.after);
      const double turn = AngleBetweenLines(p.before, p.after);
      if (turn <= kSoftCorner && toBefore + toAfter <= turn + 1e-9) return 0;  // in between
      miss = std::min({miss, toBefore, toAfter});
    }
    return miss;
  }
};

constexpr double kOnOutline = 1e-3;  // em a wall vertex may lie off the true outline

TrueNormal NearestNormal(const TrueGlyph& glyph, double x, double y) {
  TrueNormal near, onSegment;
  int stretches = 0;  // runs of consecutive segments within kOnOutline
  for (const std::vector<Point2>& contour : glyph.contours) {
    const std::size_t n = contour.size();  // closed: the last point joins the first
    std::vector<char> close(n);
    for (std::size_t j = 0; j < n; ++j) {
      const Point2& prev = contour[(j + n - 1) % n];
      const Point2& here = contour[j];
      const Point2& next = contour[(j + 1) % n];
      const Direction in = Unit(here[0] - prev[0], here[1] - prev[1]);
      const Direction out = Unit(next[0] - here[0], next[1] - here[1]);
      const double ex = next[0] - here[0], ey = next[1] - here[1];
      const double length2 = ex * ex + ey * ey;
      const double u = length2 > 0 ? std::clamp(((x - here[0]) * ex + (y - here[1]) * ey) / length2, 0.0, 1.0) : 0;
      const double d = std::hypot(here[0] + u * ex - x, here[1] + u * ey - y);
      close[j] = d <= kOnOutline;
      if (d < onSegment.distance) onSegment = {{{{-out.y, out.x}, {-out.y, out.x}}}, d};
      if (std::hypot(here[0] - x, here[1] - y) <= kMoved) near.pairs.push_back({{-in.y, in.x}, {-out.y, out.x}});
    }
    for (std::size_t j = 0; j < n; ++j) stretches += close[j] && !close[(j + n - 1) % n];
  }
  TrueNormal& found = near.pairs.empty() ? onSegment : near;
  found.distance = onSegment.distance;
  found.crossing = stretches > 1;
  return found;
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
    ASSERT_TRUE(CompileOutlineLists(faceName, listBase, {0.05f, 0.07f, WallNormals::smooth, {}}, &error)) << error;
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
          ASSERT_LT(expected.distance, kOnOutline) << "a wall vertex off the outline at " << v.x << ", " << v.y;
          const Direction emitted = Unit(v.nx, v.ny);
          // Where the true normal is beyond the crease angle of the facet, the facet's own.
          const double trueFromFacet = expected.Miss(facet);
          const double toTrue = expected.Miss(emitted), toFacet = AngleBetweenLines(emitted, facet);
          double angle = toTrue;
          if (trueFromFacet > kCreaseAngle + kTolerance) angle = toFacet;
          else if (trueFromFacet > kCreaseAngle - kTolerance) angle = std::min(toTrue, toFacet);
          if (expected.crossing) angle = std::min(angle, toFacet);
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
