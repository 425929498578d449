// The command line's picture file: an RGB image written as PNG through libpng, the target
// replaced only by a complete file.
#pragma once

#include "render/rgb_image.h"

#include <string>

namespace glintara {

// Writes the image to `path` as an 8-bit RGB PNG. The bytes go to a temporary file in the
// target's folder, renamed over the target only when complete, so on failure nothing is left
// and an existing file is untouched. Throws glintara::Exception naming the path and the reason.
void WritePNGFile(const RGBImage& image, const std::string& path);

}  // namespace glintara
