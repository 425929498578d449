// Bevels a glyph's filled area inwards: each ring is Clipper's inset of the one before, made
// simple again by the union; each band is the caps' triangulation of the area between two rings.
#include "fonts/outline_bevel.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace glintara {

std::string BevelStyleProblem(const BevelStyle& style) {
  auto number = [](float v) { return std::to_string(v); };
  if (!(style.width >= 0 && style.width <= BevelStyle::kLargestWidth)) {
    return "bevel width " + number(style.width) + " em is not within 0 … 0.5 em";
  }
  if (!(style.depth >= 0 && style.depth <= BevelStyle::kLargestWidth)) {
    return "bevel depth " + number(style.depth) + " em is not within 0 … 0.5 em";
  }
  if (style.segments < 1 || style.segments > BevelStyle::kLargestSegments) {
    return "bevel segments " + std::to_string(style.segments) + " is not within 1 … 32";
  }
  return {};
}

const char* BevelProfileName(BevelProfile profile) {
  switch (profile) {
    case BevelProfile::round: return "round";
    case BevelProfile::chamfer: return "chamfer";
    case BevelProfile::step: return "step";
  }
  return "round";
}

bool BevelProfileFromName(const std::string& name, BevelProfile& profile) {
  for (const BevelProfile p : {BevelProfile::round, BevelProfile::chamfer, BevelProfile::step}) {
    if (name == BevelProfileName(p)) {
      profile = p;
      return true;
    }
  }
  return false;
}

}  // namespace glintara

namespace glintara::outline {
namespace {

constexpr double kGrid = OutlineUnion::kGrid;
// Stops whose insets differ by less than this (em) share a ring: closer rings would come
// within the union's cleaning of each other.
constexpr double kRingSpacing = 8 / kGrid;
// The work an inset may make: its points beyond this many per point of the boundaries (and a
// few thousand more) end the bevel.
// A band's triangle keeps the profile's normal at a corner within about 60° of its own.
// Insets meet at concave corners in a mitre (no points added, so rings do not grow from one to
// the next), squared off where it would reach beyond twice the inset.
constexpr double kMiterLimit = 2;
// The inset made point by point is taken for rings of at most this many points, with edges of
// at least this many grid steps; others go through Clipper's offset.
constexpr std::size_t kLargestMitredInset = 600;
constexpr double kShortestMitredEdge = 4;
constexpr double kBandCreaseCosine = 0.5;
constexpr std::size_t kPointsPerBoundaryPoint = 16, kExtraPoints = 4096;

Vec2 Outward(Vec2 d) { return {d.y, -d.x}; }

}  // namespace

BevelStyle OutlineBevel::Clamped(const BevelStyle& style, double extrusion) {
  BevelStyle s = style;
  auto clampEm = [](float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, BevelStyle::kLargestWidth); };
  s.width = clampEm(s.width);
  s.depth = std::isnan(s.depth) || s.depth <= 0 ? s.width : clampEm(s.depth);
  s.depth = std::min(s.depth, static_cast<float>(0.4 * std::max(extrusion, 0.0)));
  s.segments = std::clamp(s.segments, 1, BevelStyle::kLargestSegments);
  return s;
}

