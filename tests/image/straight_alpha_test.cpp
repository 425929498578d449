// Straight colour from premultiplied: known pixels give exactly their straight values, and
// every pair of channel and alpha rounds as c · 255 / alpha to nearest.
#include "image/straight_alpha.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace glintara::test {
namespace {

TEST(StraightAlphaTest, PremultipliedPixelsGiveTheirStraightColours) {
  const struct {
    std::uint8_t expected[4];
    std::uint8_t premultiplied[4];
  } rows[] = {
      {{128, 128, 128, 128}, {64, 64, 64, 128}},
      {{0, 0, 0, 0}, {0, 0, 0, 0}},
      {{255, 128, 0, 255}, {255, 128, 0, 255}},
      {{255, 255, 0, 1}, {1, 3, 0, 1}},  // a sum that rounded above its coverage is held at 255
      {{102, 204, 51, 5}, {2, 4, 1, 5}},
  };
  for (const auto& row : rows) {
    std::uint8_t out[4];
    StraightenPixels(row.premultiplied, out, 1);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(row.expected[c], out[c]) << "channel " << c << " of alpha " << int(row.premultiplied[3]);
  }
  for (int alpha = 0; alpha < 256; ++alpha) {
    for (int c = 0; c < 256; ++c) {
      const int exact = alpha == 0 ? 0 : std::min(255, (c * 255 + alpha / 2) / alpha);
      ASSERT_EQ(exact, StraightChannel(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(alpha)))
          << c << " under " << alpha;
    }
  }
}

}  // namespace
}  // namespace glintara::test
