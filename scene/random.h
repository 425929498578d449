// The system's one pseudo-random generator: re-seeded from the clock at every scene
// preparation, or with a fixed seed by tests that need a reproducible run.
#pragma once

#include <cstdint>

namespace glintara {

// A seed from the current time (its microseconds, 32 bits of them).
std::uint32_t ClockSeed();
// Seeds the generator from the current time: RandSeed(ClockSeed()).
void Randomize();
// Seeds the generator with a fixed value; the same seed gives the same sequence.
void RandSeed(std::uint32_t seed);
// A uniform integer in 0 … range − 1; 0 when range ≤ 0. Random(41) gives 0 … 40.
int Random(int range);

}  // namespace glintara
