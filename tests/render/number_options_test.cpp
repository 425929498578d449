// The command line's numbers: what counts as a number, a triple and a size, whatever the
// locale of the process.
#include "render/number_options.h"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>

namespace glintara {
namespace {

// Exactly three finite numbers parse, with one optional sign each and no spaces. Magnitudes too
// small for a float become 0 (1e-50, 1e-400), while 1e99 is too large and is refused.
TEST(NumberOptionsTest, TriplesAreThreeNumbersWithAPoint) {
  const struct {
    std::optional<TVec3> expected;
    const char* text;
  } rows[] = {
      {TVec3{0.5f, -1, 20}, "0.5,-1,20"},  {TVec3{1, 2, 3}, "+1,2,3"},    {TVec3{1e-3f, 0, 0}, "1e-3,0,0"},
      {TVec3{0, 0, 0}, "1e-50,1e-400,0"},  {std::nullopt, "1,2,3 "},     {std::nullopt, "++1,2,3"},
      {std::nullopt, "1,2"},               {std::nullopt, "1,2,3,4"},     {std::nullopt, "0,5,1,1"},
      {std::nullopt, "1,,3"},              {std::nullopt, " 1,2,3"},      {std::nullopt, "nan,0,0"},
      {std::nullopt, "inf,0,0"},           {std::nullopt, "1e99,0,0"},    {std::nullopt, ""},
  };
  // Under this locale strtof would read "0,5" as one half; the row "0,5,1,1" must still count as
  // four numbers and fail.
  std::setlocale(LC_ALL, "de_DE.UTF-8");  // a comma-decimal locale changes nothing
  for (const auto& row : rows) EXPECT_EQ(row.expected, ParseTriple(row.text)) << row.text;
  // The locale belongs to the whole process, so it is put back for later tests; EXPECT_EQ above
  // lets a failing row still reach this line.
  std::setlocale(LC_ALL, "C");
}

TEST(NumberOptionsTest, SizesAreTwoSidesWithinTheLargest) {
  const struct {
    bool valid;
    int width, height;
    const char* text;
  } rows[] = {
      {true, 320, 428, "320x428"}, {true, 1, 1, "1x1"},         {true, 16384, 2, "16384x2"},
      {true, 40, 30, "40×30"},     {false, 0, 0, "0x10"},       {false, 0, 0, "16385x10"},
      {false, 0, 0, "99999x99999"}, {false, 0, 0, "10"},        {false, 0, 0, "-5x10"},
      {false, 0, 0, "10x10x10"},   {false, 0, 0, "1.5x2"},      {false, 0, 0, "x10"},
  };
  for (const auto& row : rows) {
    // The limit is inclusive and holds per side: 16384x2 passes, 16385x10 does not.
    const std::optional<TPixelSize> size = ParseSize(row.text, 16384);
    ASSERT_EQ(row.valid, size.has_value()) << row.text;
    // Rejected rows end here, so their 0, 0 is never compared.
    if (!size) continue;
    EXPECT_EQ(row.width, size->width) << row.text;
    EXPECT_EQ(row.height, size->height) << row.text;
  }
}

}  // namespace
}  // namespace glintara
