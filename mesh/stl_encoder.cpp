// Binary STL: an 80-byte header, the triangle count, then per triangle its face normal, its
// three corners (little-endian floats, millimetres) and two bytes of attributes left 0.
#include "mesh/mesh_encoders.h"

#include <cstring>

namespace glintara::mesh {

std::vector<std::uint8_t> EncodeStl(const IndexedSolid& solid, const MeshLook& look) {
  static_assert(sizeof(float) == 4);
  const std::vector<std::array<float, 3>> normals = FaceNormals(solid);
  std::vector<std::uint8_t> bytes(84 + 50 * solid.triangles.size(), 0);
  // A header must not start with "solid", which marks the text form.
  const std::string header = "Binary STL by Glintara, millimetres: " + look.name;
  std::memcpy(bytes.data(), header.data(), std::min<std::size_t>(header.size(), 80));
  const auto count = static_cast<std::uint32_t>(solid.triangles.size());
  std::memcpy(bytes.data() + 80, &count, 4);
  std::uint8_t* out = bytes.data() + 84;
  for (std::size_t t = 0; t < solid.triangles.size(); ++t, out += 50) {
    float f[12];
    for (int i = 0; i < 3; ++i) f[i] = normals[t][i];
    for (int k = 0; k < 3; ++k) {
      const auto& p = solid.positions[solid.triangles[t][k]];
      for (int i = 0; i < 3; ++i) f[3 + 3 * k + i] = static_cast<float>(p[i]);
    }
    std::memcpy(out, f, sizeof f);
  }
  return bytes;
}

}  // namespace glintara::mesh
