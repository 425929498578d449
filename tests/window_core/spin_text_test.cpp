// Spin-box texts as the scene assembly reads them: integers limited to the range, the minimum
// for anything else.
#include "window_core/spin_text.h"

#include <gtest/gtest.h>

namespace glintara {
namespace {

TEST(SpinBoxValueTest, IntegersAreLimitedAndAnythingElseIsTheMinimum) {
  struct Case {
    int expected;
    const char* text;
  };
  // A box of range 2 … 40, like "Ball quality:".
  const Case cases[] = {
      {8, "8"},     {8, " 8 "},   {12, "+12"}, {40, "40"},         {2, "2"},
      {40, "41"},   {40, "99999"}, {2, "0"},   {2, "-5"},          {2, ""},
      {2, "abc"},   {2, "8.5"},   {2, "1e3"},  {2, "-"},           {2, "NaN"},
      {2, "8a"},    {2, "--3"},   {2, "99999999999999999999"},     {2, "+-3"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, SpinBoxValue(c.text, 2, 40)) << '"' << c.text << '"';
}

}  // namespace
}  // namespace glintara
