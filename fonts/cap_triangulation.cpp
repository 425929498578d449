// Fills the area a glyph's boundaries enclose with triangles between their own points as long
// strips: holes bridged to what encloses them, then ears clipped in turn along a growing strip.
#include "fonts/cap_triangulation.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace glintara::outline {
namespace {

using Int = std::int64_t;
using Wide = __int128;

// Grid coordinates stay below this, so they fit an int32_t and an orientation's products an Int.
constexpr Int kLimit = Int(1) << 29;
constexpr std::uint32_t kNone = ~0u;
// Glyphs of fewer points are looked through whole; more get a grid of cells of about
// kPointsPerCell of them (at most kMaxCells a side) to find their blockers and edges.
constexpr std::size_t kSmallGlyph = 64;
constexpr std::size_t kPointsPerCell = 4;
constexpr std::size_t kMaxCells = 64;

// Twice the signed area of a, b, c: positive when they run counter-clockwise.
inline Int Orient(Int ax, Int ay, Int bx, Int by, Int cx, Int cy) { return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax); }

// A point's two coordinates as one word, to tell points apart at one comparison.
template <class T>
inline std::uint64_t Key(const T& node) {
  static_assert(offsetof(T, y) == offsetof(T, x) + sizeof(std::int32_t));
  std::uint64_t key;
  std::memcpy(&key, &node.x, sizeof key);
  return key;
}

}  // namespace

bool CapTriangulation::Fail() {
  points_.clear();
  sizes_.clear();
  return false;
}

// Coordinates are within 2^30 of the corner, so a 32-bit division finds the cell.
inline std::size_t CapTriangulation::Column(Int x) const {
  return columns_ == 1 ? 0
                       : std::min<std::size_t>(columns_ - 1, static_cast<std::uint32_t>(x - x0_) /
                                                                 static_cast<std::uint32_t>(cellWidth_));
}
inline std::size_t CapTriangulation::Row(Int y) const {
  return rows_ == 1 ? 0
                    : std::min<std::size_t>(rows_ - 1, static_cast<std::uint32_t>(y - y0_) /
                                                           static_cast<std::uint32_t>(cellHeight_));
}

// Whether a node may lie in a triangle that is not an ear: alive, and reflex, straight or an
// end of a bridge.
inline bool CapTriangulation::Blocks(std::uint32_t node) const {
  const Node& n = nodes_[node];
  if (!n.alive) return false;
  if (n.shared) return true;
  const Node &before = nodes_[n.prev], &after = nodes_[n.next];
  return Orient(before.x, before.y, n.x, n.y, after.x, after.y) <= 0;
}

void CapTriangulation::Index(std::uint32_t node) {
  Node& n = nodes_[node];
  if (n.slot != kNone) return;
  std::vector<Blocker>& list = cells_[Row(n.y) * columns_ + Column(n.x)];
  n.slot = static_cast<std::uint32_t>(list.size());
  list.push_back({n.x, n.y, node});
}

void CapTriangulation::Unindex(std::uint32_t node) {
  Node& n = nodes_[node];
  std::vector<Blocker>& list = cells_[columns_ == 1 ? 0 : Row(n.y) * columns_ + Column(n.x)];
  const Blocker last = list.back();
  list[n.slot] = last;
  nodes_[last.node].slot = n.slot;
  list.pop_back();
  n.slot = kNone;
}

void CapTriangulation::IndexEdge(std::uint32_t node) {
  const Node &a = nodes_[node], &b = nodes_[a.next];
  if (a.y >= b.y) return;
  for (std::size_t r = Row(a.y), last = Row(b.y); r <= last; ++r) bands_[r].push_back(node);
}

