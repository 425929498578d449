// The outline text's layout as the shaper places it: line breaks of every kind, tab stops,
// letter spacing, and alignment, right-to-left lines flush at their own start side.
#include "fonts/text_layout.h"
#include "fonts/text_shaper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace glintara {
namespace {

TEST(TextLayoutTest, EveryKindOfLineBreakStartsOneLine) {
  const struct {
    std::vector<std::u16string> lines;
    std::u16string text;
  } rows[] = {
      {{}, u""},           {{u"a"}, u"a"},           {{u"a"}, u"a\n"},         {{u"a", u"b"}, u"a\nb"},
      {{u"a", u"b"}, u"a\rb"}, {{u"a", u"b"}, u"a\r\nb"}, {{u"a", u"", u"b"}, u"a\n\rb"}, {{u"", u"b"}, u"\r\nb"},
  };
  for (const auto& row : rows) EXPECT_EQ(row.lines, SplitLines(row.text));
}

// x of each line's first glyph and where lines stand, with DejaVu Sans.
TEST(TextLayoutTest, TabsSpacingAndAlignment) {
  TextShaper shaper("DejaVu Sans");
  const float space = shaper.Shape(u" ", true).advance, h = shaper.Shape(u"H", true).advance;
  auto xs = [&](const std::u16string& text, const TextLayout& layout) {
    std::vector<float> x;
    for (const ShapedGlyph& g : LayOutText(shaper, text, true, layout).glyphs) x.push_back(g.x);
    return x;
  };
  const TextLayout plain;
  EXPECT_EQ((std::vector<float>{0, 4 * space}), xs(u"H\tH", plain));
  // Five H of DejaVu Sans span between two and three tab widths: the tab goes to the third.
  ASSERT_GT(5 * h, 8 * space);
  ASSERT_LT(5 * h, 12 * space);
  EXPECT_NEAR(12 * space, xs(u"HHHHH\tH", plain).back(), 1e-5);
  TextLayout spaced;
  spaced.letterSpacing = 0.25f;
  const std::vector<float> s = xs(u"HHH", spaced);
  ASSERT_EQ(3u, s.size());
  EXPECT_NEAR(h + 0.25f, s[1], 1e-5);
  EXPECT_NEAR(2 * (h + 0.25f), s[2], 1e-5);
  spaced.letterSpacing = -0.1f;
  EXPECT_NEAR(h - 0.1f, xs(u"HH", spaced)[1], 1e-5);

  const struct {
    float secondLineX;  // in H advances: the second line's one H against "HHH"
    TextAlign align;
    std::u16string text;
  } rows[] = {
      {0, TextAlign::left, u"HHH\nH"},
      {1, TextAlign::center, u"HHH\nH"},
      {2, TextAlign::right, u"HHH\nH"},
  };
  for (const auto& row : rows) {
    TextLayout layout;
    layout.align = row.align;
    const LaidOutText laid = LayOutText(shaper, row.text, true, layout);
    ASSERT_EQ(4u, laid.glyphs.size());
    EXPECT_NEAR(row.secondLineX * h, laid.glyphs[3].x, 1e-4) << int(row.align);
    EXPECT_NEAR(-1.0f, laid.glyphs[3].y, 1e-6);
  }
}

// A right-to-left line under "left" stands flush right against a wider left-to-right line, and
// line spacing is a multiple of the face's line height.
TEST(TextLayoutTest, RightToLeftLinesAlignAtTheirStartAndLinesSpaceByTheFace) {
  TextShaper shaper("DejaVu Sans");
  TextLayout layout;
  layout.lineSpacing = 1.5f;
  const LaidOutText laid = LayOutText(shaper, u"HHHHHH\n\u05D0\u05D1", true, layout);
  ASSERT_EQ(8u, laid.glyphs.size());
  const float wide = 6 * shaper.Shape(u"H", true).advance;
  const float rtlEnd = laid.glyphs[7].x + laid.glyphs[7].advance;
  EXPECT_NEAR(wide, std::max(rtlEnd, laid.glyphs[6].x + laid.glyphs[6].advance), 1e-4);
  EXPECT_NEAR(-1.5f * shaper.LineHeight(), laid.glyphs[6].y, 1e-5);
  EXPECT_GT(shaper.LineHeight(), 1.0f);
}

}  // namespace
}  // namespace glintara
