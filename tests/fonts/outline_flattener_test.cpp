// The flattener on hard curves, checked against the exact curve: cusps, loops, inflections,
// very flat and very tight curves, cubic and quadratic; every chord within the bound both ways.
#include "fonts/outline_flattener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace glintara::test {
namespace {

using outline::FlatOutline;
using outline::OutlineFlattener;
using outline::Vec2;

// One curve from the first control point to the last, closed by a line back to the first.
struct Curve {
  const char* what;
  std::vector<std::array<long, 2>> controls;  // font units: 3 for a quadratic, 4 for a cubic
};

Vec2 At(const Curve& c, double t) {
  const double s = 1 - t;
  auto p = [&](int i) { return Vec2{double(c.controls[i][0]), double(c.controls[i][1])}; };
  if (c.controls.size() == 3) return (s * s) * p(0) + (2 * s * t) * p(1) + (t * t) * p(2);
  return (s * s * s) * p(0) + (3 * s * s * t) * p(1) + (3 * s * t * t) * p(2) + (t * t * t) * p(3);
}

double SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 d = b - a;
  const double length2 = Dot(d, d);
  const double t = length2 > 0 ? std::clamp(Dot(p - a, d) / length2, 0.0, 1.0) : 0.0;
  return Length(p - (a + t * d));
}

// Points densely along the exact contour: the curve, then the closing line.
std::vector<Vec2> ExactContour(const Curve& c, int samples) {
  std::vector<Vec2> points;
  for (int i = 0; i <= samples; ++i) points.push_back(At(c, double(i) / samples));
  const Vec2 end = points.back(), start = points.front();
  for (int i = 1; i < samples / 10; ++i) points.push_back(end + (double(i) / (samples / 10)) * (start - end));
  return points;
}

// The largest distance of a point of `from` (a closed polyline, sampled along each edge) to
// the closed polyline `to`.
double Farthest(const std::vector<Vec2>& from, int perEdge, const std::vector<Vec2>& to) {
  double farthest = 0;
  for (std::size_t i = 0; i < from.size(); ++i) {
    const Vec2 a = from[i], b = from[(i + 1) % from.size()];
    for (int k = 0; k < perEdge; ++k) {
      const Vec2 p = a + (double(k) / perEdge) * (b - a);
      double nearest = std::numeric_limits<double>::infinity();
      for (std::size_t j = 0; j < to.size(); ++j) nearest = std::min(nearest, SegmentDistance(p, to[j], to[(j + 1) % to.size()]));
      farthest = std::max(farthest, nearest);
    }
  }
  return farthest;
}

TEST(OutlineFlattenerTest, EveryChordOfAHardCurveStaysWithinTheBound) {
  const Curve curves[] = {
      {"cubic cusp", {{0, 0}, {1000, 1000}, {0, 1000}, {1000, 0}}},
      {"cubic loop", {{0, 0}, {1500, 1000}, {-500, 1000}, {1000, 0}}},
      {"cubic inflection", {{0, 0}, {500, 1000}, {500, -1000}, {1000, 0}}},
      {"very flat cubic", {{0, 0}, {333, 1}, {666, -1}, {1000, 0}}},
      {"very tight cubic", {{0, 0}, {4000, 0}, {4000, 3}, {0, 3}}},
      {"quadratic", {{0, 0}, {500, 1000}, {1000, 0}}},
      {"very flat quadratic", {{0, 0}, {500, 1}, {1000, 0}}},
      {"very tight quadratic", {{0, 0}, {5000, 1}, {0, 2}}},
  };
  for (const Curve& curve : curves) {
    for (const double tolerance : {5.0, 0.25}) {
      SCOPED_TRACE(std::string(curve.what) + " within " + std::to_string(tolerance));
      std::vector<FT_Vector> points;
      std::vector<char> tags;
      for (std::size_t i = 0; i < curve.controls.size(); ++i) {
        points.push_back({curve.controls[i][0], curve.controls[i][1]});
        const bool on = i == 0 || i + 1 == curve.controls.size();
        tags.push_back(on ? FT_CURVE_TAG_ON : curve.controls.size() == 3 ? FT_CURVE_TAG_CONIC : FT_CURVE_TAG_CUBIC);
      }
      short last = static_cast<short>(points.size() - 1);
      FT_Outline ft{};
      ft.n_contours = 1;
      ft.n_points = static_cast<short>(points.size());
      ft.points = points.data();
      ft.tags = tags.data();
      ft.contours = &last;
      OutlineFlattener flattener(tolerance, 0);
      FlatOutline flat;
      ASSERT_TRUE(flattener.Run(ft, flat));
      // A curve flatter than the bound becomes its one chord, which encloses nothing: the
      // contour is left out, and that chord is measured as a polygon of two points.
      std::vector<Vec2> polygon;
      for (const auto& p : flat.points) polygon.push_back(p.p);
      if (flat.ContourCount() == 0) polygon = {At(curve, 0), At(curve, 1)};
      ASSERT_LE(flat.ContourCount(), 1u);
      const std::vector<Vec2> exact = ExactContour(curve, 20000);
      // The exact samples lie at most about a thousandth of the tolerance apart on these curves.
      const double slack = tolerance * 0.01;
      EXPECT_LE(Farthest(polygon, 64, exact), tolerance + slack) << "a chord strays from the curve";
      EXPECT_LE(Farthest(exact, 1, polygon), tolerance + slack) << "the curve strays from its chords";
    }
  }
}

}  // namespace
}  // namespace glintara::test