bool CapTriangulation::Run(const FlatOutline& boundaries, double grid) {
  points_.clear();
  sizes_.clear();
  nodes_.clear();
  nodes_.reserve(boundaries.points.size() + 2 * boundaries.ContourCount());
  outers_.clear();
  holes_.clear();
  Int x1 = -kLimit, y1 = -kLimit;
  x0_ = y0_ = kLimit;
  for (std::size_t c = 0; c < boundaries.ContourCount(); ++c) {
    const std::size_t begin = boundaries.Begin(c), end = boundaries.End(c), n = end - begin;
    if (n < 3) return Fail();
    const auto first = static_cast<std::uint32_t>(nodes_.size());
    Wide area = 0;
    std::uint32_t rightmost = first;
    nodes_.resize(first + n);
    Node* const added = nodes_.data() + first;
    const OutlinePoint* const in = boundaries.points.data() + begin;
    std::int32_t left = kLimit, right = -kLimit, bottom = kLimit, top = -kLimit;
    for (std::uint32_t i = 0; i < n; ++i) {
      const double x = in[i].p.x * grid, y = in[i].p.y * grid;
      if (!(std::abs(x) < kLimit && std::abs(y) < kLimit)) return Fail();
      const auto ix = static_cast<std::int32_t>(x), iy = static_cast<std::int32_t>(y);
      if (double(ix) != x || double(iy) != y) return Fail();
      const std::uint32_t prev = i == 0 ? first + static_cast<std::uint32_t>(n - 1) : first + i - 1;
      const std::uint32_t next = i + 1 == n ? first : first + i + 1;
      added[i] = {ix, iy, static_cast<std::uint32_t>(begin + i), prev, next, kNone, 0, kNone, true, false, false};
      const Node& r = nodes_[rightmost];
      if (ix > r.x || (ix == r.x && iy > r.y)) rightmost = first + i;
      left = std::min(left, ix), right = std::max(right, ix);
      bottom = std::min(bottom, iy), top = std::max(top, iy);
    }
    x0_ = std::min<Int>(x0_, left), x1 = std::max<Int>(x1, right);
    y0_ = std::min<Int>(y0_, bottom), y1 = std::max<Int>(y1, top);
    for (std::uint32_t i = 0; i < n; ++i) {
      const Node &a = added[i], &b = nodes_[a.next], &z = nodes_[a.prev];
      if (Key(a) == Key(b) || Key(z) == Key(b)) return Fail();  // a repeated point, a spike
      area += Wide(a.x) * b.y - Wide(b.x) * a.y;
    }
    if (area > 0) {
      const auto ring = static_cast<std::uint32_t>(outers_.size());
      for (std::uint32_t k = first; k < nodes_.size(); ++k) nodes_[k].ring = ring;
      outers_.push_back({first, static_cast<std::uint32_t>(n)});
    } else if (area < 0) {
      holes_.push_back(rightmost);
    } else {
      return Fail();
    }
  }
  if (nodes_.empty()) return true;
  const std::size_t side =
      nodes_.size() < kSmallGlyph
          ? 1
          : std::clamp<std::size_t>(std::lround(std::sqrt(double(nodes_.size()) / kPointsPerCell)), 1, kMaxCells);
  columns_ = rows_ = side;
  cellWidth_ = (x1 - x0_) / Int(side) + 1;
  cellHeight_ = (y1 - y0_) / Int(side) + 1;
  // The lists only grow in number, keeping what they hold room for from glyph to glyph.
  if (cells_.size() < side * side) cells_.resize(side * side);
  if (bands_.size() < side) bands_.resize(side);
  for (std::size_t k = 0; k < side * side; ++k) cells_[k].clear();
  for (std::size_t k = 0; k < side; ++k) bands_[k].clear();
  for (std::uint32_t k = 0; k < nodes_.size(); ++k) {
    const Node &n = nodes_[k], &before = nodes_[n.prev], &after = nodes_[n.next];
    if (Orient(before.x, before.y, n.x, n.y, after.x, after.y) <= 0) Index(k);  // a blocker
  }
  if (!holes_.empty()) {
    for (std::uint32_t k = 0; k < nodes_.size(); ++k) IndexEdge(k);
  }
  // Holes are bridged rightmost first, so a ray to the right from a hole meets only boundaries
  // already on an outer ring.
  std::sort(holes_.begin(), holes_.end(), [this](std::uint32_t a, std::uint32_t b) {
    return nodes_[a].x != nodes_[b].x ? nodes_[a].x > nodes_[b].x : nodes_[a].y > nodes_[b].y;
  });
  for (const std::uint32_t hole : holes_) {
    if (!Bridge(hole)) return Fail();
  }
  for (Ring& ring : outers_) {
    if (!Triangulate(ring)) return Fail();
  }
  return true;
}

