// Mesh files: the format a name asks for by its extension, and the encoder of that format.
#include "mesh/mesh_file.h"

#include "mesh/format_module.h"
#include "mesh/mesh_encoders.h"
#include "image/loadable_module.h"
#include "scene/errors.h"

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

namespace {

// The module of the glTF and 3MF writers, loaded once: from where the program is installed,
// else from the build tree. Throws glintara::Exception naming both places when neither has it.
decltype(&glintara_encode_library_format) LibraryFormats() {
  static const auto encode = reinterpret_cast<decltype(&glintara_encode_library_format)>(
      LoadModuleFunction({GLINTARA_MESH_MODULE_INSTALL_PATH, GLINTARA_MESH_MODULE_BUILD_PATH},
                         "glintara_encode_library_format", "the glTF and 3MF writers"));
  return encode;
}

std::vector<std::uint8_t> EncodeByModule(const IndexedSolid& solid, MeshFormat format, const MeshLook& look) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!LibraryFormats()(static_cast<int>(format), &solid, &look, &bytes, &error)) throw Exception(error);
  return bytes;
}

}  // namespace

std::vector<std::uint8_t> EncodeMesh(const IndexedSolid& solid, MeshFormat format, const MeshLook& look) {
  switch (format) {
    case MeshFormat::stl: return EncodeStl(solid, look);
    case MeshFormat::obj: return EncodeObj(solid, look);
    case MeshFormat::glb:
    case MeshFormat::threeMF: return EncodeByModule(solid, format, look);
  }
  assert(false && "unknown mesh format");
  return {};
}

}  // namespace glintara::mesh
