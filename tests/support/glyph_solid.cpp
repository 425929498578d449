// Judges a captured glyph mesh as a solid: edge pairing over vertices identified by position,
// the front cap's boundary loops traced for the holes, the volume by the divergence theorem.
#include "support/glyph_solid.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace glintara::test {
namespace {

// Sorts the triangles of a captured mesh onto the front cap, the back cap or a wall, and tests
// whether together they enclose a solid. CheckSolid makes three passes that build on each other:
// over the triangles, summing area and volume and recording directed edges; over those edges,
// pairing each with its reverse and collecting the front cap's boundary; and over that boundary,
// walking its loops. A fault does not stop the work: the first is kept and the numbers are still
// filled in.
struct V3 {
  double x, y, z;
};
V3 Sub(const MeshVertex& a, const MeshVertex& b) { return {a.x - b.x, a.y - b.y, (double)a.z - b.z}; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Norm(V3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

bool Near(double a, double b) { return std::abs(a - b) <= 1e-5; }

// The values are also bit positions in Use::kinds: kWall is 2, so its bit is 4.
enum Kind { kFront, kBack, kWall, kStray };

std::string Describe(const MeshVertex& a, const MeshVertex& b) {
  char text[160];
  std::snprintf(text, sizeof text, "(%.5f, %.5f, %.4f)-(%.5f, %.5f, %.4f)", a.x, a.y, a.z, b.x, b.y, b.z);
  return text;
}

}  // namespace

SolidReport CheckSolid(const ListCapture& capture, float depth, double creaseCosine) {
  SolidReport report;
  auto fault = [&](const std::string& what) {
    if (report.fault.empty()) report.fault = what;
  };
  std::map<std::array<long, 3>, int> ids;
  std::vector<MeshVertex> byId;
  auto id = [&](const MeshVertex& v) {
    // Snaps positions to a grid of 1e-5, so x = 0.123456 becomes 12346. Normals are left out of
    // the key: faces that meet at a crease share vertices though their normals differ.
    const std::array<long, 3> key{std::lround(v.x * 1e5), std::lround(v.y * 1e5), std::lround(v.z * 1e5)};
    const auto [at, added] = ids.emplace(key, static_cast<int>(ids.size()));
    if (added) byId.push_back(v);
    return at->second;
  };
  struct Use {
    int count = 0;
    int kinds = 0;  // bit per Kind of the triangles using the edge this way
  };
  std::map<std::pair<int, int>, Use> directed;
  for (const MeshTriangle& t : capture.triangles) {
    // A strip joint a, a, b would add the edges a→b and b→a once more and break the pairing.
    if (HasRepeatedCorner(t)) continue;
    const V3 g = Cross(Sub(t[1], t[0]), Sub(t[2], t[0]));
    bool front = true, back = true, side = true;
    for (const MeshVertex& v : t) {
      front &= Near(v.z, 0) && v.nx == 0 && v.ny == 0 && v.nz == 1;
      back &= Near(v.z, -depth) && v.nx == 0 && v.ny == 0 && v.nz == -1;
      side &= v.nz == 0 && (Near(v.z, 0) || Near(v.z, -depth));
      const double length = std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz);
      if (std::abs(length - 1) > 1e-4) fault("normal of length " + std::to_string(length) + " at " + Describe(v, v));
      // The cosine of the angle between facet and vertex normal. In a sliver the direction of g is
      // unreliable, so the two tests below pass over it.
      const double along = (g.x * v.nx + g.y * v.ny + g.z * v.nz) / (Norm(g) * length);
      if (Norm(g) > 1e-9 && along <= 0) fault("triangle wound against its normals at " + Describe(t[0], t[1]));
      if (side && Norm(g) > 1e-9 && along < creaseCosine - 1e-3) {
        fault("wall normal " + std::to_string(std::acos(std::min(1.0, along)) * 180 / M_PI) +
              "° off its facet at " + Describe(v, v));
      }
    }
    const Kind kind = front ? kFront : back ? kBack : side ? kWall : kStray;
    if (kind == kStray) fault("triangle neither on a cap nor on a wall at " + Describe(t[0], t[1]));
    if (kind == kFront) report.frontArea += g.z / 2;
    // Signed volume of the tetrahedron from the origin to the triangle: corners (1,0,0), (0,1,0),
    // (0,0,1) give 1/6. Over a closed mesh the parts outside the solid cancel.
    report.volume += (t[0].x * (double(t[1].y) * t[2].z - double(t[1].z) * t[2].y) +
                      t[0].y * (double(t[1].z) * t[2].x - double(t[1].x) * t[2].z) +
                      t[0].z * (double(t[1].x) * t[2].y - double(t[1].y) * t[2].x)) / 6;
    for (int i = 0; i < 3; ++i) {
      Use& use = directed[{id(t[i]), id(t[(i + 1) % 3])}];
      ++use.count;
      use.kinds |= 1 << kind;
    }
  }
  // Closed and consistently wound: each directed edge meets its reverse exactly once. A wall
  // edge on the front face is met by the front cap, else the wall stands inside the solid.
  std::map<int, std::vector<int>> capBoundaryFrom;  // front-cap boundary: vertex → next vertices
  for (const auto& [edge, use] : directed) {
    const auto reverse = directed.find({edge.second, edge.first});
    const int back = reverse == directed.end() ? 0 : reverse->second.count;
    const MeshVertex &a = byId[edge.first], &b = byId[edge.second];
    // An open border gives 1 and 0; a neighbour wound the wrong way gives 2 and 0.
    if (use.count != 1 || back != 1) {
      fault("edge " + Describe(a, b) + " has " + std::to_string(use.count) + " triangles running one way and " +
            std::to_string(back) + " the other");
      continue;
    }
    if ((use.kinds & (1 << kWall)) && Near(a.z, 0) && Near(b.z, 0)) {
      if (!(reverse->second.kinds & (1 << kFront))) fault("wall inside the solid along " + Describe(a, b));
    }
    // Edges keep the cap's direction, so outer loops run counter-clockwise and holes clockwise.
    if ((use.kinds & (1 << kFront)) && !(reverse->second.kinds & (1 << kFront))) {
      capBoundaryFrom[edge.first].push_back(edge.second);
    }
  }
  const double expected = report.frontArea * depth;
  // The tolerance is relative, with expected floored at 1e-3 so that near-zero volumes still allow
  // 1e-7 of rounding.
  if (std::abs(report.volume - expected) > 1e-4 * std::max(expected, 1e-3)) {
    fault("volume " + std::to_string(report.volume) + " em³ is not front area × depth " + std::to_string(expected));
  }
  // Boundary loops of the front cap; where loops touch at a point, each turns furthest left.
  std::map<std::pair<int, int>, bool> used;
  for (const auto& [start, nexts] : capBoundaryFrom) {
    for (int first : nexts) {
      if (used[{start, first}]) continue;
      double area = 0;
      int edges = 0;
      int from = start, to = first;
      for (size_t steps = 0; steps <= directed.size() && !used[{from, to}]; ++steps) {
        used[{from, to}] = true;
        ++edges;
        const MeshVertex &a = byId[from], &b = byId[to];
        // Shoelace sum: twice the signed area, negative for a clockwise loop.
        area += double(a.x) * b.y - double(b.x) * a.y;
        int best = -1;
        double bestTurn = -10;
        // The lookup may insert an empty entry; in a std::map that leaves the outer loop's
        // iterators valid, and an empty entry starts no loop.
        for (int next : capBoundaryFrom[to]) {
          if (used[{to, next}]) continue;
          const MeshVertex& c = byId[next];
          const double ux = b.x - a.x, uy = b.y - a.y, vx = c.x - b.x, vy = c.y - b.y;
          // Positive is a left turn: from (1,0) to (0,1) gives π/2. The start value -10 lies below
          // atan2's range, so the first candidate is accepted.
          const double turn = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
          if (turn > bestTurn) bestTurn = turn, best = next;
        }
        if (best < 0) break;
        from = to;
        to = best;
      }
      if (area < 0) report.holeAreas.push_back(-area / 2);
      if (area > 0) ++report.outerLoops;
      report.loopEdges.push_back(edges);
    }
  }
  return report;
}

}  // namespace glintara::test