// Bridges the hole whose rightmost node is m to the ring around it: the ray from m to the right
// first leaves the fill through an edge of that ring; the bridge runs to that edge's right end,
// or, when ring points stick into the triangle of m, the hit and that end, to the one of them
// seen at the least angle from the ray (the closest of those), which m sees unobstructed.
bool CapTriangulation::Bridge(std::uint32_t m) {
  const Int mx = nodes_[m].x, my = nodes_[m].y;
  std::uint32_t hit = kNone;    // the edge hit runs from node `hit` to its next
  Wide hitNum = 0, hitDen = 1;  // x of the hit, hitNum / hitDen
  for (const std::uint32_t a : bands_[Row(my)]) {
    const Node& na = nodes_[a];
    const Node& nb = nodes_[na.next];
    // Only an edge running upwards has the fill on its left side, where the ray comes from.
    if (na.ring == kNone || !(na.y <= my && my <= nb.y && na.y < nb.y)) continue;
    const Wide den = nb.y - na.y;
    const Wide num = Wide(na.x) * den + Wide(my - na.y) * (nb.x - na.x);
    if (num > Wide(mx) * den && (hit == kNone || num * hitDen < hitNum * den)) hit = a, hitNum = num, hitDen = den;
  }
  if (hit == kNone) return false;
  const Node ea = nodes_[hit], eb = nodes_[ea.next];
  const std::uint32_t ringIndex = ea.ring;
  std::uint32_t target = ea.y == my ? hit : eb.y == my ? ea.next : ea.x > eb.x ? hit : ea.next;
  if (nodes_[target].y != my) {
    // Blockers of the ring in the triangle m, hit, target.
    const Node p = nodes_[target];
    const Int side = p.y > my ? 1 : -1;
    Int bestDx = p.x - mx, bestDy = std::abs(p.y - my);
    const std::size_t c0 = Column(mx), c1 = Column(std::max(ea.x, eb.x));
    const std::size_t r0 = Row(std::min<Int>(my, p.y)), r1 = Row(std::max<Int>(my, p.y));
    for (std::size_t row = r0; row <= r1; ++row) {
      for (std::size_t column = c0; column <= c1; ++column) {
        for (const Blocker& e : cells_[row * columns_ + column]) {
          const std::uint32_t r = e.node;
          const Node& nr = nodes_[r];
          if (nr.ring != ringIndex || nr.x <= mx || !Blocks(r)) continue;
          if ((nr.y - my) * side >= 0 && Orient(ea.x, ea.y, eb.x, eb.y, nr.x, nr.y) >= 0 &&
              Orient(mx, my, p.x, p.y, nr.x, nr.y) * side <= 0) {
            const Int dx = nr.x - mx, dy = std::abs(nr.y - my);
            const Wide lhs = Wide(dy) * bestDx, rhs = Wide(bestDy) * dx;
            if (lhs < rhs || (lhs == rhs && dx < bestDx)) target = r, bestDx = dx, bestDy = dy;
          }
        }
      }
    }
  }
  // Of the nodes on the target point, the one whose fill m lies in.
  auto sees = [&](std::uint32_t r) {
    const Node& nr = nodes_[r];
    const Node &before = nodes_[nr.prev], &after = nodes_[nr.next];
    if (Orient(before.x, before.y, nr.x, nr.y, after.x, after.y) > 0) {
      return Orient(nr.x, nr.y, after.x, after.y, mx, my) > 0 && Orient(nr.x, nr.y, mx, my, before.x, before.y) > 0;
    }
    return !(Orient(nr.x, nr.y, before.x, before.y, mx, my) >= 0 && Orient(nr.x, nr.y, mx, my, after.x, after.y) >= 0);
  };
  std::uint32_t t = kNone;
  if (!nodes_[target].shared) {
    if (sees(target)) t = target;
  } else {
    const Int tx = nodes_[target].x, ty = nodes_[target].y;
    for (const Blocker& e : cells_[Row(ty) * columns_ + Column(tx)]) {
      const std::uint32_t r = e.node;
      const Node& nr = nodes_[r];
      if (nr.x == tx && nr.y == ty && nr.ring == ringIndex && sees(r)) {
        t = r;
        break;
      }
    }
  }
  if (t == kNone) return false;
  // t → m → … the hole … → m' → t' → what followed t.
  const auto t2 = static_cast<std::uint32_t>(nodes_.size()), m2 = t2 + 1;
  std::uint32_t holeCount = 0;
  std::uint32_t r = m;
  do {
    nodes_[r].ring = ringIndex;
    ++holeCount;
    r = nodes_[r].next;
  } while (r != m);
  Node copyT = nodes_[t], copyM = nodes_[m];
  const std::uint32_t tn = copyT.next, mp = copyM.prev;
  copyT.prev = m2, copyT.next = tn, copyT.shared = true, copyT.slot = kNone;
  copyM.prev = mp, copyM.next = t2, copyM.shared = true, copyM.slot = kNone;
  nodes_.push_back(copyT);
  nodes_.push_back(copyM);
  nodes_[t].next = m, nodes_[t].shared = true;
  nodes_[m].prev = t, nodes_[m].shared = true;
  nodes_[mp].next = m2;
  nodes_[tn].prev = t2;
  for (const std::uint32_t k : {t, m, t2, m2}) Index(k);
  for (const std::uint32_t k : {t, m2, t2}) IndexEdge(k);
  outers_[ringIndex].count += holeCount + 2;
  return true;
}

