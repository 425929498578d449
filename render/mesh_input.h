// The picture's input as the mesh library's options: the same text, face, kerning and colour,
// or the foam picture's balls, so a mesh holds the letters the picture shows.
#pragma once

#include "mesh/mesh_export.h"
#include "render/picture_input.h"

#include <string>

namespace glintara {

// The options of the mesh of `input`'s text (its mesh height, depth and deviation), written
// to `path`. The foam vector font is looked up as pictures look it up.
mesh::MeshOptions MeshOptionsOf(const TPictureInput& input, const std::string& path);

}  // namespace glintara
