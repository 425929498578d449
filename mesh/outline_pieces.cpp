// Pieces of an outline: the contours' bounding boxes swept along x, joined by a union-find
// wherever two of them overlap, then each group copied out in the contours' order.
#include "mesh/outline_pieces.h"

#include <algorithm>
#include <numeric>

namespace glintara::mesh {
namespace {

struct Box {
  double left, bottom, right, top;
};

std::size_t Root(std::vector<std::size_t>& parent, std::size_t c) {
  while (parent[c] != c) c = parent[c] = parent[parent[c]];
  return c;
}

}  // namespace

std::vector<outline::FlatOutline> SplitIntoPieces(const outline::FlatOutline& boundaries) {
  const std::size_t contours = boundaries.ContourCount();
  std::vector<Box> boxes(contours);
  for (std::size_t c = 0; c < contours; ++c) {
    Box box{boundaries.points[boundaries.Begin(c)].p.x, boundaries.points[boundaries.Begin(c)].p.y,
            boundaries.points[boundaries.Begin(c)].p.x, boundaries.points[boundaries.Begin(c)].p.y};
    for (std::size_t i = boundaries.Begin(c); i < boundaries.End(c); ++i) {
      const outline::Vec2 p = boundaries.points[i].p;
      box = {std::min(box.left, p.x), std::min(box.bottom, p.y), std::max(box.right, p.x), std::max(box.top, p.y)};
    }
    boxes[c] = box;
  }
  // Swept by left edge: the boxes still open at a box's left edge are the only ones it can overlap.
  std::vector<std::size_t> order(contours), parent(contours);
  std::iota(order.begin(), order.end(), 0);
  std::iota(parent.begin(), parent.end(), 0);
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return boxes[a].left < boxes[b].left; });
  std::vector<std::size_t> open;
  for (const std::size_t c : order) {
    const Box& box = boxes[c];
    std::erase_if(open, [&](std::size_t o) { return boxes[o].right < box.left; });
    for (const std::size_t o : open) {
      if (boxes[o].bottom <= box.top && box.bottom <= boxes[o].top) parent[Root(parent, o)] = Root(parent, c);
    }
    open.push_back(c);
  }
  std::vector<outline::FlatOutline> pieces;
  std::vector<std::size_t> pieceOfRoot(contours, contours);
  for (std::size_t c = 0; c < contours; ++c) {
    std::size_t& piece = pieceOfRoot[Root(parent, c)];
    if (piece == contours) {
      piece = pieces.size();
      pieces.emplace_back();
    }
    outline::FlatOutline& out = pieces[piece];
    out.starts.push_back(out.points.size());
    out.points.insert(out.points.end(), boundaries.points.begin() + static_cast<std::ptrdiff_t>(boundaries.Begin(c)),
                      boundaries.points.begin() + static_cast<std::ptrdiff_t>(boundaries.End(c)));
  }
  return pieces;
}

}  // namespace glintara::mesh
