// Mesh files: the format a file name asks for and the bytes of a solid in each format
// (binary STL, OBJ, binary glTF, 3MF), ready for the safe file writer.
#pragma once

#include "mesh/indexed_solid.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace glintara::mesh {

enum class MeshFormat { stl, obj, glb, threeMF };

// The format a file name asks for by its extension, in any letter case: .stl, .obj, .glb or
// .3mf. None for any other extension and for a name without one.
std::optional<MeshFormat> MeshFormatOfName(const std::string& path);

// What a file says about the solid besides its shape.
struct MeshLook {
  std::string name = "Glintara text";        // the object's name (glTF, 3MF, OBJ)
  std::array<float, 4> colour{0.8f, 0.8f, 0.8f, 1};  // linear RGBA of the glTF's material, 0 … 1
                                                     // (the picture's object colour at start)
};

// The file's bytes. Every format keeps the solid's triangles and their winding; positions
// are single-precision floats in millimetres (3MF declares its unit so; glTF, whose unit is
// the metre, holds them in metres). STL: one facet per triangle with its face normal. OBJ:
// the welded vertices, one normal per triangle, faces indexing both. glTF: one mesh of one
// indexed primitive with per-vertex normals and a material of the look's colour. The glTF
// and 3MF writers are a module loaded on their first use. Throws glintara::Exception with the
// reason when the module cannot be loaded or a format's library fails to write it.
std::vector<std::uint8_t> EncodeMesh(const IndexedSolid& solid, MeshFormat format, const MeshLook& look = {});

}  // namespace glintara::mesh
