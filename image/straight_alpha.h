// Straight colour from premultiplied: what the GL's sum over a transparent background holds,
// turned into the straight (unassociated) alpha that image files keep.
#pragma once

#include <cstddef>
#include <cstdint>

namespace glintara {

// The straight value of a premultiplied channel `c` under coverage `alpha` (0 … 255 each):
// c · 255 / alpha rounded to nearest, at most 255; 0 where alpha is 0. (64 under 128 is 128.)
std::uint8_t StraightChannel(std::uint8_t c, std::uint8_t alpha);

// Turns `count` premultiplied RGBA pixels into straight RGBA, `in` and `out` alike or apart.
void StraightenPixels(const std::uint8_t* in, std::uint8_t* out, std::size_t count);

}  // namespace glintara
