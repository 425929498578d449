// The logical palette for a colour-index (palette) format: one entry per index, each colour
// channel spread from its bit field of the index onto 0 … 255.
#pragma once

#include "panel/pixelformat.h"

#include <cstdint>
#include <vector>

namespace glintara {

struct TPaletteEntry {
  std::uint8_t red = 0, green = 0, blue = 0, flags = 0;
  friend bool operator==(const TPaletteEntry&, const TPaletteEntry&) = default;
};

// 2^cColorBits entries; entry i has red = ((i >> cRedShift) & redMask) × 255 / redMask with
// redMask = 2^cRedBits − 1 (integer division), likewise green and blue; flags 0. A channel
// with no bits is 0 in every entry. Returns no entries when the count would not fit 16 bits
// (more than 15 colour bits) or a channel has more than 8 bits.
std::vector<TPaletteEntry> PaletteEntries(const TFormatDescription& format);

}  // namespace glintara
