// Judges any captured mesh as a solid: edge pairing over vertices identified by position, the
// volume by the divergence theorem, crossings by CGAL on the mesh the triangles make.
#include "support/closed_solid.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Surface_mesh.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>

namespace glintara::test {
namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;

std::string Where(const MeshVertex& a, const MeshVertex& b) {
  char text[160];
  std::snprintf(text, sizeof text, "(%.5f, %.5f, %.4f)-(%.5f, %.5f, %.4f)", a.x, a.y, a.z, b.x, b.y, b.z);
  return text;
}

}  // namespace

// Runs in two stages. One pass over the triangles gathers volume, front area, section and directed
// edges while checking normals; the edge and volume checks follow, and CGAL's crossing test runs
// only on a mesh that has passed them. The measurements are filled in even when a fault is
// reported.
ClosedSolidReport CheckClosedSolid(const ListCapture& capture, double sectionZ) {
  ClosedSolidReport report;
  auto fault = [&](const std::string& what) {
    // Only the first fault is kept, so the order of the checks decides which one a caller sees.
    if (report.fault.empty()) report.fault = what;
  };
  std::map<std::array<long, 3>, std::size_t> ids;
  std::vector<MeshVertex> byId;
  // Numbers positions in order of first appearance on a grid of 1e-5, so x = 0.5 gives key 50000.
  // The first vertex at a position supplies its coordinates from then on; normals are still read
  // from each triangle's own corners.
  auto id = [&](const MeshVertex& v) {
    const std::array<long, 3> key{std::lround(v.x * 1e5), std::lround(v.y * 1e5), std::lround(v.z * 1e5)};
    const auto [at, added] = ids.emplace(key, byId.size());
    if (added) byId.push_back(v);
    return at->second;
  };
  std::vector<std::array<std::size_t, 3>> faces;
  std::map<std::pair<std::size_t, std::size_t>, int> directed;
  for (const MeshTriangle& t : capture.triangles) {
    const std::array<std::size_t, 3> f{id(t[0]), id(t[1]), id(t[2])};
    // Left in, corners (4, 4, 7) would count edges 4-7 and 7-4 once more each and upset the
    // pairing below.
    if (f[0] == f[1] || f[1] == f[2] || f[2] == f[0]) continue;  // a strip's joint, covering nothing
    const MeshVertex &a = byId[f[0]], &b = byId[f[1]], &c = byId[f[2]];
    const double ux = b.x - a.x, uy = b.y - a.y, uz = double(b.z) - a.z;
    const double vx = c.x - a.x, vy = c.y - a.y, vz = double(c.z) - a.z;
    // The cross product of two sides: it points where the winding faces, and its length g is twice
    // the triangle's area.
    const double gx = uy * vz - uz * vy, gy = uz * vx - ux * vz, gz = ux * vy - uy * vx;
    const double g = std::sqrt(gx * gx + gy * gy + gz * gz);
    for (const MeshVertex& v : t) {
      const double length = std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz);
      if (std::abs(length - 1) > 1e-4) fault("normal of length " + std::to_string(length) + " at " + Where(v, v));
      // Slivers with g up to 1e-9 are exempt, as their computed direction is mostly rounding.
      if (g > 1e-9 && (gx * v.nx + gy * v.ny + gz * v.nz) <= 0) fault("triangle wound against its normals at " + Where(a, b));
    }
    if (std::abs(a.z) < 1e-5 && std::abs(b.z) < 1e-5 && std::abs(c.z) < 1e-5 && gz > 0) report.frontArea += gz / 2;
    // Signed volume of the tetrahedron from the origin to this triangle; over a closed mesh the
    // parts outside the solid cancel.
    report.volume += (a.x * (double(b.y) * c.z - double(b.z) * c.y) + a.y * (double(b.z) * c.x - double(b.x) * c.z) +
                      a.z * (double(b.x) * c.y - double(b.y) * c.x)) / 6;
    for (int i = 0; i < 3; ++i) ++directed[{f[i], f[(i + 1) % 3]}];
    faces.push_back(f);
    // The cut: where the triangle's edges cross the plane.
    std::vector<Point2> cut;
    for (int i = 0; i < 3; ++i) {
      const MeshVertex &p = byId[f[i]], &q = byId[f[(i + 1) % 3]];
      if ((p.z - sectionZ) * (q.z - sectionZ) < 0) {
        // With p.z = -1, q.z = 0 and sectionZ = -0.5, s is 0.5, the edge's midpoint.
        const double s = (sectionZ - p.z) / (double(q.z) - p.z);
        cut.push_back({p.x + s * (q.x - p.x), p.y + s * (q.y - p.y)});
      }
    }
    if (cut.size() == 2) report.section.push_back({cut[0], cut[1]});
  }
  for (const auto& [edge, count] : directed) {
    const auto reverse = directed.find({edge.second, edge.first});
    const int back = reverse == directed.end() ? 0 : reverse->second;
    if (count != 1 || back != 1) {
      fault("edge " + Where(byId[edge.first], byId[edge.second]) + " has " + std::to_string(count) +
            " triangles running one way and " + std::to_string(back) + " the other");
    }
  }
  // A cube with winding and normals both reversed passes every earlier check and is caught here,
  // with volume -1. The negated comparison also catches NaN.
  if (!(report.volume > 0)) fault("volume " + std::to_string(report.volume) + " em³ is not positive");
  if (!report.fault.empty() || faces.empty()) return report;
  std::vector<Kernel::Point_3> points;
  // Points keep the order of their ids, because the faces index into them.
  for (const MeshVertex& v : byId) points.emplace_back(v.x, v.y, v.z);
  Mesh mesh;
  CGAL::Polygon_mesh_processing::polygon_soup_to_polygon_mesh(points, faces, mesh);
  std::vector<std::pair<Mesh::Face_index, Mesh::Face_index>> crossing;
  CGAL::Polygon_mesh_processing::self_intersections(mesh, std::back_inserter(crossing));
  if (!crossing.empty()) {
    auto corner = [&](Mesh::Face_index f) { return mesh.point(mesh.target(mesh.halfedge(f))); };
    const Kernel::Point_3 p = corner(crossing[0].first);
    char text[200];
    std::snprintf(text, sizeof text, "%zu pairs of triangles cross, the first near (%.5f, %.5f, %.4f)",
                  crossing.size(), p.x(), p.y(), p.z());
    fault(text);
  }
  return report;
}

}  // namespace glintara::test
