// The logical palette built for palette (colour-index) formats: each channel spread over the
// byte range, the entry count, and channels without bits.
#include "panel/palette.h"

#include <gtest/gtest.h>

namespace glintara {
namespace {

TEST(PaletteEntries, ThreeThreeTwoBitsSpreadEachChannelOverTheByteRange) {
  TFormatDescription f;
  f.cColorBits = 8;
  f.cRedBits = 3, f.cRedShift = 0;
  f.cGreenBits = 3, f.cGreenShift = 3;
  f.cBlueBits = 2, f.cBlueShift = 6;
  const std::vector<TPaletteEntry> entries = PaletteEntries(f);
  ASSERT_EQ(256u, entries.size());
  struct Case {
    TPaletteEntry expected;
    unsigned index;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, 0},
      {{36, 0, 0, 0}, 1},        // 1 × 255 / 7, truncated
      {{255, 0, 0, 0}, 7},
      {{0, 36, 0, 0}, 8},
      {{255, 255, 0, 0}, 63},
      {{0, 0, 85, 0}, 64},       // blue has 2 bits: 1 × 255 / 3
      {{109, 145, 170, 0}, 3 + (4 << 3) + (2 << 6)},
      {{255, 255, 255, 0}, 255},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, entries[c.index]) << "index " << c.index;
  for (unsigned i = 0; i < 256; ++i)
    ASSERT_EQ(((i >> 0) & 7) * 255 / 7, entries[i].red) << "index " << i;
}

TEST(PaletteEntries, CountFollowsTheColourBitsAndEmptyChannelsStayBlack) {
  struct Case {
    std::size_t expectedCount;
    int colorBits, redBits, greenBits, blueBits;
  };
  const Case cases[] = {
      {16, 4, 1, 2, 1},
      {2, 1, 1, 0, 0},       // green and blue have no bits: 0 everywhere
      {32768, 15, 5, 5, 5},
      {0, 16, 5, 6, 5},      // 65536 entries do not fit the 16-bit count
      {0, 8, 9, 0, 0},       // a channel mask must fit a byte
  };
  for (const Case& c : cases) {
    TFormatDescription f;
    f.cColorBits = c.colorBits;
    f.cRedBits = c.redBits;
    f.cGreenBits = c.greenBits, f.cGreenShift = c.redBits;
    f.cBlueBits = c.blueBits, f.cBlueShift = c.redBits + c.greenBits;
    const std::vector<TPaletteEntry> entries = PaletteEntries(f);
    EXPECT_EQ(c.expectedCount, entries.size()) << c.colorBits << " colour bits";
    if (c.greenBits == 0) {
      for (const TPaletteEntry& e : entries) ASSERT_EQ(0, e.green + e.blue);
    }
  }
}

}  // namespace
}  // namespace glintara
