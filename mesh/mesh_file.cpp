// Mesh files: the format a name asks for by its extension, and the encoder of that format.
#include "mesh/mesh_file.h"

#include "mesh/format_module.h"
#include "mesh/mesh_encoders.h"
#include "scene/errors.h"

#include <dlfcn.h>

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

// The module of the glTF and 3MF writers, loaded once: from the build tree, else from where it
// is installed. Throws glintara::Exception naming both places when neither has it.
decltype(&glintara_encode_library_format) LibraryFormats() {
  static decltype(&glintara_encode_library_format) encode = nullptr;
  if (encode != nullptr) return encode;
  std::string why;
  for (const char* path : {GLINTARA_MESH_MODULE_BUILD_PATH, GLINTARA_MESH_MODULE_INSTALL_PATH}) {
    if (void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL)) {  // kept open for the program's life
      encode = reinterpret_cast<decltype(encode)>(dlsym(module, "glintara_encode_library_format"));
      if (encode != nullptr) return encode;
    }
    const char* error = dlerror();
    why += std::string(why.empty() ? "" : "; ") + (error != nullptr ? error : path);
  }
  throw Exception("the glTF and 3MF writers cannot be loaded: " + why);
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
