// Shaped outline text on the real GL with real faces: kerning by the face's own values, text
// of several scripts and both directions, fallback faces, the missing-glyph shape and composed
// accents, as the string draws them and as the shaper places them.
#include "fonts/glyph_lists.h"
#include "fonts/text_shaper.h"
#include "fonts/ttfont.h"
#include "fonts/unicode_text.h"

#include "support/feedback_mesh.h"
#include "support/gl_fixture.h"
#include "support/true_outline.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>

namespace glintara::test {
namespace {

constexpr float kExtrusion = 0.07f;
constexpr float kDeviation = 0.05f;
constexpr char32_t kNoSuchChar = 0x10FFFD;  // a code point no installed face carries

constexpr float kScale = 0.5f;  // strings are drawn at half size to stay inside the capture box

using PointSet = std::set<std::pair<long, long>>;  // x, y rounded to 1/10000 em

std::pair<long, long> Key(double x, double y) { return {std::lround(x * 1e4), std::lround(y * 1e4)}; }

// Adds the corners of every real triangle `list` draws, with the list's origin at (x, y) em,
// at the strings' scale.
void AddList(PointSet& points, GLuint list, double x, double y) {
  for (const MeshTriangle& t : CaptureList(list).triangles) {
    if (HasRepeatedCorner(t)) continue;
    for (const MeshVertex& v : t) points.insert(Key(kScale * (x + v.x), kScale * (y + v.y)));
  }
}

// The same points but for rounding: every point of each set lies within 1/10000 em of one of
// the other. Names the first point that does not.
::testing::AssertionResult SamePoints(const PointSet& expected, const PointSet& drawn) {
  auto near = [](const PointSet& set, std::pair<long, long> p) {
    for (long dx = -1; dx <= 1; ++dx) {
      for (long dy = -1; dy <= 1; ++dy) {
        if (set.count({p.first + dx, p.second + dy}) != 0) return true;
      }
    }
    return false;
  };
  for (const auto& p : expected) {
    if (!near(drawn, p)) return ::testing::AssertionFailure() << "not drawn: " << p.first << ", " << p.second;
  }
  for (const auto& p : drawn) {
    if (!near(expected, p)) return ::testing::AssertionFailure() << "drawn: " << p.first << ", " << p.second;
  }
  return ::testing::AssertionSuccess() << expected.size() << " points";
}

PointSet Drawn(const ListCapture& capture) {
  PointSet points;
  for (const MeshTriangle& t : capture.triangles) {
    if (HasRepeatedCorner(t)) continue;
    for (const MeshVertex& v : t) points.insert(Key(v.x, v.y));
  }
  return points;
}

// What a string of `text` in the face draws, at scale 1 from the origin.
PointSet DrawnString(tglTTfont* font, const std::string& text, bool kerning) {
  Owned<tglTTString> string(new tglTTString(0, 0, 0, 0, kScale, kScale, kScale, text, font));
  string->kerning = kerning;
  return Drawn(CaptureDrawing([&] { string->Draw(); }));
}

// The face's own kerning of a pair, from its kerning table through FreeType, in em.
double FaceKerning(const FaceFile& file, char32_t left, char32_t right) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  double kerning = NAN;
  if (FT_Init_FreeType(&library) == 0 && FT_New_Face(library, file.path.c_str(), file.index, &face) == 0) {
    FT_Vector delta{};
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_UNSCALED,
                       &delta) == 0) {
      kerning = static_cast<double>(delta.x) / face->units_per_EM;
    }
    FT_Done_Face(face);
  }
  if (library != nullptr) FT_Done_FreeType(library);
  return kerning;
}

using ShapedTextTest = GLTest;

// "AV" and "To": with kerning the second letter stands the face's kerning value nearer the
// first than its advance puts it; without, exactly at the advance, as the code lists lay it out.
TEST_F(ShapedTextTest, KerningMovesPairsByTheFaceOwnKerningValue) {
  Owned<tglTTfont> font(new tglTTfont(0, kExtrusion, kDeviation, "DejaVu Sans"));
  const FaceFile file = ResolveFace("DejaVu Sans");
  for (const char* pair : {"AV", "To"}) {
    SCOPED_TRACE(pair);
    const double kerning = FaceKerning(file, pair[0], pair[1]);
    ASSERT_LT(kerning, -0.05);  // DejaVu Sans kerns both pairs by about 1/16 and 1/6 em
    const GLuint first = font->listBase + pair[0], second = font->listBase + pair[1];
    const double advance = CaptureList(first).penMove[0];
    for (const bool kerned : {true, false}) {
      PointSet expected;
      AddList(expected, first, 0, 0);
      AddList(expected, second, advance + (kerned ? kerning : 0), 0);
      EXPECT_TRUE(SamePoints(expected, DrawnString(font.get(), pair, kerned))) << (kerned ? "kerned" : "not kerned");
    }
  }
}

