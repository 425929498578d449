// The sample weights of a motion-blurred frame: the worked values of each scheme and the
// clamp of the typed first-pass weight.
#include "render/accum_weights.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace glintara {
namespace {

// Exactly 1 is kept, but anything above it, infinity included, falls back to 0.9 rather than 1;
// negative input and NaN both give 0.
TEST(AccumWeightsTest, FirstWeightIsClamped) {
  const struct {
    float expected;
    double typed;
  } rows[] = {
      {0.9f, 1.5},
      {1.0f, 1.0},
      {0.25f, 0.25},
      {0.0f, -3.0},
      {0.0f, 0.0},
      {0.0f, std::numeric_limits<double>::quiet_NaN()},
      {0.9f, std::numeric_limits<double>::infinity()},
  };
  for (const auto& row : rows) EXPECT_EQ(row.expected, ClampFirstWeight(row.typed)) << row.typed;
}

// With N = 20, linear starts at 2/21 and drops 1/210 a sample, reaching 0 at sample 21. Selected
// shares the rest evenly: (1 - 0.25) / 20 = 0.0375. Exponent starts at 0.25 × (1 + 0.75^20) =
// 0.2507928 and shrinks by 0.75 each time, so its sum lands slightly above 1, near 1.0008.
TEST(AccumWeightsTest, SchemesGiveTheirWeightSequences) {
  const struct {
    const char* name;
    int scheme, n;
    // Only the selected and exponent schemes depend on this; the expected values of none and
    // linear follow from N alone.
    float w;
    // Load replaces what the buffer holds, while accum adds to it; only the selected scheme starts
    // with a load.
    TAccumStep::Op firstOp;
    double first, second, last;  // weights of samples 1, 2 and N + 1
    double sum;                  // of all N + 1 weights
  } rows[] = {
      {"none N=20", accumNone, 20, 0.25f, TAccumStep::accum, 1.0 / 21, 1.0 / 21, 1.0 / 21, 1.0},
      {"selected N=20", accumSelectedFirst, 20, 0.25f, TAccumStep::load, 0.25, 0.0375, 0.0375, 1.0},
      {"linear N=20", accumLinear, 20, 0.25f, TAccumStep::accum, 2.0 / 21, 2.0 / 21 - 1.0 / 210, 0.0, 1.0},
      {"exponent N=20", accumExponent, 20, 0.25f, TAccumStep::accum, 0.2507928, 0.2507928 * 0.75,
       0.2507928 * std::pow(0.75, 20), (1 + std::pow(0.75, 20)) * (1 - std::pow(0.75, 21))},
      {"none N=1", accumNone, 1, 0.25f, TAccumStep::accum, 0.5, 0.5, 0.5, 1.0},
      {"linear N=1", accumLinear, 1, 0.25f, TAccumStep::accum, 1.0, 0.0, 0.0, 1.0},
      {"selected 0.9 N=1", accumSelectedFirst, 1, 0.9f, TAccumStep::load, 0.9, 0.1, 0.1, 1.0},
      {"selected 0.9 N=20", accumSelectedFirst, 20, 0.9f, TAccumStep::load, 0.9, 0.005, 0.005, 1.0},
      {"exponent w=1", accumExponent, 20, 1.0f, TAccumStep::accum, 1.0, 0.0, 0.0, 1.0},
      {"exponent w=0", accumExponent, 20, 0.0f, TAccumStep::accum, 0.0, 0.0, 0.0, 0.0},
      {"unknown scheme", 7, 20, 0.25f, TAccumStep::skip, 0.0, 0.0, 0.0, 0.0},
  };
  for (const auto& row : rows) {
    TAccumWeights weights(row.scheme, row.n, row.w);
    std::vector<TAccumStep> steps;
    // Next() steps through the sequence, so it must be called once per sample, in order, N + 1
    // times.
    for (int i = 0; i <= row.n; ++i) steps.push_back(weights.Next());
    double sum = 0;
    for (const TAccumStep& s : steps) {
      ASSERT_FALSE(std::isnan(s.weight)) << row.name;
      sum += s.weight;
    }
    EXPECT_EQ(row.firstOp, steps.front().op) << row.name;
    for (size_t i = 1; i < steps.size(); ++i) {
      // Past the first sample even the selected scheme accumulates; the unknown scheme 7 skips
      // throughout.
      EXPECT_EQ(row.scheme == 7 ? TAccumStep::skip : TAccumStep::accum, steps[i].op) << row.name;
    }
    EXPECT_NEAR(row.first, steps[0].weight, 1e-6) << row.name;
    EXPECT_NEAR(row.second, steps[1].weight, 1e-6) << row.name;
    EXPECT_NEAR(row.last, steps.back().weight, 1e-6) << row.name;
    // Rounding errors of up to 21 weights add up here, hence the wider tolerance.
    EXPECT_NEAR(row.sum, sum, 1e-5) << row.name;
  }
}

}  // namespace
}  // namespace glintara
