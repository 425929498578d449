// The one pseudo-random generator: the same sequence again under the same fixed seed, and
// every draw inside its range.
#include "scene/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace glintara {
namespace {

TEST(RandomTest, FixedSeedRepeatsAndDrawsStayInRange) {
  const int ranges[] = {41, 101, 1};
  for (int range : ranges) {
    RandSeed(1234);
    std::vector<int> first;
    std::vector<int> seen(range, 0);
    for (int i = 0; i < 5000; ++i) {
      const int r = Random(range);
      ASSERT_GE(r, 0);
      ASSERT_LT(r, range);
      first.push_back(r);
      ++seen[r];
    }
    for (int count : seen) EXPECT_GT(count, 0) << "range " << range;  // every value is drawn
    RandSeed(1234);
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(first[i], Random(range));
  }
  EXPECT_EQ(0, Random(0));
}

}  // namespace
}  // namespace glintara
