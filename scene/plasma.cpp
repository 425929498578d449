// The plasma image: random drift from a seed texel along the two edges of one quadrant, then
// through its interior from the averages of three neighbours, then mirrored into the tile.
#include "scene/plasma.h"

#include <algorithm>
#include <cmath>

#include "scene/random.h"

namespace glintara {
namespace {

constexpr int kQuadrant = kPlasmaSide / 2;

// One step of drift: −20 … +20 inclusive.
int Noise() { return Random(41) - 20; }

std::uint8_t Clamp(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

std::uint8_t& At(PlasmaImage& image, int row, int column, int channel) {
  return image[(row * kPlasmaSide + column) * 4 + channel];
}

}  // namespace

std::uint8_t PlasmaSeedByte(float component) {
  // The product is formed in double, which holds every single × 255 exactly; nearbyint rounds
  // ties to even under the default rounding mode.
  const double rounded = std::nearbyint(static_cast<double>(component) * 255.0);
  if (!std::isfinite(rounded)) return 0;
  double low = std::fmod(rounded, 256.0);  // exact for integers
  if (low < 0) low += 256.0;
  return static_cast<std::uint8_t>(low);
}

PlasmaImage GeneratePlasma(float r, float g, float b, float a) {
  PlasmaImage image{};
  const float base[4] = {r, g, b, a};
  for (int c = 0; c < 4; ++c) At(image, 0, 0, c) = PlasmaSeedByte(base[c]);

  for (int k = 1; k < kQuadrant; ++k) {
    for (int c = 0; c < 4; ++c) At(image, k, 0, c) = Clamp(At(image, k - 1, 0, c) + Noise());
    for (int c = 0; c < 4; ++c) At(image, 0, k, c) = Clamp(At(image, 0, k - 1, c) + Noise());
  }
  for (int i = 1; i < kQuadrant; ++i) {
    for (int j = 1; j < kQuadrant; ++j) {
      for (int c = 0; c < 4; ++c) {
        const int sum = At(image, i - 1, j - 1, c) + At(image, i - 1, j, c) + At(image, i, j - 1, c);
        At(image, i, j, c) = Clamp(sum / 3 + Noise());
      }
    }
  }

  for (int i = kQuadrant; i < kPlasmaSide; ++i)
    for (int j = 0; j < kQuadrant; ++j)
      for (int c = 0; c < 4; ++c) At(image, i, j, c) = At(image, kPlasmaSide - 1 - i, j, c);
  for (int i = 0; i < kPlasmaSide; ++i)
    for (int j = kQuadrant; j < kPlasmaSide; ++j)
      for (int c = 0; c < 4; ++c) At(image, i, j, c) = At(image, i, kPlasmaSide - 1 - j, c);
  return image;
}

}  // namespace glintara