// The mitred inset made point by point: each point moves to where the two edges meeting there,
// moved inward by `by`, cross. Taken only when that is as simple as the ring it came from:
// every edge keeps its direction and some length, no corner is sharper than the mitre limit
// allows, and no two edges meet but neighbours at their shared end. Returns false otherwise
// (to is then unspecified).
bool OutlineBevel::MitredInset(const FlatOutline& from, double by, FlatOutline& to) {
  if (from.points.size() > kLargestMitredInset) return false;
  using Int = std::int64_t;
  using Edge = MitreEdge;
  edges_.clear();
  to.Clear();
  const double limit = 2 / (kMiterLimit * kMiterLimit);  // 1 + cos of the sharpest turn
  for (std::size_t c = 0; c < from.ContourCount(); ++c) {
    const std::size_t begin = from.Begin(c), n = from.End(c) - begin;
    to.starts.push_back(to.points.size());
    for (std::size_t i = 0; i < n; ++i) {
      const Vec2 p = from.points[begin + i].p, before = from.points[begin + (i + n - 1) % n].p,
                 after = from.points[begin + (i + 1) % n].p;
      const Vec2 d0 = Direction(p - before, {0, 0}), d1 = Direction(after - p, {0, 0});
      const Vec2 n0{-d0.y, d0.x}, n1{-d1.y, d1.x};  // inward: the fill is on the left
      const double join = 1 + Dot(n0, n1);
      if (join < limit) return false;
      const Vec2 q = p + (by / join) * (n0 + n1);
      to.points.push_back({{std::llround(q.x * kGrid) / kGrid, std::llround(q.y * kGrid) / kGrid}, {0, 0}, {0, 0}});
    }
    for (std::size_t i = 0; i < n; ++i) {
      const Vec2 a = to.points[to.starts.back() + i].p, b = to.points[to.starts.back() + (i + 1) % n].p;
      const Vec2 was = from.points[begin + (i + 1) % n].p - from.points[begin + i].p;
      const Vec2 now = b - a;
      if (Dot(now, was) <= 0 || Length(now) * kGrid < kShortestMitredEdge) return false;
      edges_.push_back({std::llround(a.x * kGrid), std::llround(a.y * kGrid), std::llround(b.x * kGrid),
                        std::llround(b.y * kGrid), c, i, n});
    }
  }
  auto orient = [](Int ax, Int ay, Int bx, Int by, Int cx, Int cy) {
    const Int o = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    return (o > 0) - (o < 0);
  };
  auto onSegment = [](Int ax, Int ay, Int bx, Int by, Int cx, Int cy) {  // c on ab, collinear
    return std::min(ax, bx) <= cx && cx <= std::max(ax, bx) && std::min(ay, by) <= cy && cy <= std::max(ay, by);
  };
  for (std::size_t i = 0; i < edges_.size(); ++i) {
    const Edge& e = edges_[i];
    const Int ex0 = std::min(e.ax, e.bx), ex1 = std::max(e.ax, e.bx), ey0 = std::min(e.ay, e.by), ey1 = std::max(e.ay, e.by);
    for (std::size_t j = i + 1; j < edges_.size(); ++j) {
      const Edge& f = edges_[j];
      if (std::max(f.ax, f.bx) < ex0 || std::min(f.ax, f.bx) > ex1 || std::max(f.ay, f.by) < ey0 ||
          std::min(f.ay, f.by) > ey1) {
        continue;
      }
      const bool neighbours = e.contour == f.contour && (f.index == e.index + 1 || (e.index == 0 && f.index + 1 == e.count));
      const int o1 = orient(e.ax, e.ay, e.bx, e.by, f.ax, f.ay), o2 = orient(e.ax, e.ay, e.bx, e.by, f.bx, f.by);
      const int o3 = orient(f.ax, f.ay, f.bx, f.by, e.ax, e.ay), o4 = orient(f.ax, f.ay, f.bx, f.by, e.bx, e.by);
      if (neighbours) {
        if (o1 == 0 && o2 == 0) return false;  // folded back along each other
        continue;
      }
      if (o1 != o2 && o3 != o4) return false;
      if ((o1 == 0 && onSegment(e.ax, e.ay, e.bx, e.by, f.ax, f.ay)) ||
          (o2 == 0 && onSegment(e.ax, e.ay, e.bx, e.by, f.bx, f.by)) ||
          (o3 == 0 && onSegment(f.ax, f.ay, f.bx, f.by, e.ax, e.ay)) ||
          (o4 == 0 && onSegment(f.ax, f.ay, f.bx, f.by, e.bx, e.by))) {
        return false;
      }
    }
  }
  // Contours that passed through each other whole (a stroke narrower than the inset) cross no
  // more: each must still lie inside the same others as before.
  if (from.ContourCount() > 1) {
    paths_.resize(2 * from.ContourCount());
    for (std::size_t c = 0; c < from.ContourCount(); ++c) {
      ClipperLib::Path &before = paths_[2 * c], &after = paths_[2 * c + 1];
      before.clear();
      after.clear();
      for (std::size_t i = from.Begin(c); i < from.End(c); ++i) {
        before.emplace_back(std::llround(from.points[i].p.x * kGrid), std::llround(from.points[i].p.y * kGrid));
        after.emplace_back(std::llround(to.points[i].p.x * kGrid), std::llround(to.points[i].p.y * kGrid));
      }
    }
    for (std::size_t c = 0; c < from.ContourCount(); ++c) {
      for (std::size_t d = 0; d < from.ContourCount(); ++d) {
        if (c == d) continue;
        const int was = ClipperLib::PointInPolygon(paths_[2 * c][0], paths_[2 * d]);
        const int is = ClipperLib::PointInPolygon(paths_[2 * c + 1][0], paths_[2 * d + 1]);
        if (is != was || is < 0) return false;
      }
    }
  }
  return true;
}

