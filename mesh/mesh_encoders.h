// The mesh library's encoder of each file format, one file each; EncodeMesh picks among them
// (the glTF and 3MF ones live in the module of format_module.h).
#pragma once

#include "mesh/mesh_file.h"

namespace glintara::mesh {

std::vector<std::uint8_t> EncodeStl(const IndexedSolid& solid, const MeshLook& look);
std::vector<std::uint8_t> EncodeObj(const IndexedSolid& solid, const MeshLook& look);
std::vector<std::uint8_t> EncodeGlb(const IndexedSolid& solid, const MeshLook& look);
std::vector<std::uint8_t> Encode3mf(const IndexedSolid& solid, const MeshLook& look);

}  // namespace glintara::mesh
