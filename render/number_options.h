// The numbers of the command line's options and of the save dialog's typed size, read in the C
// locale (a point before the decimals) whatever the user's locale: single numbers, x,y,z triples
// and W×H sizes.
#pragma once

#include "scene/vect3d.h"

#include <optional>
#include <string_view>

namespace glintara {

// A finite decimal number (sign, digits, point, exponent) making up the whole text, with no
// blanks around it. A number too small for the type is read as the nearest it holds (1e-50 as
// 0); one too large is none.
std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseNumber(std::string_view text);
// A whole decimal number (sign, digits) making up the whole text, with no blanks around it.
std::optional<long long> ParseWhole(std::string_view text);
// Three such numbers separated by commas, "0.5,1,-2".
std::optional<TVec3> ParseTriple(std::string_view text);

struct TPixelSize {
  int width, height;
};
// "WxH" (or "W×H"), each side a decimal integer of 1 … largest.
std::optional<TPixelSize> ParseSize(std::string_view text, int largest);

}  // namespace glintara