// Texts beyond Windows-1252, shaped: every character drawn from a face that has it (the
// chosen one or a fallback), none as the missing-glyph shape or "?", right-to-left text read
// right to left, marks on their letters; and the string draws exactly the glyphs the shaping
// placed, each from its own face.
TEST_F(ShapedTextTest, TextsOfEveryScriptDrawTheirOwnGlyphsWhereShapingPutsThem) {
  const struct {
    const char* text;
    const char* faceName;
    bool plainGlyphs;   // each character is its face's glyph for it (no shaping forms)
    bool rightToLeft;   // the first character stands rightmost
    bool marks;         // some glyph is a mark attached to the letter before it
  } rows[] = {
      {"Добрый день", "Comic Sans MS", true, false, false},
      {"Καλημέρα", "Comic Sans MS", true, false, false},
      {"שלום", "Comic Sans MS", true, true, false},
      {"नमस्ते", "Comic Sans MS", false, false, true},
      {"你好", "Comic Sans MS", true, false, false},
      {"Добрый день", "DejaVu Sans", true, false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.text) + " in " + row.faceName);
    Owned<tglTTfont> font(new tglTTfont(0, kExtrusion, kDeviation, row.faceName));
    TextShaper shaper(row.faceName);
    const std::u16string text = ComposedUtf16(row.text);
    const ShapedLine line = shaper.Shape(text, true);
    ASSERT_FALSE(line.glyphs.empty());
    GlyphLists lists(shaper, 0, {kDeviation, kExtrusion, WallNormals::smooth, {}});
    lists.Make(line.glyphs);
    PointSet expected;
    const ShapedGlyph* rightmost = &line.glyphs.front();
    bool markOnLetter = false;
    for (size_t i = 0; i < line.glyphs.size(); ++i) {
      const ShapedGlyph& g = line.glyphs[i];
      const FaceFile& file = shaper.File(g.face);
      char32_t c = text[g.cluster];
      EXPECT_NE(0u, g.glyph) << "cluster " << g.cluster << " in " << file.path;
      if (c != u' ' && row.plainGlyphs) {
        EXPECT_EQ(LoadTrueGlyph(file.path, file.index, c).glyphIndex, g.glyph) << file.path;
      }
      if (g.x > rightmost->x) rightmost = &g;
      if (i > 0 && g.advance == 0) {  // a mark: its drawing lies over the letter before it
        const ShapedGlyph& base = line.glyphs[i - 1];
        double left = INFINITY, right = -INFINITY;
        for (const MeshTriangle& t : CaptureList(lists.ListOf(g.face, g.glyph)).triangles) {
          for (const MeshVertex& v : t) {
            left = std::min(left, g.x + double(v.x));
            right = std::max(right, g.x + double(v.x));
          }
        }
        markOnLetter |= left < right && left >= base.x && right <= base.x + base.advance;
      }
      AddList(expected, lists.ListOf(g.face, g.glyph), g.x, g.y);
    }
    EXPECT_EQ(row.rightToLeft, rightmost->cluster == 0);
    EXPECT_EQ(row.marks, markOnLetter);
    EXPECT_GT(line.advance, 0.3f * line.glyphs.size() / 2);
    EXPECT_TRUE(SamePoints(expected, DrawnString(font.get(), row.text, true)));
    // Not the "?" the code lists would give.
    const std::string questionMarks(ComposedUtf16(row.text).size(), '?');
    EXPECT_NE(DrawnString(font.get(), questionMarks, false), DrawnString(font.get(), row.text, true));
  }
}

// A character no installed face has: the chosen face's missing-glyph shape, which advances.
TEST_F(ShapedTextTest, CharacterNoFaceHasDrawsTheMissingGlyphShapeAndAdvances) {
  const std::u16string missing = {static_cast<char16_t>(0xDBFF), static_cast<char16_t>(0xDFFD)};  // U+10FFFD
  ASSERT_EQ(std::string("\U0010FFFD").size(), 4u);
  TextShaper shaper("DejaVu Sans");
  const ShapedLine line = shaper.Shape(u"I" + missing + u"I", true);
  ASSERT_EQ(3u, line.glyphs.size());
  const ShapedGlyph& box = line.glyphs[1];
  EXPECT_EQ(0, box.face);
  EXPECT_EQ(0u, box.glyph);
  const FaceFile file = ResolveFace("DejaVu Sans");
  const TrueGlyph truth = LoadTrueGlyph(file.path, file.index, kNoSuchChar);
  ASSERT_EQ(0u, truth.glyphIndex);
  EXPECT_NEAR(truth.advance, box.advance, 1e-6);
  EXPECT_GT(box.advance, 0.3f);
  EXPECT_NEAR(line.glyphs[0].advance + box.advance, line.glyphs[2].x, 1e-6);

  Owned<tglTTfont> font(new tglTTfont(0, kExtrusion, kDeviation, "DejaVu Sans"));
  PointSet expected;
  AddList(expected, font->listBase + 'I', 0, 0);
  AddList(expected, font->listBase + 0x81, line.glyphs[1].x, 0);  // a code the page leaves undefined
  AddList(expected, font->listBase + 'I', line.glyphs[2].x, 0);
  EXPECT_TRUE(SamePoints(expected, DrawnString(font.get(), "I\U0010FFFDI", true)));
  EXPECT_GT(CaptureList(font->listBase + 0x81).triangles.size(), 8u);  // the face's box
}