// Adds a node that turns left to the starts (not yet to their heap order); false for another.
inline bool CapTriangulation::PushStart(std::uint32_t node) {
  const Node& nb = nodes_[node];
  const Node &na = nodes_[nb.prev], &nc = nodes_[nb.next];
  const Int turn = Orient(na.x, na.y, nb.x, nb.y, nc.x, nc.y);
  if (turn <= 0) return false;
  const double dx = double(nc.x - na.x), dy = double(nc.y - na.y);
  starts_.push_back({double(turn) / (dx * dx + dy * dy), node, nb.stamp});
  return true;
}

inline void CapTriangulation::Clip(Ring& ring, std::uint32_t node) {
  Node& n = nodes_[node];
  nodes_[n.prev].next = n.next;
  nodes_[n.next].prev = n.prev;
  n.alive = false;
  --ring.count;
  if (ring.head == node) ring.head = n.next;
  if (n.slot != kNone) Unindex(node);
  for (Node* k : {&nodes_[n.prev], &nodes_[n.next]}) {
    if (k->slot != kNone && !k->shared) {
      const Node &before = nodes_[k->prev], &after = nodes_[k->next];
      if (Orient(before.x, before.y, k->x, k->y, after.x, after.y) > 0) Unindex(static_cast<std::uint32_t>(k - nodes_.data()));
    }
    ++k->stamp;
    if (!k->changed) {
      k->changed = true;
      changed_.push_back(static_cast<std::uint32_t>(k - nodes_.data()));
    }
  }
}

// Takes away what a clip can leave at a bridge: an edge of no length (two nodes on one
// point) and a spike (an edge run back along itself). Both cover nothing.
inline void CapTriangulation::Settle(Ring& ring, std::uint32_t node) {
  auto same = [this](std::uint32_t a, std::uint32_t b) { return Key(nodes_[a]) == Key(nodes_[b]); };
  while (ring.count >= 3 && nodes_[node].alive) {
    const std::uint32_t p = nodes_[node].prev, q = nodes_[node].next;
    if (same(node, q)) {
      Clip(ring, q);
    } else if (same(p, node)) {
      Clip(ring, node);
      node = p;
    } else if (same(p, q)) {
      Clip(ring, node);
      Clip(ring, q);
      node = p;
    } else {
      break;
    }
  }
}

