// The solid of an area pushed back along -z: the cap triangulation's strips as indexed
// triangles, front and back, and two triangles of wall per boundary edge; the bevel's bands by
// index, mirrored to the back.
#include "mesh/extruded_solid.h"

#include "fonts/cap_triangulation.h"
#include "fonts/outline_bevel.h"
#include "fonts/outline_union.h"

namespace glintara::mesh {
namespace {

// The caps of a triangulation by index: each strip's triangles with their points counted from
// `front` facing +z, and their mirrors counted from `back` facing -z. Triangle k of a strip has
// points k, k+1, k+2, taken as k+1, k, k+2 for odd k; those with a repeated corner cover nothing
// and are left out.
void AppendCaps(const outline::CapTriangulation& triangulation, std::uint32_t front, std::uint32_t back,
                IndexedSolid& solid) {
  const std::uint32_t* point = triangulation.Points().data();
  for (const std::uint32_t size : triangulation.StripSizes()) {
    for (std::uint32_t k = 0; k + 2 < size; ++k) {
      std::uint32_t a = point[k], b = point[k + 1];
      const std::uint32_t c = point[k + 2];
      if (k % 2 == 1) std::swap(a, b);
      if (a == b || b == c || a == c) continue;
      solid.triangles.push_back({front + a, front + b, front + c});
      solid.triangles.push_back({back + a, back + c, back + b});
    }
    point += size;
  }
}

// Two triangles of wall per boundary edge i → j, between the rings of boundary points counted
// from `front` and from `back`: the fill lies left of each edge, so its wall faces right.
void AppendWalls(const outline::FlatOutline& boundaries, std::uint32_t front, std::uint32_t back,
                 IndexedSolid& solid) {
  for (std::size_t c = 0; c < boundaries.ContourCount(); ++c) {
    const auto begin = static_cast<std::uint32_t>(boundaries.Begin(c));
    const auto end = static_cast<std::uint32_t>(boundaries.End(c));
    for (std::uint32_t i = begin; i < end; ++i) {
      const std::uint32_t j = i + 1 < end ? i + 1 : begin;
      solid.triangles.push_back({front + i, back + i, back + j});
      solid.triangles.push_back({front + i, back + j, front + j});
    }
  }
}

}  // namespace

bool AppendExtrusion(const outline::FlatOutline& boundaries, double depth, double mmPerEm, IndexedSolid& solid,
                     std::string* error) {
  if (boundaries.points.empty()) return true;
  outline::CapTriangulation triangulation;
  if (!triangulation.Run(boundaries, outline::OutlineUnion::kGrid)) {
    if (error != nullptr) *error = "the letters' caps cannot be triangulated";
    return false;
  }
  const auto base = static_cast<std::uint32_t>(solid.positions.size());
  const auto count = static_cast<std::uint32_t>(boundaries.points.size());
  solid.positions.reserve(solid.positions.size() + 2 * count);
  for (const double z : {0.0, -depth * mmPerEm}) {
    for (const outline::OutlinePoint& p : boundaries.points) {
      solid.positions.push_back({p.p.x * mmPerEm, p.p.y * mmPerEm, z});
    }
  }
  AppendCaps(triangulation, base, base + count, solid);
  AppendWalls(boundaries, base, base + count, solid);
  return true;
}

bool AppendBevelledExtrusion(const outline::FlatOutline& boundaries, double depth, const BevelStyle& style,
                             double mmPerEm, IndexedSolid& solid, std::string* error) {
  if (boundaries.points.empty()) return true;
  outline::OutlineBevel bevel;
  outline::FlatOutline face;
  outline::BevelSurface surface;
  outline::BevelMesh front;
  std::string why;
  if (!bevel.Run(boundaries, style, face, surface, why, &front)) {
    if (error != nullptr) *error = "the letters cannot be bevelled: " + why;
    return false;
  }
  outline::CapTriangulation triangulation;
  if (!face.points.empty() && !triangulation.Run(face, outline::OutlineUnion::kGrid)) {
    if (error != nullptr) *error = "the letters' bevelled faces cannot be triangulated";
    return false;
  }
  // The front bevel's vertices, then their mirrors z → -depth - z at the back.
  const auto base = static_cast<std::uint32_t>(solid.positions.size());
  const auto count = static_cast<std::uint32_t>(front.positions.size());
  solid.positions.reserve(solid.positions.size() + 2 * count);
  for (const bool back : {false, true}) {
    for (const std::array<double, 3>& p : front.positions) {
      solid.positions.push_back({p[0] * mmPerEm, p[1] * mmPerEm, (back ? -depth - p[2] : p[2]) * mmPerEm});
    }
  }
  for (const std::array<std::uint32_t, 3>& t : front.triangles) {
    solid.triangles.push_back({base + t[0], base + t[1], base + t[2]});
    solid.triangles.push_back({base + count + t[0], base + count + t[2], base + count + t[1]});
  }
  const std::uint32_t frontFace = base + front.faceFirst;
  if (!face.points.empty()) AppendCaps(triangulation, frontFace, frontFace + count, solid);
  // The walls between the bevels' outer rings.
  const std::uint32_t frontOutline = base + front.outlineFirst;
  AppendWalls(boundaries, frontOutline, frontOutline + count, solid);
  return true;
}

}  // namespace glintara::mesh
