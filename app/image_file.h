// Pictures as files: an RGB image held top row first, the export file name rule, and the
// writer that puts the image in a file (PNG or 24-bit BMP by the name) without losing data.
#pragma once

#include "render/rgb_image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace glintara {


// Makes the toolkit's PNG and BMP encoders available (the clipboard needs PNG as well).
// Idempotent.
void RegisterImageHandlers();

// The image as the bytes of a PNG file (png) or a 24-bit BMP file; empty when the encoder
// failed.
std::vector<std::uint8_t> EncodeImage(const RGBImage& image, bool png);

// The name the picture is written to: the chosen name, with ".bmp" appended when its last
// path component has no dot (a dot in a folder name does not count).
std::string ExportFileName(const std::string& chosen);

// True when the name ends in ".png", in any letter case; such files are written as PNG,
// every other name as BMP.
bool IsPNGName(const std::string& path);

// Writes the image to path, PNG for a ".png" name and 24-bit BMP otherwise. The bytes go to a
// temporary file in the target's folder first, which is renamed over the target only when
// complete, so an existing file is either left untouched or replaced whole.
// Throws glintara::Exception naming the path when the file cannot be written.
void WriteImageFile(const RGBImage& image, const std::string& path);

}  // namespace glintara