// Whether a, b, c (consecutive on a ring) make an ear: counter-clockwise and no blocker in the
// triangle, on its sides included. Only blockers can lie in a triangle that is not an ear; a
// node that turned convex stays convex, and has left its cell. In each row of cells,
// only the cells the triangle reaches into are looked through.
bool CapTriangulation::IsEar(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const Node* nodes = nodes_.data();
  const Int ax = nodes[a].x, ay = nodes[a].y, bx = nodes[b].x, by = nodes[b].y, cx = nodes[c].x, cy = nodes[c].y;
  const std::uint64_t keyA = Key(nodes[a]), keyB = Key(nodes[b]), keyC = Key(nodes[c]);
  if (Orient(ax, ay, bx, by, cx, cy) <= 0) return false;
  const Int x0 = std::min({ax, bx, cx}), x1 = std::max({ax, bx, cx});
  const Int y0 = std::min({ay, by, cy}), y1 = std::max({ay, by, cy});
  const auto width = static_cast<std::uint32_t>(x1 - x0), height = static_cast<std::uint32_t>(y1 - y0);
  const auto left = static_cast<std::int32_t>(x0), bottom = static_cast<std::int32_t>(y0);
  // Whether a blocker of the list lies in the triangle: the entries in its box are found
  // first, without a branch on each.
  auto blocked = [=](const std::vector<Blocker>& list) {
    constexpr std::size_t kChunk = 256;
    const Blocker* entry = list.data();
    const std::size_t size = list.size();
    for (std::size_t base = 0; base < size; base += kChunk) {
      std::uint32_t inBox[kChunk];
      std::size_t count = 0;
      for (std::size_t k = base, end = std::min(size, base + kChunk); k < end; ++k) {
        const Blocker e = entry[k];
        inBox[count] = static_cast<std::uint32_t>(k);
        count += (static_cast<std::uint32_t>(e.x - left) <= width) & (static_cast<std::uint32_t>(e.y - bottom) <= height);
      }
      for (std::size_t h = 0; h < count; ++h) {
        const Blocker e = entry[inBox[h]];
        const std::uint64_t key = Key(e);
        if (key == keyA || key == keyB || key == keyC) continue;
        if (Orient(ax, ay, bx, by, e.x, e.y) >= 0 && Orient(bx, by, cx, cy, e.x, e.y) >= 0 &&
            Orient(cx, cy, ax, ay, e.x, e.y) >= 0) {
          return true;
        }
      }
    }
    return false;
  };
  if (columns_ == 1) return !blocked(cells_[0]);
  const std::size_t firstRow = Row(y0), lastRow = Row(y1), firstColumn = Column(x0), lastColumn = Column(x1);
  if (firstRow == lastRow || firstColumn == lastColumn) {  // the box's cells are the triangle's
    for (std::size_t row = firstRow; row <= lastRow; ++row) {
      for (std::size_t column = firstColumn; column <= lastColumn; ++column) {
        if (blocked(cells_[row * columns_ + column])) return false;
      }
    }
    return true;
  }
  const Int xs[3] = {ax, bx, cx}, ys[3] = {ay, by, cy};
  double slopes[3];  // dx/dy along each side; none for a level one
  for (int i = 0; i < 3; ++i) {
    const int j = i == 2 ? 0 : i + 1;
    slopes[i] = ys[i] == ys[j] ? 0 : double(xs[j] - xs[i]) / double(ys[j] - ys[i]);
  }
  for (std::size_t row = firstRow; row <= lastRow; ++row) {
    // The triangle's reach in x within the row: at its corners in the row and where its
    // sides cross the row's bounds (a little wider, for the rounding).
    const Int lo = std::max(y0, y0_ + Int(row) * cellHeight_), hi = std::min(y1, y0_ + Int(row + 1) * cellHeight_ - 1);
    double reachLeft = double(x1), reachRight = double(x0);
    for (int i = 0; i < 3; ++i) {
      const int j = i == 2 ? 0 : i + 1;
      const Int px = xs[i], py = ys[i], qy = ys[j];
      if (py >= lo && py <= hi) reachLeft = std::min(reachLeft, double(px)), reachRight = std::max(reachRight, double(px));
      if (py == qy) continue;
      for (const Int bound : {lo, hi}) {
        if ((bound - py) * (bound - qy) > 0) continue;
        const double x = double(px) + double(bound - py) * slopes[i];
        reachLeft = std::min(reachLeft, x), reachRight = std::max(reachRight, x);
      }
    }
    // Truncation is off by less than one, so two more is wide enough.
    const std::size_t c0 = Column(std::max(x0, Int(reachLeft) - 2));
    const std::size_t c1 = Column(std::min(x1, Int(reachRight) + 2));
    for (std::size_t column = c0; column <= c1; ++column) {
      if (blocked(cells_[row * columns_ + column])) return false;
    }
  }
  return true;
}

