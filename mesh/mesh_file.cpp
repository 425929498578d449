// Mesh files: the format a name asks for by its extension, and the encoder of that format.
#include "mesh/mesh_file.h"

#include "mesh/mesh_encoders.h"

#include <algorithm>
#include <cassert>
#include <cctype>

namespace glintara::mesh {

std::optional<MeshFormat> MeshFormatOfName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::nullopt;
  std::string ext = path.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == "stl") return MeshFormat::stl;
  if (ext == "obj") return MeshFormat::obj;
  if (ext == "glb") return MeshFormat::glb;
  if (ext == "3mf") return MeshFormat::threeMF;
  return std::nullopt;
}

std::vector<std::uint8_t> EncodeMesh(const IndexedSolid& solid, MeshFormat format, const MeshLook& look) {
  switch (format) {
    case MeshFormat::stl: return EncodeStl(solid, look);
    case MeshFormat::obj: return EncodeObj(solid, look);
    case MeshFormat::glb: return EncodeGlb(solid, look);
    case MeshFormat::threeMF: return Encode3mf(solid, look);
  }
  assert(false && "unknown mesh format");
  return {};
}

}  // namespace glintara::mesh
