// The mesh formats whose libraries (tinygltf, lib3mf) only their own files need: built as a
// module of their own, which EncodeMesh loads the first time such a file is written.
#pragma once

#include "mesh/mesh_file.h"

#include <string>

// Encodes the solid as format (MeshFormat::glb or MeshFormat::threeMF) into bytes. Returns
// false with the reason in error when the format's library fails. Throws nothing.
extern "C" __attribute__((visibility("default"))) bool glintara_encode_library_format(
    int format, const glintara::mesh::IndexedSolid* solid, const glintara::mesh::MeshLook* look,
    std::vector<std::uint8_t>* bytes, std::string* error);