// The ear a new strip starts at: of the starts not yet found to be no ears, the one with the
// most area for its new edge, which is where the fill narrows to an end, so the strip can run
// the length of it. Starts found to be no ears are tried again once the rest ran out.
bool CapTriangulation::PopStartEar(std::uint32_t& ear) {
  for (const std::uint32_t node : changed_) {
    nodes_[node].changed = false;
    if (nodes_[node].alive && PushStart(node)) std::push_heap(starts_.begin(), starts_.end());
  }
  changed_.clear();
  for (int round = 0; round < 2; ++round) {
    while (!starts_.empty()) {
      std::pop_heap(starts_.begin(), starts_.end());
      const Start start = starts_.back();
      starts_.pop_back();
      const Node& n = nodes_[start.node];
      if (!n.alive || n.stamp != start.stamp) continue;
      if (IsEar(n.prev, start.node, n.next)) {
        ear = start.node;
        return true;
      }
      deferred_.push_back(start.node);
    }
    for (const std::uint32_t node : deferred_) {
      if (nodes_[node].alive) PushStart(node);
    }
    deferred_.clear();
    std::make_heap(starts_.begin(), starts_.end());
  }
  return false;
}

// Clips the ring's ears along strips. A strip goes on across the edge its last triangle left:
// by the ear at one end of that edge without a turn, else by the ear at the other end, turning
// with a repeated point; where neither is an ear, a new strip starts.
bool CapTriangulation::Triangulate(Ring& ring) {
  starts_.clear();
  deferred_.clear();
  for (const std::uint32_t node : changed_) nodes_[node].changed = false;
  changed_.clear();
  std::uint32_t r = ring.head;
  do {
    PushStart(r);
    r = nodes_[r].next;
  } while (r != ring.head);
  std::make_heap(starts_.begin(), starts_.end());
  // Each triangle clips a node and adds at most three points: three places a node will do.
  const std::size_t used = points_.size();
  points_.resize(used + 3 * std::size_t(ring.count));
  std::uint32_t* out = points_.data() + used;
  while (ring.count >= 3) {
    std::uint32_t b;
    if (!PopStartEar(b)) return false;  // not a polygon with its holes bridged in
    const std::uint32_t* const stripStart = out;
    std::uint32_t u = nodes_[b].prev, w = nodes_[b].next;
    *out++ = nodes_[b].point;
    *out++ = nodes_[w].point;
    *out++ = nodes_[u].point;
    std::uint32_t newer = u;  // the strip's last point; the one before it is the edge's other end
    Clip(ring, b);
    Settle(ring, u);
    Settle(ring, w);
    // The strip's last edge runs from u to w along the ring.
    while (ring.count >= 3 && nodes_[u].alive && nodes_[w].alive && nodes_[u].next == w) {
      const std::uint32_t x = nodes_[w].next, p = nodes_[u].prev;
      const bool wFirst = newer == u;  // the ear at w needs no turn
      bool clipped = false;
      for (int k = 0; k < 2 && !clipped; ++k) {
        if ((k == 0) == wFirst) {
          if (!IsEar(u, w, x)) continue;
          if (newer != u) *out++ = nodes_[u].point;
          *out++ = nodes_[x].point;
          Clip(ring, w);
          w = x, newer = x;
        } else {
          if (!IsEar(p, u, w)) continue;
          if (newer != w) *out++ = nodes_[w].point;
          *out++ = nodes_[p].point;
          Clip(ring, u);
          u = p, newer = p;
        }
        clipped = true;
        Settle(ring, u);
        Settle(ring, w);
      }
      if (!clipped) break;
    }
    sizes_.push_back(static_cast<std::uint32_t>(out - stripStart));
    assert(out <= points_.data() + points_.size());
  }
  points_.resize(static_cast<std::size_t>(out - points_.data()));
  return true;
}

}  // namespace glintara::outline
