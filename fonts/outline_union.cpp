// The filled area of a glyph's flattened contours as simple boundaries: Clipper's union with
// strictly simple output on a fine integer grid, the input tangents carried over by position.
#include "fonts/outline_union.h"

#include <algorithm>
#include <cmath>

namespace glintara::outline {
namespace {

std::uint64_t Key(const ClipperLib::IntPoint& p) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.X)) << 32) |
         static_cast<std::uint32_t>(p.Y);
}

}  // namespace

void OutlineUnion::Run(const FlatOutline& contours, double emPerUnit, bool evenOdd, bool apart,
                       FlatOutline& boundaries) {
  boundaries.Clear();
  paths_.resize(contours.ContourCount());
  pathInput_.clear();
  pathStart_.clear();
  const double scale = emPerUnit * kGrid;
  for (std::size_t c = 0; c < contours.ContourCount(); ++c) {
    ClipperLib::Path& path = paths_[c];
    path.clear();
    pathStart_.push_back(pathInput_.size());
    for (std::size_t i = contours.Begin(c); i < contours.End(c); ++i) {
      const Vec2 p = contours.points[i].p;
      const ClipperLib::IntPoint q(std::llround(p.x * scale), std::llround(p.y * scale));
      if (!path.empty() && (path.back() == q || (i + 1 == contours.End(c) && path.front() == q))) continue;
      path.push_back(q);
      pathInput_.push_back(i);
    }
  }
  if (apart) {
    SortApartContours(contours, evenOdd, boundaries);
    return;
  }
  inputAt_.clear();
  for (std::size_t k = 0; k < pathInput_.size(); ++k) {
    const std::size_t c = std::upper_bound(pathStart_.begin(), pathStart_.end(), k) - pathStart_.begin() - 1;
    inputAt_.emplace(Key(paths_[c][k - pathStart_[c]]), pathInput_[k]);
  }
  clipper_.Clear();
  clipper_.StrictlySimple(true);
  clipper_.AddPaths(paths_, ClipperLib::ptSubject, true);
  const ClipperLib::PolyFillType fill = evenOdd ? ClipperLib::pftEvenOdd : ClipperLib::pftNonZero;
  solution_.clear();
  clipper_.Execute(ClipperLib::ctUnion, solution_, fill, fill);
  // Points the union rounded onto the grid can leave a boundary crossing itself within a grid
  // step; dropping the points within kCleanDistance of their neighbours removes those knots.
  ClipperLib::CleanPolygons(solution_, kCleanDistance);
  SeparateTouchingPoints();
  for (const ClipperLib::Path& path : solution_) {
    if (path.size() < 3) continue;
    boundaries.starts.push_back(boundaries.points.size());
    for (const ClipperLib::IntPoint& q : path) {
      OutlinePoint point{{q.X / kGrid, q.Y / kGrid}, {0, 0}, {0, 0}};
      if (const auto found = inputAt_.find(Key(q)); found != inputAt_.end()) {
        point.tangentIn = contours.points[found->second].tangentIn;
        point.tangentOut = contours.points[found->second].tangentOut;
      }
      boundaries.points.push_back(point);
    }
  }
}

// Boundaries may still meet in a point (the union keeps apart only what touches along an
// edge): each boundary's copy of such a point steps one grid point into its own fill, so no
// wall edge is shared by more than two triangles.
void OutlineUnion::SeparateTouchingPoints() {
  uses_.clear();
  for (const ClipperLib::Path& path : solution_) {
    for (const ClipperLib::IntPoint& q : path) ++uses_[Key(q)];
  }
  if (uses_.size() == [&] {
        std::size_t points = 0;
        for (const ClipperLib::Path& path : solution_) points += path.size();
        return points;
      }()) {
    return;
  }
  for (ClipperLib::Path& path : solution_) {
    const std::size_t n = path.size();
    moved_.assign(path.begin(), path.end());
    for (std::size_t i = 0; i < n; ++i) {
      if (uses_[Key(path[i])] < 2) continue;
      const ClipperLib::IntPoint &before = path[(i + n - 1) % n], &at = path[i], &after = path[(i + 1) % n];
      // The fill lies on the left of both edges; step along the sum of their left normals.
      const Vec2 in = Direction({double(at.X - before.X), double(at.Y - before.Y)}, {0, 0});
      const Vec2 out = Direction({double(after.X - at.X), double(after.Y - at.Y)}, {0, 0});
      const Vec2 step = Direction(Vec2{-in.y, in.x} + Vec2{-out.y, out.x}, Vec2{-out.y, out.x});
      moved_[i].X = at.X + static_cast<ClipperLib::cInt>(std::lround(step.x));
      moved_[i].Y = at.Y + static_cast<ClipperLib::cInt>(std::lround(step.y));
    }
    path.assign(moved_.begin(), moved_.end());
  }
}

// Contours that neither cross nor touch bound the filled area where the fill differs on their
// two sides: the winding number just outside a contour is that of the others around it, just
// inside one more or one less by its turn. The rest enclose nothing of their own and go.
void OutlineUnion::SortApartContours(const FlatOutline& contours, bool evenOdd, FlatOutline& boundaries) {
  auto filled = [evenOdd](int winding) { return evenOdd ? (winding & 1) != 0 : winding != 0; };
  for (std::size_t c = 0; c < paths_.size(); ++c) {
    const ClipperLib::Path& path = paths_[c];
    if (path.size() < 3) continue;
    const double area = ClipperLib::Area(path);
    if (area == 0) continue;
    int outside = 0;
    for (std::size_t d = 0; d < paths_.size(); ++d) {
      if (d == c || paths_[d].size() < 3) continue;
      if (ClipperLib::PointInPolygon(path[0], paths_[d]) != 0) outside += ClipperLib::Orientation(paths_[d]) ? 1 : -1;
    }
    const int inside = outside + (area > 0 ? 1 : -1);
    if (filled(inside) == filled(outside)) continue;
    // The fill goes on the left: counter-clockwise round a filled inside, else clockwise.
    const bool reverse = filled(inside) != (area > 0);
    boundaries.starts.push_back(boundaries.points.size());
    for (std::size_t k = 0; k < path.size(); ++k) {
      const std::size_t at = reverse ? path.size() - 1 - k : k;
      const OutlinePoint& input = contours.points[pathInput_[pathStart_[c] + at]];
      boundaries.points.push_back({{path[at].X / kGrid, path[at].Y / kGrid}, input.tangentIn, input.tangentOut});
    }
  }
}

}  // namespace glintara::outline
