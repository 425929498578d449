// The plasma image: a 64 × 64 RGBA tile of random colour drift around a base colour, mirrored
// so that opposite edges match and the tile repeats without a seam.
#pragma once

#include <array>
#include <cstdint>

namespace glintara {

inline constexpr int kPlasmaSide = 64;
inline constexpr int kPlasmaBytes = kPlasmaSide * kPlasmaSide * 4;

// Texels row after row, the first row being texture row t = 0 and each row running in the s
// direction; each texel four bytes R, G, B, A.
using PlasmaImage = std::array<std::uint8_t, kPlasmaBytes>;

// The byte a base component seeds the tile with: component × 255 rounded to the nearest
// integer, ties to even, then its low eight bits (1.5 → 126, −0.2 → 205). Not clamped.
// A NaN or infinite component seeds 0.
std::uint8_t PlasmaSeedByte(float component);

// Generates the tile for the base colour (r, g, b, a), expected in 0 … 1. Only the 32 × 32
// quadrant at texel (0, 0) is random; it is mirrored down and then across, so row 63 equals
// row 0 and column 63 equals column 0. Draws 4 × (2 × 31 + 31 × 31) numbers from the shared
// generator (Random(41) − 20 each), texel by texel, channels in the order R, G, B, A.
PlasmaImage GeneratePlasma(float r, float g, float b, float a);

// The texel (row, column) of a tile, channel 0 … 3 being R, G, B, A.
inline std::uint8_t PlasmaTexel(const PlasmaImage& image, int row, int column, int channel) {
  return image[(row * kPlasmaSide + column) * 4 + channel];
}

}  // namespace glintara
