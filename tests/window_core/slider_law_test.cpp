// The settings editor's slider law and its truncating inverse, with the values a box can hold
// beyond the slider's range.
#include "window_core/slider_law.h"

#include <gtest/gtest.h>

#include <limits>

namespace glintara {
namespace {

TEST(SliderLawTest, PositionGivesQuadraticValue) {
  struct Case {
    double expected;
    int position;
  };
  const Case cases[] = {{-50.0, 0}, {-12.5, 25}, {-0.02, 49}, {0.0, 50}, {0.02, 51},
                        {0.98, 57}, {12.5, 75},  {50.0, 100}, {2.0, 60}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.expected, SliderValue(c.position)) << c.position;
}

TEST(SliderLawTest, ValueGivesTruncatedLimitedPosition) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    int expected;
    double value;
  };
  const Case cases[] = {{50, 0},   {57, 1},    {42, -1},  {56, 0.8}, {81, 20},  {100, 50},
                        {100, 100}, {0, -50},   {0, -100}, {75, 12.5}, {53, 0.3}, {100, 1e39},
                        {100, inf}, {0, -inf},  {50, std::numeric_limits<double>::quiet_NaN()}};
  for (const Case& c : cases) EXPECT_EQ(c.expected, SliderPosition(c.value)) << c.value;
}

}  // namespace
}  // namespace glintara
