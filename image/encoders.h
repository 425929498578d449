// The encoders behind EncodeImage, one per file format; each takes a valid image (positive
// size, bytes to match) and returns the file's bytes, or nothing when its library failed.
#pragma once

#include "image/image_encoding.h"

namespace glintara::encoders {

std::vector<std::uint8_t> EncodePNG(const RGBImage& image);
std::vector<std::uint8_t> EncodeBMP(const RGBImage& image);
std::vector<std::uint8_t> EncodeJPEG(const RGBImage& image);
std::vector<std::uint8_t> EncodeTIFF(const RGBImage& image);

}  // namespace glintara::encoders