// "e" followed by a combining acute accent is "é", drawn from its own glyph, shaped or not.
TEST_F(ShapedTextTest, DecomposedAccentDrawsAsTheComposedLetter) {
  Owned<tglTTfont> font(new tglTTfont(0, kExtrusion, kDeviation, "Comic Sans MS"));
  for (const bool kerning : {false, true}) {
    SCOPED_TRACE(kerning ? "kerned" : "not kerned");
    PointSet composed;
    AddList(composed, font->listBase + 0xE9, 0, 0);
    EXPECT_TRUE(SamePoints(composed, DrawnString(font.get(), "e\u0301", kerning)));
    EXPECT_TRUE(SamePoints(composed, DrawnString(font.get(), "\u00e9", kerning)));
    EXPECT_FALSE(SamePoints(composed, DrawnString(font.get(), "e?", kerning)));
  }
  EXPECT_EQ("\u00e9t\u00e9", ComposedUtf8("e\u0301te\u0301"));
  EXPECT_EQ(std::optional<std::string>("\xe9\x80"), Windows1252Codes(ComposedUtf16("e\u0301\u20ac")));
  EXPECT_EQ(std::nullopt, Windows1252Codes(ComposedUtf16("\u4e2d")));
}

// Hangul syllables from U+AC00 on: many distinct, simple glyphs of a fallback face.
std::string Hangul(size_t first, size_t count) {
  std::u16string text;
  for (size_t i = 0; i < count; ++i) text += static_cast<char16_t>(0xAC00 + first + i);
  std::string utf8;
  for (char16_t c : text) {  // all three-byte sequences
    utf8 += static_cast<char>(0xE0 | (c >> 12));
    utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
  }
  return utf8;
}

// The glyph cache holds at most its capacity; a text needing more empties it first and
// counts a new generation.
TEST_F(ShapedTextTest, GlyphCacheIsBounded) {
  TextShaper shaper("DejaVu Sans");
  GlyphLists lists(shaper, 0, {kDeviation, kExtrusion, WallNormals::smooth, {}});
  const std::vector<ShapedGlyph> many = shaper.Shape(ComposedUtf16(Hangul(0, GlyphLists::kCapacity - 10)), true).glyphs;
  ASSERT_EQ(GlyphLists::kCapacity - 10, many.size());
  EXPECT_NE(0, many[0].face);
  EXPECT_NE(0u, many[0].glyph);
  lists.Make(many);
  EXPECT_EQ(GlyphLists::kCapacity - 10, lists.Size());
  EXPECT_EQ(0u, lists.Generation());
  EXPECT_TRUE(glIsList(lists.ListOf(many[0].face, many[0].glyph)));
  lists.Make(shaper.Shape(ComposedUtf16(Hangul(GlyphLists::kCapacity, 20)), true).glyphs);
  EXPECT_EQ(1u, lists.Generation());
  EXPECT_EQ(20u, lists.Size());
  EXPECT_EQ(0u, lists.ListOf(many[0].face, many[0].glyph));
  // A set larger than the whole cache: only its first kCapacity glyphs get lists.
  lists.Make(shaper.Shape(ComposedUtf16(Hangul(0, GlyphLists::kCapacity + 5)), true).glyphs);
  EXPECT_EQ(GlyphLists::kCapacity, lists.Size());
}

// A string whose glyphs another string's text pushed out of the font's cache lays itself
// out again and draws as before.
TEST_F(ShapedTextTest, StringsLayOutAgainWhenTheCacheWasEmptied) {
  Owned<tglTTfont> font(new tglTTfont(0, kExtrusion, kDeviation, "DejaVu Sans"));
  Owned<tglTTString> first(new tglTTString(0, 0, 0, 0, 0.001f, 0.001f, 0.001f, Hangul(0, GlyphLists::kCapacity - 10),
                                           font.get()));
  Owned<tglTTString> second(new tglTTString(0, 0, 0, 0, 0.001f, 0.001f, 0.001f, Hangul(GlyphLists::kCapacity, 20),
                                            font.get()));
  const size_t before = CountRealTriangles(CaptureDrawing([&] { first->Draw(); }));
  EXPECT_GT(before, GlyphLists::kCapacity * 4);
  EXPECT_EQ(0u, font->GlyphGeneration());
  EXPECT_GT(CountRealTriangles(CaptureDrawing([&] { second->Draw(); })), 20u * 4);
  EXPECT_EQ(1u, font->GlyphGeneration());
  EXPECT_EQ(before, CountRealTriangles(CaptureDrawing([&] { first->Draw(); })));
  EXPECT_EQ(2u, font->GlyphGeneration());
}

}  // namespace
}  // namespace glintara::test
