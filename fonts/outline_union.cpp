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
// edge): each boundary's copy of such a point steps to a grid point near it, as a rule into
// its own fill, so no wall edge is shared by more than two triangles. Of the grid points one step
// away, then two, the one nearest the fill's bisector is taken whose two new edges neither
// cross nor touch any other edge (at a thin wedge the nearest alone can land across the other
// boundary, and where a thin stroke pinches to a point the copies may have to step out of
// their fill, past each other); only when none of them will do, the nearest.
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
  for (std::size_t p = 0; p < solution_.size(); ++p) {
    ClipperLib::Path& path = solution_[p];
    const std::size_t n = path.size();
    if (n < 3) continue;
    for (std::size_t i = 0; i < n; ++i) {
      if (uses_[Key(path[i])] < 2) continue;
      const ClipperLib::IntPoint before = path[(i + n - 1) % n], at = path[i], after = path[(i + 1) % n];
      // The fill lies on the left of both edges; the bisector is the sum of their left normals.
      const Vec2 in = Direction({double(at.X - before.X), double(at.Y - before.Y)}, {0, 0});
      const Vec2 out = Direction({double(after.X - at.X), double(after.Y - at.Y)}, {0, 0});
      const Vec2 step = Direction(Vec2{-in.y, in.x} + Vec2{-out.y, out.x}, Vec2{-out.y, out.x});
      const ClipperLib::IntPoint nearest(at.X + static_cast<ClipperLib::cInt>(std::lround(step.x)),
                                         at.Y + static_cast<ClipperLib::cInt>(std::lround(step.y)));
      auto along = [&](const ClipperLib::IntPoint& q) {
        return Dot(Direction({double(q.X - at.X), double(q.Y - at.Y)}, {0, 0}), step);
      };
      // The grid points one step away, then (where another boundary's copy took the only
      // room there was) two steps away, each ring nearest the bisector first.
      ClipperLib::IntPoint candidates[24];
      int count = 0;
      for (int ring = 1; ring <= 2; ++ring) {
        const int first = count;
        for (int dx = -ring; dx <= ring; ++dx) {
          for (int dy = -ring; dy <= ring; ++dy) {
            if (std::max(std::abs(dx), std::abs(dy)) == ring) candidates[count++] = ClipperLib::IntPoint(at.X + dx, at.Y + dy);
          }
        }
        std::stable_sort(candidates + first, candidates + count,
                         [&](const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b) { return along(a) > along(b); });
      }
      path[i] = nearest;
      for (const ClipperLib::IntPoint& q : candidates) {
        if (EdgesClear(p, i, q)) {
          path[i] = q;
          break;
        }
      }
    }
  }
}

namespace {

// Sign of the turn a, b, c: positive counter-clockwise.
int Turn(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b, const ClipperLib::IntPoint& c) {
  const __int128 v = __int128(b.X - a.X) * (c.Y - a.Y) - __int128(b.Y - a.Y) * (c.X - a.X);
  return v > 0 ? 1 : v < 0 ? -1 : 0;
}

bool Within(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b, const ClipperLib::IntPoint& p) {
  return std::min(a.X, b.X) <= p.X && p.X <= std::max(a.X, b.X) && std::min(a.Y, b.Y) <= p.Y &&
         p.Y <= std::max(a.Y, b.Y);
}

// Whether segments ab and cd cross or touch.
bool Meet(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b, const ClipperLib::IntPoint& c,
          const ClipperLib::IntPoint& d) {
  const int o1 = Turn(a, b, c), o2 = Turn(a, b, d), o3 = Turn(c, d, a), o4 = Turn(c, d, b);
  if (o1 * o2 < 0 && o3 * o4 < 0) return true;
  return (o1 == 0 && Within(a, b, c)) || (o2 == 0 && Within(a, b, d)) || (o3 == 0 && Within(c, d, a)) ||
         (o4 == 0 && Within(c, d, b));
}

// Whether segments ab and cd meet anywhere but at one end they share, where they may only
// meet without running along each other.
bool Clash(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b, const ClipperLib::IntPoint& c,
           const ClipperLib::IntPoint& d) {
  const bool ac = a == c, ad = a == d, bc = b == c, bd = b == d;
  if ((ac || ad) && (bc || bd)) return true;  // the same edge
  if (ac || ad || bc || bd) {
    const ClipperLib::IntPoint& shared = ac || ad ? a : b;
    const ClipperLib::IntPoint& mine = ac || ad ? b : a;
    const ClipperLib::IntPoint& theirs = ac || bc ? d : c;
    return Turn(shared, mine, theirs) == 0 && (Within(shared, mine, theirs) || Within(shared, theirs, mine));
  }
  return Meet(a, b, c, d);
}

}  // namespace

// Whether point i of path p, put at q, leaves its two edges clear of every other edge: no
// crossing, no touching, and no folding back along an edge they share an end with.
bool OutlineUnion::EdgesClear(std::size_t p, std::size_t i, const ClipperLib::IntPoint& q) const {
  const ClipperLib::Path& own = solution_[p];
  const std::size_t n = own.size();
  const ClipperLib::IntPoint& before = own[(i + n - 1) % n];
  const ClipperLib::IntPoint& after = own[(i + 1) % n];
  if (Turn(before, q, after) == 0 && !Within(before, after, q)) return false;  // a spike
  for (std::size_t r = 0; r < solution_.size(); ++r) {
    const ClipperLib::Path& path = solution_[r];
    const std::size_t m = path.size();
    if (m < 3) continue;
    for (std::size_t k = 0; k < m; ++k) {
      const std::size_t next = (k + 1) % m;
      if (r == p && (k == i || next == i)) continue;  // the two edges being moved
      if (path[k] == q) return false;
      if (Clash(before, q, path[k], path[next]) || Clash(q, after, path[k], path[next])) return false;
    }
  }
  return true;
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
