// The filled area of a glyph's flattened contours as simple boundaries: Clipper's union with
// strictly simple output on a fine integer grid, the input tangents carried over by position.
#include "fonts/outline_union.h"

#include <cmath>

namespace glintara::outline {
namespace {

std::uint64_t Key(const ClipperLib::IntPoint& p) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.X)) << 32) |
         static_cast<std::uint32_t>(p.Y);
}

}  // namespace

void OutlineUnion::Run(const FlatOutline& contours, double emPerUnit, bool evenOdd, FlatOutline& boundaries) {
  boundaries.Clear();
  paths_.resize(contours.ContourCount());
  inputAt_.clear();
  const double scale = emPerUnit * kGrid;
  for (std::size_t c = 0; c < contours.ContourCount(); ++c) {
    ClipperLib::Path& path = paths_[c];
    path.clear();
    for (std::size_t i = contours.Begin(c); i < contours.End(c); ++i) {
      const Vec2 p = contours.points[i].p;
      const ClipperLib::IntPoint q(std::llround(p.x * scale), std::llround(p.y * scale));
      if (!path.empty() && path.back() == q) continue;
      path.push_back(q);
      inputAt_.emplace(Key(q), i);
    }
  }
  clipper_.Clear();
  clipper_.StrictlySimple(true);
  clipper_.AddPaths(paths_, ClipperLib::ptSubject, true);
  const ClipperLib::PolyFillType fill = evenOdd ? ClipperLib::pftEvenOdd : ClipperLib::pftNonZero;
  solution_.clear();
  clipper_.Execute(ClipperLib::ctUnion, solution_, fill, fill);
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

}  // namespace glintara::outline
