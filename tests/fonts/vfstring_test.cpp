// The display-list text: its font check, the build that hands the scale to the font, and the
// extent it keeps.
#include "fonts/vfstring.h"

#include <gtest/gtest.h>

#include "fonts/font_bytes.h"
#include "fonts/vectorfont.h"
#include "scene/errors.h"
#include "support/feedback_mesh.h"
#include "support/gl_fixture.h"

namespace glintara::test {
namespace {

class StringTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    FontBytes b;  // fixed pitch; 'A' is the stroke (0, 0)–(1, 0)
    b.Ends('A').Strip({{0, 0}, {1, 0}}).End().Ends(255 - 'A');
    // The fixture is built anew for each test, so a scale that one test leaves in the font does
    // not reach the next.
    font.reset(new tglFont(1, dir.Write("fixed.fnt", b.bytes)));
  }
  // The x of every vertex the string's list draws.
  static std::vector<float> ListXs(const tglString& s) {
    // Both ends of each segment are listed, so "AA" at scale 1 gives 0, 1, 1, 2 with the shared x
    // repeated.
    std::vector<float> xs;
    for (const FeedbackPrimitive& p : CaptureFeedback([&] { glCallList(s.listId); }))
      for (const MeshVertex& v : p.vertices) xs.push_back(v.x);
    return xs;
  }

  TempDir dir;
  // Declared after dir, so the font is destroyed before the folder that holds its file.
  Owned<tglFont> font;
};

TEST_F(StringTest, NoFontAndNoDefaultFontThrowsBeforeAnyList) {
  ASSERT_EQ(nullptr, defaultFont);
  try {
    tglString::Create(2, 0, 0, 0, "A", nullptr);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ("NO FONTS AVAIL", e.what());
  }
  // Only names 1 to 63 are probed; a list with a higher name would go unnoticed.
  for (GLuint name = 1; name < 64; ++name) EXPECT_FALSE(glIsList(name)) << name;
}

TEST_F(StringTest, NoFontTakesTheDefaultFont) {
  defaultFont = font.get();
  Owned<tglString> s(tglString::Create(2, 0, 0, 0, "A", nullptr));
  // The global does not own the font and must not keep pointing at it after the test; the test
  // above also requires it to be null. The string keeps the font it found in Create.
  defaultFont = nullptr;
  EXPECT_EQ(font.get(), s->font);
  EXPECT_EQ((std::vector<float>{0, 1}), ListXs(*s));
}

TEST_F(StringTest, ScaleTakesEffectAtRebuild) {
  Owned<tglString> s(tglString::Create(2, 0, 0, 0, "AA", font.get()));
  EXPECT_EQ((TVec3{1, 1, 1}), s->scale);
  const struct {
    std::vector<float> xs;
    bool rebuild;
    float scaleX;
  } rows[] = {
      {{0, 1, 1, 2}, false, 1},
      {{0, 1, 1, 2}, false, 2},
      {{0, 2, 4, 6}, true, 2},
  };
  // The rows share one string and depend on their order. The second changes the scale but still
  // replays the old list; the third rebuilds, and the second stroke then starts at 2 * 2 = 4.
  for (const auto& row : rows) {
    s->scale = {row.scaleX, 1, 1};
    if (row.rebuild) s->Rebuild();
    EXPECT_EQ(row.xs, ListXs(*s));
  }
}

// All rows share one font, which is left with the scale of the string built last. The extent
// follows the fixed-pitch rule, 3 * 1.5 * 1.5 = 6.75, and the empty glyph of 'B' still counts
// towards the width.
TEST_F(StringTest, EachStringBuildsWithItsOwnScaleAndKeepsTheExtent) {
  const struct {
    float textWidth;
    float scaleX;
    std::string text;
  } rows[] = {
      {6.75f, 1.5f, "AAA"},
      {2, 1, "AB"},
      {0, 3, ""},
  };
  for (const auto& row : rows) {
    Owned<tglString> s(tglString::Create(2, 0, 0, 0, row.text, font.get()));
    s->scale = {row.scaleX, 2, 1};
    // Create has already built the list at scale 1, so the new scale reaches the font and the
    // extent only through this call.
    s->Rebuild();
    EXPECT_EQ((TVec3{row.scaleX, 2, 1}), font->scale);
    EXPECT_FLOAT_EQ(row.textWidth, s->textWidth);
    EXPECT_EQ(0, s->textHeight);
  }
  Owned<tglString> empty(tglString::Create(3, 0, 0, 0, "", font.get()));
  EXPECT_TRUE(CaptureFeedback([&] { glCallList(empty->listId); }).empty());
}

TEST_F(StringTest, BuildWithoutAFontRecordsAnEmptyList) {
  Owned<tglString> s(tglString::Create(2, 0, 0, 0, "A", font.get()));
  // The list already holds the stroke of 'A', so an empty result proves that Rebuild replaced the
  // contents rather than leaving them alone.
  s->font = nullptr;
  s->Rebuild();
  EXPECT_TRUE(glIsList(s->listId));
  EXPECT_TRUE(ListXs(*s).empty());
}

}  // namespace
}  // namespace glintara::test
