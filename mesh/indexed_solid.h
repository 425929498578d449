// A closed triangle mesh as mesh files hold it: welded vertices and triangles by index, one
// shell per connected piece. What the text's geometry makes and the mesh writers write.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace glintara::mesh {

struct IndexedSolid {
  std::vector<std::array<double, 3>> positions;         // millimetres
  std::vector<std::array<std::uint32_t, 3>> triangles;  // indices into positions, wound
                                                        // counter-clockwise seen from outside

  // Adds another solid's vertices and triangles (its indices moved past ours).
  void Append(const IndexedSolid& other);
};

// Unit normal of each triangle (zero for one that covers nothing).
std::vector<std::array<float, 3>> FaceNormals(const IndexedSolid& solid);

// Unit normal of each vertex: the mean of its triangles' normals, each weighted by the
// triangle's angle at the vertex (the mean of a flat region is that region's normal).
std::vector<std::array<float, 3>> VertexNormals(const IndexedSolid& solid);

}  // namespace glintara::mesh
