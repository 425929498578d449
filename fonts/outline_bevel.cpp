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

BevelStyle OutlineBevel::WithinDeviation(const BevelStyle& style, double deviation) {
  BevelStyle s = style;
  if (s.profile != BevelProfile::round) return s;
  // A chord over dφ of the quarter ellipse lies within r (1 − cos(dφ / 2)) of it, r its larger axis.
  const double radius = std::max(s.width, s.depth);
  int segments = std::min(2, s.segments);  // a ring between the ends carries the highlight's normal
  while (segments < s.segments && radius * (1 - std::cos(M_PI / 4 / segments)) > deviation / 4) ++segments;
  s.segments = segments;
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

bool OutlineBevel::Inset(const FlatOutline& from, double by, FlatOutline& to) {
  if (mitred_ && MitredInset(from, by, to)) return true;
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
  return false;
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
                       BevelSurface& surface, std::string& why, BevelMesh* mesh) {
  mitred_ = true;
  if (RunOnce(boundaries, style, face, surface, why, mesh)) return true;
  mitred_ = false;
  why.clear();
  return RunOnce(boundaries, style, face, surface, why, mesh);
}

bool OutlineBevel::RunOnce(const FlatOutline& boundaries, const BevelStyle& style, FlatOutline& face,
                           BevelSurface& surface, std::string& why, BevelMesh* mesh) {
  surface.Clear();
  face.Clear();
  if (mesh != nullptr) mesh->Clear();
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
  ringMitred_.assign(stops_.size(), 0);
  std::size_t rings = 1;
  double ringInset = 0;  // em, of the last ring
  const std::size_t bound = kPointsPerBoundaryPoint * boundaries.points.size() + kExtraPoints;
  for (Stop& stop : stops_) {
    const double inset = stop.inset * style.width;
    const FlatOutline& last = rings_[rings - 1];
    if (inset - ringInset >= kRingSpacing && !last.points.empty()) {
      ringMitred_[rings] = Inset(last, inset - ringInset, rings_[rings]);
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
  // The mesh's vertices: each ring's points once per height it stands at.
  stopFirst_.assign(stops_.size(), 0);
  for (std::size_t s = 0; mesh != nullptr && s < stops_.size(); ++s) {
    const Stop& stop = stops_[s];
    if (s > 0 && stop.ring == stops_[s - 1].ring && stop.height == stops_[s - 1].height) {
      stopFirst_[s] = stopFirst_[s - 1];
      continue;
    }
    stopFirst_[s] = static_cast<std::uint32_t>(mesh->positions.size());
    const double z = -style.depth * (1 - stop.height);
    for (const OutlinePoint& p : rings_[stop.ring].points) mesh->positions.push_back({p.p.x, p.p.y, z});
  }
  bool ok = true;
  for (std::size_t s = 0; ok && s + 1 < stops_.size(); ++s) {
    const Stop &outer = stops_[s], &inner = stops_[s + 1];
    if (outer.ring != inner.ring) {
      AddBand(s, style, why, ok, surface, mesh);
    } else if (outer.height != inner.height && !rings_[outer.ring].points.empty()) {
      AddRiser(s, style, surface, mesh);
    }
  }
  if (!ok) return false;
  if (mesh != nullptr) mesh->outlineFirst = stopFirst_.front(), mesh->faceFirst = stopFirst_.back();
  face = rings_[stops_.back().ring];
  if (mitred_ && !triangulation_.Run(face, kGrid)) {  // Clipper's face goes to GLU when need be
    why = "the face inset by " + std::to_string(style.width) + " em cannot be filled";
    return false;
  }
  return true;
}

// The area between the outer stop's ring and the inner one's, at their heights: normals across
// the width and depth of a round profile's ellipse there, else those of the band's slope.
void OutlineBevel::AddBand(std::size_t outerStop, const BevelStyle& style, std::string& why, bool& ok,
                           BevelSurface& surface, BevelMesh* mesh) {
  const Stop &outer = stops_[outerStop], &inner = stops_[outerStop + 1];
  if (AddQuadBand(outerStop, style, surface, mesh)) return;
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
  if (mesh != nullptr) {
    const std::uint32_t first[2] = {stopFirst_[outerStop], stopFirst_[outerStop + 1]};
    auto vertex = [&](std::uint32_t point) { return first[bandRing_[point]] + bandPoint_[point]; };
    const std::uint32_t* strip = triangulation_.Points().data();
    for (const std::uint32_t size : triangulation_.StripSizes()) {
      for (std::uint32_t k = 0; k + 2 < size; ++k) {
        const std::uint32_t i0 = strip[k % 2 == 0 ? k : k + 1], i1 = strip[k % 2 == 0 ? k + 1 : k], i2 = strip[k + 2];
        if (i0 == i1 || i1 == i2 || i2 == i0) continue;
        mesh->triangles.push_back({vertex(i0), vertex(i1), vertex(i2)});
      }
      strip += size;
    }
  }
  const double d = style.depth;
  const Stop* stops[2] = {&outer, &inner};
  const std::vector<Vec2>* normals[2] = {&normals_[outer.ring], &normals_[inner.ring]};
  auto normalAt = [&](int side, Vec2 n2) { return ProfileNormal(outerStop, side, n2, style); };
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

// The profile's unit normal at a point of the band below outerStop, on its outer ring (side 0)
// or inner one (1), whose outward unit normal in the plane is inPlane: across the width and
// depth of a round profile's ellipse there, else that of the band's slope.
std::array<double, 3> OutlineBevel::ProfileNormal(std::size_t outerStop, int side, Vec2 inPlane,
                                                  const BevelStyle& style) const {
  const Stop &outer = stops_[outerStop], &inner = stops_[outerStop + 1];
  const Stop& at = side == 0 ? outer : inner;
  const double w = style.width, d = style.depth;
  double across, up;  // the normal's parts along the outward normal in the plane and along z
  if (style.profile == BevelProfile::round) {
    across = d * (1 - at.inset), up = w * at.height;
  } else {
    across = d * (inner.height - outer.height), up = w * (inner.inset - outer.inset);
  }
  const double length = std::hypot(across, up);
  if (length <= 0) return {0, 0, 1};
  return {across / length * inPlane.x, across / length * inPlane.y, up / length};
}

// The band between a ring and the mitred inset made point by point from it, as one strip of
// quads per contour (point i of each ring to point i + 1), the profile's normal at every
// corner. Returns false, adding nothing, when the inner ring was not made so from the outer,
// or when a quad's corner normal strays beyond the crease from its facet's (the band is then
// filled by the triangulation, whose facets take the crease).
bool OutlineBevel::AddQuadBand(std::size_t outerStop, const BevelStyle& style, BevelSurface& surface,
                               BevelMesh* mesh) {
  const Stop &outer = stops_[outerStop], &inner = stops_[outerStop + 1];
  if (inner.ring != outer.ring + 1 || !ringMitred_[inner.ring]) return false;
  const FlatOutline &a = rings_[outer.ring], &b = rings_[inner.ring];
  if (a.points.size() != b.points.size() || a.starts != b.starts) return false;
  const float za = float(-style.depth * (1 - outer.height)), zb = float(-style.depth * (1 - inner.height));
  corners_.resize(2 * a.points.size());
  for (std::size_t i = 0; i < a.points.size(); ++i) {
    const auto na = ProfileNormal(outerStop, 0, normals_[outer.ring][i], style);
    const auto nb = ProfileNormal(outerStop, 1, normals_[inner.ring][i], style);
    corners_[2 * i] = {{float(b.points[i].p.x), float(b.points[i].p.y), zb}, {float(nb[0]), float(nb[1]), float(nb[2])}};
    corners_[2 * i + 1] = {{float(a.points[i].p.x), float(a.points[i].p.y), za},
                           {float(na[0]), float(na[1]), float(na[2])}};
  }
  // Each quad's two triangles, inner i, outer i, inner j and inner j, outer i, outer j, wound
  // counter-clockwise seen from above (the fill lies left of each ring's edges).
  auto agrees = [&](const Corner& p, const Corner& q, const Corner& r) {
    const double ux = q.p[0] - p.p[0], uy = q.p[1] - p.p[1], uz = q.p[2] - p.p[2];
    const double vx = r.p[0] - p.p[0], vy = r.p[1] - p.p[1], vz = r.p[2] - p.p[2];
    double f[3] = {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
    const double length = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    if (!(length > 0)) return false;
    for (const Corner* c : {&p, &q, &r}) {
      if ((c->n[0] * f[0] + c->n[1] * f[1] + c->n[2] * f[2]) / length < kBandCreaseCosine) return false;
    }
    return true;
  };
  for (std::size_t c = 0; c < a.ContourCount(); ++c) {
    const std::size_t begin = a.Begin(c), end = a.End(c);
    for (std::size_t i = begin; i < end; ++i) {
      const std::size_t j = i + 1 == end ? begin : i + 1;
      const Corner &ii = corners_[2 * i], &oi = corners_[2 * i + 1], &ij = corners_[2 * j], &oj = corners_[2 * j + 1];
      if (!agrees(ii, oi, ij) || !agrees(ij, oi, oj)) return false;
    }
  }
  for (std::size_t c = 0; c < a.ContourCount(); ++c) {
    const std::size_t begin = a.Begin(c), end = a.End(c);
    for (std::size_t k = begin; k <= end; ++k) {
      const std::size_t i = k == end ? begin : k;
      for (const Corner& corner : {corners_[2 * i], corners_[2 * i + 1]}) {
        surface.vertices.insert(surface.vertices.end(), {corner.p[0], corner.p[1], corner.p[2], corner.n[0],
                                                         corner.n[1], corner.n[2]});
      }
    }
    surface.stripSizes.push_back(static_cast<unsigned>(2 * (end - begin + 1)));
    if (mesh == nullptr) continue;
    const std::uint32_t outerFirst = stopFirst_[outerStop], innerFirst = stopFirst_[outerStop + 1];
    for (std::size_t i = begin; i < end; ++i) {
      const auto p = static_cast<std::uint32_t>(i), q = static_cast<std::uint32_t>(i + 1 == end ? begin : i + 1);
      mesh->triangles.push_back({innerFirst + p, outerFirst + p, innerFirst + q});
      mesh->triangles.push_back({innerFirst + q, outerFirst + p, outerFirst + q});
    }
  }
  return true;
}

// A vertical wall along the ring both stops share, from the lower one's height up to the
// higher one's, one strip round each of the ring's contours.
void OutlineBevel::AddRiser(std::size_t lowStop, const BevelStyle& style, BevelSurface& surface, BevelMesh* mesh) {
  const Stop &low = stops_[lowStop], &high = stops_[lowStop + 1];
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
    if (mesh == nullptr) continue;
    // The fill lies left of each edge i → j, so the riser faces right.
    const std::uint32_t lowFirst = stopFirst_[lowStop], highFirst = stopFirst_[lowStop + 1];
    for (std::size_t k = 0; k < count; ++k) {
      const auto i = static_cast<std::uint32_t>(begin + k), j = static_cast<std::uint32_t>(begin + (k + 1) % count);
      mesh->triangles.push_back({highFirst + i, lowFirst + i, lowFirst + j});
      mesh->triangles.push_back({highFirst + i, lowFirst + j, highFirst + j});
    }
  }
}

}  // namespace glintara::outline
