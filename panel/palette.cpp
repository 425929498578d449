// The logical palette for a colour-index (palette) format: each channel's bit field of the
// index spread onto 0 … 255.
#include "panel/palette.h"

namespace glintara {

namespace {

std::uint8_t Channel(unsigned index, int bits, int shift) {
  if (bits <= 0) return 0;
  const unsigned mask = (1u << bits) - 1;
  return static_cast<std::uint8_t>(((index >> shift) & mask) * 255 / mask);
}

}  // namespace

std::vector<TPaletteEntry> PaletteEntries(const TFormatDescription& format) {
  if (format.cColorBits < 0 || format.cColorBits > 15) return {};
  if (format.cRedBits > 8 || format.cGreenBits > 8 || format.cBlueBits > 8) return {};
  const unsigned count = 1u << format.cColorBits;
  std::vector<TPaletteEntry> entries(count);
  for (unsigned i = 0; i < count; ++i) {
    entries[i].red = Channel(i, format.cRedBits, format.cRedShift);
    entries[i].green = Channel(i, format.cGreenBits, format.cGreenShift);
    entries[i].blue = Channel(i, format.cBlueBits, format.cBlueShift);
  }
  return entries;
}

}  // namespace glintara