void OutlineBevel::Inset(const FlatOutline& from, double by, FlatOutline& to) {
  if (mitred_ && MitredInset(from, by, to)) return;
  paths_.resize(from.ContourCount());
  for (std::size_t c = 0; c < from.ContourCount(); ++c) {
    ClipperLib::Path& path = paths_[c];
    path.clear();
    for (std::size_t i = from.Begin(c); i < from.End(c); ++i) {
      path.emplace_back(std::llround(from.points[i].p.x * kGrid), std::llround(from.points[i].p.y * kGrid));
    }
  }
  offset_.Clear();
  offset_.MiterLimit = kMiterLimit;
  offset_.AddPaths(paths_, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
  solution_.clear();
  offset_.Execute(solution_, -by * kGrid);
  // The offset comes out unioned but may touch itself, a point on an edge; the union makes it
  // as simple as the boundaries.
  insetContours_.Clear();
  for (const ClipperLib::Path& path : solution_) {
    if (path.size() < 3) continue;
    insetContours_.starts.push_back(insetContours_.points.size());
    for (const ClipperLib::IntPoint& q : path) {
      insetContours_.points.push_back({{q.X / kGrid, q.Y / kGrid}, {0, 0}, {0, 0}});
    }
  }
  union_.Run(insetContours_, 1.0, false, false, to);
}

void OutlineBevel::RingNormals(const FlatOutline& ring, std::vector<Vec2>& normals) const {
  normals.resize(ring.points.size());
  for (std::size_t c = 0; c < ring.ContourCount(); ++c) {
    const std::size_t begin = ring.Begin(c), end = ring.End(c);
    for (std::size_t i = begin; i < end; ++i) {
      const Vec2 p = ring.points[i].p;
      const Vec2 before = ring.points[i == begin ? end - 1 : i - 1].p, after = ring.points[i + 1 == end ? begin : i + 1].p;
      const Vec2 in = Outward(Direction(p - before, {1, 0})), out = Outward(Direction(after - p, {1, 0}));
      normals[i] = Direction(in + out, out);
    }
  }
}

// Insets made point by point where they are simple enough, first; when a band or the face
// cannot be filled by the caps' triangulation from those, all over again with Clipper's insets
// alone (whose face the extruder fills through GLU where the triangulation cannot).
bool OutlineBevel::Run(const FlatOutline& boundaries, const BevelStyle& style, FlatOutline& face,
                       BevelSurface& surface, std::string& why) {
  mitred_ = true;
  if (RunOnce(boundaries, style, face, surface, why)) return true;
  mitred_ = false;
  why.clear();
  return RunOnce(boundaries, style, face, surface, why);
}

bool OutlineBevel::RunOnce(const FlatOutline& boundaries, const BevelStyle& style, FlatOutline& face,
                           BevelSurface& surface, std::string& why) {
  surface.Clear();
  face.Clear();
  stops_.clear();
  const int n = style.segments;
  switch (style.profile) {
    case BevelProfile::round:
      for (int k = 0; k <= n; ++k) {
        const double phi = M_PI / 2 * k / n;
        stops_.push_back({k == n ? 1.0 : 1 - std::cos(phi), k == n ? 1.0 : std::sin(phi), 0});
      }
      break;
    case BevelProfile::chamfer:
      stops_ = {{0, 0, 0}, {1, 1, 0}};
      break;
    case BevelProfile::step:
      stops_.push_back({0, 0, 0});
      for (int k = 1; k <= n; ++k) {
        stops_.push_back({double(k) / n, double(k - 1) / n, 0});
        stops_.push_back({double(k) / n, double(k) / n, 0});
      }
      break;
  }
  // The rings, each inset from the one before; once one is empty the rest are too.
  if (rings_.size() < stops_.size()) rings_.resize(stops_.size());  // no ring moves while insetting
  rings_[0] = boundaries;
  std::size_t rings = 1;
  double ringInset = 0;  // em, of the last ring
  const std::size_t bound = kPointsPerBoundaryPoint * boundaries.points.size() + kExtraPoints;
  for (Stop& stop : stops_) {
    const double inset = stop.inset * style.width;
    const FlatOutline& last = rings_[rings - 1];
    if (inset - ringInset >= kRingSpacing && !last.points.empty()) {
      Inset(last, inset - ringInset, rings_[rings]);
      if (solution_.size() + rings_[rings].points.size() > bound) {
        why = "an inset of " + std::to_string(inset) + " em makes more than " + std::to_string(bound) + " points";
        return false;
      }
      ringInset = inset;
      ++rings;
    }
    stop.ring = static_cast<int>(rings - 1);
  }
  if (normals_.size() < rings) normals_.resize(rings);
  for (std::size_t r = 0; r < rings; ++r) RingNormals(rings_[r], normals_[r]);
  bool ok = true;
  for (std::size_t s = 0; ok && s + 1 < stops_.size(); ++s) {
    const Stop &outer = stops_[s], &inner = stops_[s + 1];
    if (outer.ring != inner.ring) {
      AddBand(outer, inner, style, why, ok, surface);
    } else if (outer.height != inner.height && !rings_[outer.ring].points.empty()) {
      AddRiser(outer, inner, style, surface);
    }
  }
  if (!ok) return false;
  face = rings_[stops_.back().ring];
  if (mitred_ && !triangulation_.Run(face, kGrid)) {  // Clipper's face goes to GLU when need be
    why = "the face inset by " + std::to_string(style.width) + " em cannot be filled";
    return false;
  }
  return true;
}

// The area between the outer stop's ring and the inner one's, at their heights: normals across
// the width and depth of a round profile's ellipse there, else those of the band's slope.
void OutlineBevel::AddBand(const Stop& outer, const Stop& inner, const BevelStyle& style, std::string& why, bool& ok,
                           BevelSurface& surface) {
  const FlatOutline &a = rings_[outer.ring], &b = rings_[inner.ring];
  band_.Clear();
  bandRing_.clear();
  bandPoint_.clear();
  for (std::size_t c = 0; c < a.ContourCount(); ++c) {
    band_.starts.push_back(band_.points.size());
    for (std::size_t i = a.Begin(c); i < a.End(c); ++i) {
      band_.points.push_back(a.points[i]);
      bandRing_.push_back(0);
      bandPoint_.push_back(static_cast<std::uint32_t>(i));
    }
  }
  for (std::size_t c = 0; c < b.ContourCount(); ++c) {  // turned round: the fill is outside them
    band_.starts.push_back(band_.points.size());
    for (std::size_t i = b.End(c); i-- > b.Begin(c);) {
      band_.points.push_back(b.points[i]);
      bandRing_.push_back(1);
      bandPoint_.push_back(static_cast<std::uint32_t>(i));
    }
  }
  if (!triangulation_.Run(band_, kGrid)) {
    ok = false;
    why = "the band between the insets of " + std::to_string(outer.inset * style.width) + " and " +
          std::to_string(inner.inset * style.width) + " em cannot be filled";
    return;
  }
  const double w = style.width, d = style.depth;
  const Stop* stops[2] = {&outer, &inner};
  const std::vector<Vec2>* normals[2] = {&normals_[outer.ring], &normals_[inner.ring]};
  auto normalAt = [&](int side, Vec2 n2) {
    double across, up;  // the normal's parts along the outward normal in the plane and along z
    if (style.profile == BevelProfile::round) {
      across = d * (1 - stops[side]->inset), up = w * stops[side]->height;
    } else {
      across = d * (inner.height - outer.height), up = w * (inner.inset - outer.inset);
    }
    const double length = std::hypot(across, up);
    if (length <= 0) return std::array<double, 3>{0, 0, 1};
    return std::array<double, 3>{across / length * n2.x, across / length * n2.y, up / length};
  };
  // Each triangle takes the profile's normal at a corner where that lies within the crease of
  // its own facet's, else the facet's (where the band closes over a stroke, at one ring's
  // height); a strip runs on while its triangles agree on the normals of the corners they share.
  corners_.resize(band_.points.size());
  for (std::size_t point = 0; point < band_.points.size(); ++point) {
    const int side = static_cast<int>(bandRing_[point]);
    const Vec2 q = band_.points[point].p;
    const auto nrm = normalAt(side, (*normals[side])[bandPoint_[point]]);
    corners_[point] = {{float(q.x), float(q.y), float(-d * (1 - stops[side]->height))},
                       {float(nrm[0]), float(nrm[1]), float(nrm[2])}};
  }
  auto cornerOf = [&](std::uint32_t point) { return corners_[point]; };
  auto put = [&](const Corner& c) {
    surface.vertices.insert(surface.vertices.end(), {c.p[0], c.p[1], c.p[2], c.n[0], c.n[1], c.n[2]});
  };
  const std::uint32_t* strip = triangulation_.Points().data();
  for (const std::uint32_t size : triangulation_.StripSizes()) {
    std::size_t stripStart = surface.vertices.size();
    Corner last[2];  // the output strip's last two corners; none when it is to start anew
    bool open = false;
    auto close = [&] {
      if (open) surface.stripSizes.push_back(static_cast<unsigned>((surface.vertices.size() - stripStart) / 6));
      open = false;
    };
    for (std::uint32_t k = 0; k + 2 < size; ++k) {
      // Triangle k under the strip's rule, in its own turn.
      const std::uint32_t i0 = strip[k % 2 == 0 ? k : k + 1], i1 = strip[k % 2 == 0 ? k + 1 : k], i2 = strip[k + 2];
      if (i0 == i1 || i1 == i2 || i2 == i0) continue;
      Corner c[3] = {cornerOf(i0), cornerOf(i1), cornerOf(i2)};
      const double ux = c[1].p[0] - c[0].p[0], uy = c[1].p[1] - c[0].p[1], uz = c[1].p[2] - c[0].p[2];
      const double vx = c[2].p[0] - c[0].p[0], vy = c[2].p[1] - c[0].p[1], vz = c[2].p[2] - c[0].p[2];
      double f[3] = {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
      const double length = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
      if (length <= 0) continue;
      for (double& x : f) x /= length;
      for (Corner& corner : c) {
        if (corner.n[0] * f[0] + corner.n[1] * f[1] + corner.n[2] * f[2] < kBandCreaseCosine) {
          corner.n = {float(f[0]), float(f[1]), float(f[2])};
        }
      }
      // In strip order: even triangles a b c, odd ones b a c.
      const Corner& a = k % 2 == 0 ? c[0] : c[1];
      const Corner& b = k % 2 == 0 ? c[1] : c[0];
      const std::size_t placed = open ? (surface.vertices.size() - stripStart) / 6 : 0;
      if (open && placed % 2 == k % 2 && last[0] == a && last[1] == b) {
        put(c[2]);
      } else {
        close();
        stripStart = surface.vertices.size();
        open = true;
        if (k % 2 == 1) put(a);  // an odd triangle starts at an odd place
        put(a);
        put(b);
        put(c[2]);
      }
      last[0] = b;
      last[1] = c[2];
    }
    close();
    strip += size;
  }
}

// A vertical wall along the ring both stops share, from the lower one's height up to the
// higher one's, one strip round each of the ring's contours.
void OutlineBevel::AddRiser(const Stop& low, const Stop& high, const BevelStyle& style, BevelSurface& surface) {
  const FlatOutline& ring = rings_[low.ring];
  const std::vector<Vec2>& normals = normals_[low.ring];
  const float zLow = float(-style.depth * (1 - low.height)), zHigh = float(-style.depth * (1 - high.height));
  for (std::size_t c = 0; c < ring.ContourCount(); ++c) {
    const std::size_t begin = ring.Begin(c), count = ring.End(c) - begin;
    for (std::size_t k = 0; k <= count; ++k) {
      const std::size_t i = begin + (k == count ? 0 : k);
      const float x = float(ring.points[i].p.x), y = float(ring.points[i].p.y);
      const float nx = float(normals[i].x), ny = float(normals[i].y);
      surface.vertices.insert(surface.vertices.end(), {x, y, zHigh, nx, ny, 0, x, y, zLow, nx, ny, 0});
    }
    surface.stripSizes.push_back(static_cast<unsigned>(2 * (count + 1)));
  }
}

}  // namespace glintara::outline
