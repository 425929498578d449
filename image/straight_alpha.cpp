// Straight colour by a reciprocal of each alpha: for c below alpha, c · 255 + alpha / 2 is at
// most 65152, for which a multiply by ⌊2²⁴ / alpha⌋ + 1 and a shift by 24 give the exact floor.
#include "image/straight_alpha.h"

#include <array>

namespace glintara {
namespace {

struct Reciprocals {
  std::array<std::uint32_t, 256> of{};
  Reciprocals() {
    for (std::uint32_t a = 1; a < 256; ++a) of[a] = (1u << 24) / a + 1;
  }
};
const Reciprocals kReciprocals;

inline std::uint8_t Straight(std::uint32_t c, std::uint32_t alpha) {
  if (alpha == 0) return 0;
  if (c >= alpha) return 255;  // and below it the product stays within 32 bits
  return static_cast<std::uint8_t>(((c * 255 + alpha / 2) * kReciprocals.of[alpha]) >> 24);
}

}  // namespace

std::uint8_t StraightChannel(std::uint8_t c, std::uint8_t alpha) { return Straight(c, alpha); }

void StraightenPixels(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i, in += 4, out += 4) {
    const std::uint32_t a = in[3];
    out[0] = Straight(in[0], a);
    out[1] = Straight(in[1], a);
    out[2] = Straight(in[2], a);
    out[3] = static_cast<std::uint8_t>(a);
  }
}

}  // namespace glintara
