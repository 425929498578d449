// The plasma tile: its seed texel, its two mirrors, the drift bounds between neighbours, and
// the order in which it draws from the shared generator.
#include "scene/plasma.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <limits>
#include <vector>

#include "scene/random.h"

namespace glintara {
namespace {

constexpr int kLast = kPlasmaSide - 1;

TEST(PlasmaTest, SeedByteIsLowEightBitsOfTheRoundedProduct) {
  struct Case {
    int expected;
    float component;
  } cases[] = {
      {204, 0.8f}, {128, 0.5f},  // 127.5 rounds to the even 128
      {255, 1.0f}, {0, 0.0f},     {126, 1.5f},  // 382.5 → 382, modulo 256
      {205, -0.2f},                              // −51 in two's complement
      {0, std::numeric_limits<float>::quiet_NaN()},
      {0, std::numeric_limits<float>::infinity()},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, PlasmaSeedByte(c.component)) << c.component;
}

TEST(PlasmaTest, CornersCarryTheSeedTexel) {
  struct Case {
    std::array<int, 4> expected;
    std::array<float, 4> base;
  } cases[] = {
      {{204, 204, 204, 255}, {0.8f, 0.8f, 0.8f, 1.0f}},
      {{126, 205, 128, 0}, {1.5f, -0.2f, 0.5f, 0.0f}},
  };
  RandSeed(7);
  for (const Case& c : cases) {
    const PlasmaImage image = GeneratePlasma(c.base[0], c.base[1], c.base[2], c.base[3]);
    const int corners[][2] = {{0, 0}, {kLast, 0}, {0, kLast}, {kLast, kLast}};
    for (const auto& corner : corners)
      for (int ch = 0; ch < 4; ++ch)
        EXPECT_EQ(c.expected[ch], PlasmaTexel(image, corner[0], corner[1], ch))
            << "texel (" << corner[0] << ", " << corner[1] << ") channel " << ch;
  }
}

TEST(PlasmaTest, TileIsMirroredAboutItsMiddleRowsAndColumns) {
  const std::uint32_t seeds[] = {1, 1234, 99999};
  for (std::uint32_t seed : seeds) {
    RandSeed(seed);
    const PlasmaImage image = GeneratePlasma(0.3f, 0.6f, 0.9f, 1.0f);
    for (int i = 0; i < kPlasmaSide; ++i)
      for (int j = 0; j < kPlasmaSide; ++j)
        for (int ch = 0; ch < 4; ++ch) {
          const int p = PlasmaTexel(image, i, j, ch);
          ASSERT_EQ(p, PlasmaTexel(image, kLast - i, j, ch)) << "seed " << seed << " (" << i << ", " << j << ")";
          ASSERT_EQ(p, PlasmaTexel(image, i, kLast - j, ch)) << "seed " << seed << " (" << i << ", " << j << ")";
        }
  }
}

// Each texel of the random quadrant lies within 20 of what it drifts from: the texel before it
// on an edge, the rounded-down mean of its upper, left and upper-left neighbours inside. Bases
// near 0 and 1 make clamping happen, which only pulls values back into 0 … 255.
TEST(PlasmaTest, QuadrantDriftsAtMostTwentyFromItsNeighbours) {
  struct Case {
    std::uint32_t seed;
    std::array<float, 4> base;
  } cases[] = {
      {3, {0.5f, 0.5f, 0.5f, 0.5f}},
      {4, {0.0f, 1.0f, 0.02f, 0.98f}},
  };
  for (const Case& c : cases) {
    RandSeed(c.seed);
    const PlasmaImage image = GeneratePlasma(c.base[0], c.base[1], c.base[2], c.base[3]);
    bool drifted = false;
    for (int i = 0; i < kPlasmaSide / 2; ++i)
      for (int j = 0; j < kPlasmaSide / 2; ++j) {
        if (i == 0 && j == 0) continue;
        for (int ch = 0; ch < 4; ++ch) {
          int from;
          if (i == 0) {
            from = PlasmaTexel(image, 0, j - 1, ch);
          } else if (j == 0) {
            from = PlasmaTexel(image, i - 1, 0, ch);
          } else {
            from = (PlasmaTexel(image, i - 1, j - 1, ch) + PlasmaTexel(image, i - 1, j, ch) +
                    PlasmaTexel(image, i, j - 1, ch)) / 3;
          }
          const int p = PlasmaTexel(image, i, j, ch);
          ASSERT_LE(std::abs(p - from), 20) << "seed " << c.seed << " (" << i << ", " << j << ") ch " << ch;
          drifted = drifted || p != from;
        }
      }
    EXPECT_TRUE(drifted) << "seed " << c.seed;
  }
}

// The first eight draws go to texel (1, 0) and then (0, 1), channels R, G, B, A; the same seed
// gives the same tile.
TEST(PlasmaTest, DrawsTexelByTexelInChannelOrder) {
  RandSeed(42);
  std::vector<int> noise;
  for (int n = 0; n < 8; ++n) noise.push_back(Random(41) - 20);
  RandSeed(42);
  const PlasmaImage image = GeneratePlasma(0.5f, 0.5f, 0.5f, 0.5f);
  for (int ch = 0; ch < 4; ++ch) {
    EXPECT_EQ(128 + noise[ch], PlasmaTexel(image, 1, 0, ch)) << "channel " << ch;
    EXPECT_EQ(128 + noise[4 + ch], PlasmaTexel(image, 0, 1, ch)) << "channel " << ch;
  }
  RandSeed(42);
  EXPECT_EQ(image, GeneratePlasma(0.5f, 0.5f, 0.5f, 0.5f));
}

}  // namespace
}  // namespace glintara
