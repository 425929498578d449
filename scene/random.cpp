// The system's one pseudo-random generator (a 32-bit linear congruential generator whose high
// bits are scaled onto the range, so draws are uniform to within 2^-32).
#include "scene/random.h"

#include <chrono>

namespace glintara {
namespace {

std::uint32_t state = 0;

}  // namespace

std::uint32_t ClockSeed() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

void Randomize() { RandSeed(ClockSeed()); }

void RandSeed(std::uint32_t seed) { state = seed; }

int Random(int range) {
  state = state * 134775813u + 1u;
  if (range <= 0) return 0;
  return static_cast<int>((static_cast<std::uint64_t>(state) * static_cast<std::uint32_t>(range)) >> 32);
}

}  // namespace glintara
