// A closed triangle mesh as mesh files hold it: joining solids, and the normals the files
// carry for faces and for welded vertices.
#include "mesh/indexed_solid.h"

#include <cmath>

namespace glintara::mesh {
namespace {

using Vec = std::array<double, 3>;
Vec Sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec CrossOf(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double DotOf(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
// Scales to length 1. The negated test catches a length that is not a number as well as zero, and
// both give the zero vector instead of a division by zero.
std::array<float, 3> Unit(const Vec& v) {
  const double len = std::sqrt(DotOf(v, v));
  if (!(len > 0)) return {0, 0, 0};
  return {static_cast<float>(v[0] / len), static_cast<float>(v[1] / len), static_cast<float>(v[2] / len)};
}

}  // namespace

void IndexedSolid::Append(const IndexedSolid& other) {
  // Taken before the insert, while it still counts our own vertices: after 8 of them, the other's
  // triangle {0, 1, 2} becomes {8, 9, 10}.
  const auto base = static_cast<std::uint32_t>(positions.size());
  positions.insert(positions.end(), other.positions.begin(), other.positions.end());
  // No exact reserve: a solid appended piece by piece grows geometrically, in linear time.
  for (const auto& t : other.triangles) triangles.push_back({t[0] + base, t[1] + base, t[2] + base});
}

std::vector<std::array<float, 3>> FaceNormals(const IndexedSolid& solid) {
  std::vector<std::array<float, 3>> normals;
  normals.reserve(solid.triangles.size());
  for (const auto& t : solid.triangles) {
    const Vec& a = solid.positions[t[0]];
    normals.push_back(Unit(CrossOf(Sub(solid.positions[t[1]], a), Sub(solid.positions[t[2]], a))));
  }
  return normals;
}

std::vector<std::array<float, 3>> VertexNormals(const IndexedSolid& solid) {
  std::vector<Vec> sums(solid.positions.size(), Vec{0, 0, 0});
  for (const auto& t : solid.triangles) {
    const Vec n = CrossOf(Sub(solid.positions[t[1]], solid.positions[t[0]]),
                          Sub(solid.positions[t[2]], solid.positions[t[0]]));
    const double len = std::sqrt(DotOf(n, n));
    // A triangle without area has no direction to add, and dividing by its length would spoil the
    // sums of its corners.
    if (!(len > 0)) continue;
    for (int k = 0; k < 3; ++k) {
      const Vec& p = solid.positions[t[k]];
      const Vec u = Sub(solid.positions[t[(k + 1) % 3]], p), v = Sub(solid.positions[t[(k + 2) % 3]], p);
      // The angle between the two edges leaving corner k, from 0 to pi; atan2 stays accurate for
      // very thin corners, where an arc cosine would not. Weighting by angle makes the result
      // independent of how a flat face is cut: a square's corner counts 90 degrees whole or as 45
      // + 45.
      const double angle = std::atan2(std::sqrt(DotOf(CrossOf(u, v), CrossOf(u, v))), DotOf(u, v));
      for (int i = 0; i < 3; ++i) sums[t[k]][i] += angle * n[i] / len;
    }
  }
  std::vector<std::array<float, 3>> normals;
  normals.reserve(sums.size());
  for (const Vec& s : sums) normals.push_back(Unit(s));
  return normals;
}

}  // namespace glintara::mesh
