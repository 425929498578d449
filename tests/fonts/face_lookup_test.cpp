// Faces as a user names them: fontconfig patterns, "Family Style" names as font dialogs show
// them, files given directly, unknown names reported with their substitute, and fallbacks for
// other scripts taken from faces made for that script and language.
#include "fonts/face_fallback.h"
#include "fonts/face_lookup.h"
#include "fonts/text_shaper.h"

#include <gtest/gtest.h>

#include <string>

namespace glintara {
namespace {

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

TEST(FaceLookupTest, PatternsAndStyleNamesFindTheFaceOfThatStyle) {
  const struct {
    const char* file;   // the file found ends so
    const char* style;  // its style
    const char* query;
  } rows[] = {
      {"DejaVuSerif.ttf", "Book", "DejaVu Serif"},
      {"DejaVuSerif-Bold.ttf", "Bold", "DejaVu Serif:bold"},
      {"DejaVuSerif-Bold.ttf", "Bold", "DejaVu Serif Bold"},
      {"DejaVuSerif-Bold.ttf", "Bold", "dejavu serif bold"},
      {"DejaVuSerif-BoldItalic.ttf", "Bold Italic", "DejaVu Serif Bold Italic"},
      {"DejaVuSerif-Italic.ttf", "Italic", "DejaVu Serif:italic"},
      {"DejaVuSerifCondensed-Bold.ttf", "Condensed Bold", "DejaVu Serif Condensed Bold"},
      {"DejaVuSansMono.ttf", "Book", "DejaVu Sans Mono"},
      {"URWBookman-DemiItalic.otf", "Demi Italic", "URW Bookman Demi Italic"},  // a style fontconfig has no word for
      {"Inter-roman.var.ttf", "Light", "Inter:weight=300"},
      {"Inter-roman.var.ttf", "Bold", "Inter Bold"},
      {"DejaVuSans-Bold.ttf", "Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
  };
  for (const auto& row : rows) {
    const FaceFile face = ResolveFace(row.query);
    EXPECT_TRUE(EndsWith(face.path, row.file)) << row.query << ": " << face.path;
    EXPECT_EQ(row.style, face.style) << row.query;
    EXPECT_EQ("", face.substituteFor) << row.query;
  }
}

TEST(FaceLookupTest, AFaceOfACollectionAndAMissingFileByPath) {
  const FaceFile second = ResolveFace("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc#2");
  EXPECT_EQ(2, second.index);
  EXPECT_NE(ResolveFace("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc").family, second.family);
  EXPECT_EQ("", ResolveFace("/no/such/dir/face.ttf").path);
}

TEST(FaceLookupTest, AnUnknownFamilyNamesItsSubstitute) {
  const struct {
    const char* asked;  // the family the note names
    const char* query;
  } rows[] = {{"NoSuchFontXYZ", "NoSuchFontXYZ"}, {"NoSuchFontXYZ", "NoSuchFontXYZ:bold"},
              {"NoSuchFontXYZ Bold", "NoSuchFontXYZ Bold"}};
  for (const auto& [asked, query] : rows) {
    const FaceFile face = ResolveFace(query);
    ASSERT_FALSE(face.path.empty()) << query;
    EXPECT_EQ(asked, face.substituteFor) << query;
    const std::string note = SubstituteNote(face);
    EXPECT_NE(std::string::npos, note.find("NoSuchFontXYZ")) << note;
    EXPECT_NE(std::string::npos, note.find(face.family)) << note;
  }
  for (const std::string known : {"DejaVu Sans", "sans-serif", ":lang=ja"}) {
    EXPECT_EQ("", SubstituteNote(ResolveFace(known))) << known;
  }
}

TEST(FaceLookupTest, FallbacksComeFromTheScriptsOwnFaces) {
  const struct {
    const char* family;  // of the face every glyph comes from
    size_t glyphs;       // 0: not checked
    const char* hanLanguage;
    std::u16string text;
  } rows[] = {
      {"Noto Sans Devanagari", 1, "", u"\u0924\u094D\u0930"},  // त्र, one conjunct glyph
      {"Noto Sans CJK SC", 0, "", u"\u76F4\u9AA8"},
      {"Noto Sans CJK SC", 0, "zh-cn", u"\u76F4\u9AA8"},
      {"Noto Sans CJK JP", 0, "ja", u"\u76F4\u9AA8"},
  };
  for (const auto& row : rows) {
    TextShaper shaper("DejaVu Sans");
    shaper.hanLanguage = row.hanLanguage;
    const ShapedLine line = shaper.Shape(row.text, true);
    ASSERT_FALSE(line.glyphs.empty());
    if (row.glyphs != 0) {
      EXPECT_EQ(row.glyphs, line.glyphs.size()) << row.family;
    }
    for (const ShapedGlyph& g : line.glyphs) {
      EXPECT_EQ(row.family, shaper.File(g.face).family) << row.hanLanguage;
      EXPECT_NE(0u, g.glyph);
    }
  }
}

// The stem of "I" is more than three times as wide at weight 900 as at 100.
TEST(FaceLookupTest, VariationsReachTheShapersOutlines) {
  FaceFile thin = ResolveFace("/usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf");
  FaceFile heavy = thin;
  thin.variations = "wght=100";
  heavy.variations = "wght=900";
  TextShaper thinShaper(thin, "Inter"), heavyShaper(heavy, "Inter");
  float thinBox[4] = {}, heavyBox[4] = {};
  ASSERT_TRUE(thinShaper.InkBox(0, thinShaper.Shape(u"I", true).glyphs.at(0).glyph, thinBox));
  ASSERT_TRUE(heavyShaper.InkBox(0, heavyShaper.Shape(u"I", true).glyphs.at(0).glyph, heavyBox));
  EXPECT_GT(heavyBox[2] - heavyBox[0], 3 * (thinBox[2] - thinBox[0]));
}

}  // namespace
}  // namespace glintara
