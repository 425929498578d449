// The numbers of command-line options, read in the C locale (a point before the decimals)
// whatever the user's locale: single numbers, x,y,z triples and W×H sizes.
#pragma once

#include "scene/vect3d.h"

#include <optional>
#include <string_view>

namespace glintara {

// A finite decimal number (sign, digits, point, exponent) making up the whole text.
std::optional<float> ParseNumber(std::string_view text);
// Three such numbers separated by commas, "0.5,1,-2".
std::optional<TVec3> ParseTriple(std::string_view text);

struct TPixelSize {
  int width, height;
};
// "WxH" (or "W×H"), each side a decimal integer of 1 … largest.
std::optional<TPixelSize> ParseSize(std::string_view text, int largest);

}  // namespace glintara
