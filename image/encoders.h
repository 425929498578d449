// The encoders behind EncodeImage, one per file format; each takes a valid image (positive
// size, bytes to match) and hands the file's bytes to a sink as they are made (false when it
// failed), or returns them (nothing when its library failed).
#pragma once

#include "image/image_encoding.h"

namespace glintara::encoders {

bool EncodePNG(const RGBImage& image, const ByteSink& sink);
bool EncodeBMP(const RGBImage& image, const ByteSink& sink);
std::vector<std::uint8_t> EncodeJPEG(const RGBImage& image);
std::vector<std::uint8_t> EncodeTIFF(const RGBImage& image);

}  // namespace glintara::encoders
