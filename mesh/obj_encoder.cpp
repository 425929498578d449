// Wavefront OBJ: the welded vertices (millimetres), one normal per triangle, and faces that
// index both, so the mesh is closed by its vertex indices.
#include "mesh/mesh_encoders.h"

#include <charconv>

namespace glintara::mesh {
namespace {

// Writes the text straight into a byte vector: Put adds strings and PutNumber adds numbers, while
// EncodeObj lists vertices, then normals, then faces. The faces refer to the others by position,
// so the order within each list must stay that of the solid.
void Put(std::vector<std::uint8_t>& out, std::string_view s) { out.insert(out.end(), s.begin(), s.end()); }

template <typename Number>
void PutNumber(std::vector<std::uint8_t>& out, Number value) {
  char buffer[32];
  // to_chars ignores the locale, so the decimal sign is always a point, and gives the shortest
  // text that reads back as the same value.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  out.insert(out.end(), buffer, end);
}

}  // namespace

std::vector<std::uint8_t> EncodeObj(const IndexedSolid& solid, const MeshLook& look) {
  std::vector<std::uint8_t> out;
  out.reserve(40 * solid.positions.size() + 60 * solid.triangles.size());
  Put(out, "# Glintara text mesh, millimetres\no ");
  Put(out, look.name);
  Put(out, "\n");
  for (const auto& p : solid.positions) {
    Put(out, "v");
    for (const double c : p) {
      Put(out, " ");
      PutNumber(out, static_cast<float>(c));
    }
    Put(out, "\n");
  }
  for (const auto& n : FaceNormals(solid)) {
    Put(out, "vn");
    for (const float c : n) {
      Put(out, " ");
      PutNumber(out, c);
    }
    Put(out, "\n");
  }
  for (std::size_t t = 0; t < solid.triangles.size(); ++t) {
    Put(out, "f");
    for (const std::uint32_t v : solid.triangles[t]) {
      Put(out, " ");
      // OBJ counts from 1, and the double slash skips the texture index: the first triangle {0, 1,
      // 2} becomes "f 1//1 2//1 3//1".
      PutNumber(out, v + 1);
      Put(out, "//");
      PutNumber(out, t + 1);
    }
    Put(out, "\n");
  }
  return out;
}

}  // namespace glintara::mesh
