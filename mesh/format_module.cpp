// The entry point of the module of the glTF and 3MF writers: their encoders behind one C
// function, their failures turned into a reason.
#include "mesh/format_module.h"

#include "mesh/mesh_encoders.h"

#include <exception>

extern "C" bool glintara_encode_library_format(int format, const glintara::mesh::IndexedSolid* solid,
                                              const glintara::mesh::MeshLook* look,
                                              std::vector<std::uint8_t>* bytes, std::string* error) {
  using glintara::mesh::MeshFormat;
  try {
    if (format == static_cast<int>(MeshFormat::glb)) {
      *bytes = glintara::mesh::EncodeGlb(*solid, *look);
    } else if (format == static_cast<int>(MeshFormat::threeMF)) {
      *bytes = glintara::mesh::Encode3mf(*solid, *look);
    } else {
      *error = "format " + std::to_string(format) + " is none of the module's";
      return false;
    }
  } catch (const std::exception& e) {
    *error = e.what();
    return false;
  }
  return true;
}
