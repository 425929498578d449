// The allocation counter itself: it sees every operator new of the work it watches and none
// made outside it.
#include "support/allocation_counter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace glintara::test {
namespace {

TEST(AllocationCounterTest, CountsTheAllocationsOfTheWatchedWorkOnly) {
  auto outside = std::make_unique<int>(1);  // made before the watch: not counted
  const struct {
    long expected;
    std::function<void()> work;
  } rows[] = {
      {0, [] {}},
      {0, [&outside] { *outside = 2; }},
      {1, [] { int* volatile p = new int(1); delete p; }},
      {3, [] {
         for (int i = 0; i < 3; ++i) {
           int* volatile p = new int[4];
           delete[] p;
         }
       }},
  };
  for (const auto& row : rows) EXPECT_EQ(row.expected, AllocationsOf(row.work));
}

}  // namespace
}  // namespace glintara::test
