// The filled area of a glyph's flattened contours as simple boundaries (Clipper's union under
// the face's fill rule): what the caps are filled from and the walls are built along.
#pragma once

#include "fonts/outline_flattener.h"

#include <polyclipping/clipper.hpp>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace glintara::outline {

// Unions flattened contours into the boundary of the area they fill. The boundaries come
// out in em on a grid of 1/65536 em (each point moves at most kSnap em), outer boundaries
// counter-clockwise and holes clockwise, so the fill is always on the left; no boundary
// crosses or touches another or itself (contours that touch become separate boundaries,
// drawn a grid step or two apart where they meet in a point).
// A boundary point where an input point lay keeps that point's tangents; one made where
// contours cross has zero tangents.
class OutlineUnion {
 public:
  static constexpr double kGrid = 65536;  // grid points per em
  static constexpr double kCleanDistance = 1.415;  // grid steps; boundary points closer to a
                                                   // neighbour than this are dropped
  // em the boundary may move: a point to the grid, a point dropped for being too close to its
  // neighbours, and up to two grid steps more where boundaries touch
  static constexpr double kSnap = (0.7072 + kCleanDistance + 2.8285) / kGrid;

  // The input is in font units, emPerUnit em each; evenOdd picks the even-odd fill rule over
  // the non-zero one. When the caller knows the contours to be simple and apart from each
  // other by more than twice kSnap, they are sorted by what they enclose instead of unioned.
  void Run(const FlatOutline& contours, double emPerUnit, bool evenOdd, bool apart, FlatOutline& boundaries);

 private:
  ClipperLib::Clipper clipper_;
  ClipperLib::Paths paths_;
  ClipperLib::Paths solution_;
  std::unordered_map<std::uint64_t, std::size_t> inputAt_;  // grid point → input point index
  std::vector<std::size_t> pathInput_;  // index of the input point of each snapped path point
  std::vector<std::size_t> pathStart_;  // where each path's points start in pathInput_

  std::unordered_map<std::uint64_t, int> uses_;  // grid point → boundary points on it
  ClipperLib::Path moved_;

  void SeparateTouchingPoints();
  bool EdgesClear(std::size_t path, std::size_t point, const ClipperLib::IntPoint& q) const;
  void SortApartContours(const FlatOutline& contours, bool evenOdd, FlatOutline& boundaries);
};

}  // namespace glintara::outline
