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
#include <cstring>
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
    font->MakeCodeLists(pair);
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
  font->MakeCodeLists("I\x81");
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
    font->MakeCodeLists("\xE9");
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

// A text with more distinct glyphs than the cache holds draws every one of them: as many
// triangles as its first kCapacity glyphs and the rest drawn as strings of their own.
TEST_F(ShapedTextTest, TextsBeyondTheCacheDrawEveryGlyph) {
  Owned<tglTTfont> font(new tglTTfont(0, kExtrusion, kDeviation, "DejaVu Sans"));
  auto triangles = [&](const std::string& text) {
    Owned<tglTTString> string(new tglTTString(0, 0, 0, 0, 0.001f, 0.001f, 0.001f, text, font.get()));
    return CountRealTriangles(CaptureDrawing([&] { string->Draw(); }));
  };
  const size_t all = triangles(Hangul(0, GlyphLists::kCapacity + 40));
  EXPECT_EQ(triangles(Hangul(0, GlyphLists::kCapacity)) + triangles(Hangul(GlyphLists::kCapacity, 40)), all);
}

// Kerning off keeps the face's ligatures in Windows-1252 text: "fi ffl office" in EB Garamond
// draws the glyphs the shaper places with kerning off, ligatures included.
TEST_F(ShapedTextTest, KerningOffKeepsLigatures) {
  const char* text = "fi ffl office";
  Owned<tglTTfont> font(new tglTTfont(0, kExtrusion, kDeviation, "EB Garamond"));
  TextShaper shaper("EB Garamond");
  GlyphLists lists(shaper, 0, {kDeviation, kExtrusion, WallNormals::smooth});
  const ShapedLine line = shaper.Shape(ComposedUtf16(text), false);
  ASSERT_LE(line.glyphs.size(), std::strlen(text) - 4);  // fi, ffl, ffi: four letters fewer at least
  lists.Make(line.glyphs);
  PointSet expected;
  for (const ShapedGlyph& g : line.glyphs) AddList(expected, lists.ListOf(g.face, g.glyph), g.x, g.y);
  EXPECT_TRUE(SamePoints(expected, DrawnString(font.get(), text, false)));
}

// Kerning off in text beyond Windows-1252 (shaped, not drawn from the code lists): each glyph
// stands at the sum of the advances before it, and the line is wider than kerned.
TEST_F(ShapedTextTest, KerningOffInShapedTextPlacesGlyphsAtTheirAdvances) {
  Owned<tglTTfont> font(new tglTTfont(0, kExtrusion, kDeviation, "DejaVu Sans"));
  const FaceFile file = ResolveFace("DejaVu Sans");
  TextShaper shaper("DejaVu Sans");
  GlyphLists lists(shaper, 0, {kDeviation, kExtrusion, WallNormals::smooth});
  for (const char* text : {"VAV\u0416", "AV\u03A9"}) {
    SCOPED_TRACE(text);
    const std::u16string composed = ComposedUtf16(text);
    const ShapedLine line = shaper.Shape(composed, false);
    ASSERT_EQ(composed.size(), line.glyphs.size());
    lists.Make(line.glyphs);
    PointSet expected;
    double x = 0;
    for (size_t i = 0; i < composed.size(); ++i) {
      AddList(expected, lists.ListOf(line.glyphs[i].face, line.glyphs[i].glyph), x, 0);
      x += LoadTrueGlyph(file.path, file.index, composed[i]).advance;
    }
    const PointSet off = DrawnString(font.get(), text, false), on = DrawnString(font.get(), text, true);
    EXPECT_TRUE(SamePoints(expected, off));
    ASSERT_FALSE(on.empty());
    EXPECT_GT(std::max_element(off.begin(), off.end())->first, std::max_element(on.begin(), on.end())->first + 100);
  }
}

// Right-to-left lines of several pieces (two right-to-left scripts, pieces from a fallback face)
// read right to left whole: each character stands left of every one before it, the first
// logical piece rightmost.
TEST_F(ShapedTextTest, RightToLeftLinesOfSeveralPiecesReadRightToLeft) {
  const struct {
    const char* face;
    const char* text;
    bool fallback;  // some glyph comes from a fallback face
  } rows[] = {
      {"DejaVu Sans", "\u05E9\u05DC\u05D5\u05DD \u0645\u0631\u062D\u0628\u0627", false},  // Hebrew, Arabic
      {"Liberation Sans", "\u05E9\u05DC\u05D5\u05DD \u0645\u0631\u062D\u0628\u0627", true},  // Arabic from a fallback
      {"DejaVu Sans", "\u05D0\u05D1 \u05D2\u05C4\u05D3 \u05D4\u05D5", true},  // a mark from a fallback
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.face) + " \"" + row.text + "\"");
    TextShaper shaper(row.face);
    const ShapedLine line = shaper.Shape(ComposedUtf16(row.text), true);
    ASSERT_FALSE(line.glyphs.empty());
    EXPECT_EQ(row.fallback, std::any_of(line.glyphs.begin(), line.glyphs.end(), [](const ShapedGlyph& g) { return g.face != 0; }));
    for (const ShapedGlyph& later : line.glyphs) {
      for (const ShapedGlyph& earlier : line.glyphs) {
        if (earlier.cluster < later.cluster) {
          EXPECT_LE(later.x + later.advance, earlier.x + 1e-4f)
              << "character " << later.cluster << " not left of character " << earlier.cluster;
        }
      }
    }
  }
}

// A character from a fallback face whose glyph index the chosen face's code lists also hold
// draws exactly as when that face is chosen itself; and fallback faces are sought for the
// family an alias resolves to, as when that family is named.
TEST_F(ShapedTextTest, FallbackGlyphsDrawAsTheirOwnFaceDoesAndAliasesFallBackAsTheirFamily) {
  const char* chosen = "Liberation Sans";
  Owned<tglTTfont> font(new tglTTfont(0, kExtrusion, kDeviation, chosen));
  GlyphExtruder codes(ResolveFace(chosen), {kDeviation, kExtrusion, WallNormals::smooth});
  std::set<unsigned> codeGlyphs;
  for (int code = 0; code < 256; ++code) codeGlyphs.insert(codes.GlyphOfCode(static_cast<std::uint8_t>(code)));
  TextShaper shaper(chosen);
  std::string text;
  ShapedGlyph fallback;
  // Letters of scripts the face lacks (Armenian, Arabic, Devanagari, Thai, Georgian): the first
  // whose fallback glyph has the index of a code list's glyph.
  for (const auto& [first, last] : {std::pair{0x0531, 0x0556}, {0x0627, 0x064A}, {0x0905, 0x0939}, {0x0E01, 0x0E2E},
                                   {0x10D0, 0x10F0}}) {
    for (char32_t c = first; c <= static_cast<char32_t>(last) && text.empty(); ++c) {
      const std::string letter = c < 0x800 ? std::string{char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))}
                                           : std::string{char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)),
                                                         char(0x80 | (c & 0x3F))};
      const ShapedLine line = shaper.Shape(ComposedUtf16(letter), true);
      if (line.glyphs.size() == 1 && line.glyphs[0].face != 0 && codeGlyphs.count(line.glyphs[0].glyph) != 0) {
        text = letter;
        fallback = line.glyphs[0];
      }
    }
  }
  ASSERT_FALSE(text.empty()) << "no letter of a fallback face has the index of a code list's glyph";
  const FaceFile& file = shaper.File(fallback.face);
  ASSERT_EQ(file.path, ResolveFace(file.family).path) << file.family;
  Owned<tglTTfont> own(new tglTTfont(0, kExtrusion, kDeviation, file.family));
  EXPECT_TRUE(SamePoints(DrawnString(own.get(), text, true), DrawnString(font.get(), text, true))) << file.path;

  const FaceFile alias = ResolveFace("Comic Sans MS");
  ASSERT_NE("Comic Sans MS", alias.family);
  TextShaper byAlias("Comic Sans MS"), byFamily(alias.family);
  for (const char* other : {"\u0112", "\u4E2D", "\u05E9"}) {  // letters Comic Neue lacks
    SCOPED_TRACE(other);
    const ShapedLine a = byAlias.Shape(ComposedUtf16(other), true), f = byFamily.Shape(ComposedUtf16(other), true);
    ASSERT_EQ(1u, a.glyphs.size());
    ASSERT_EQ(1u, f.glyphs.size());
    EXPECT_EQ(byFamily.File(f.glyphs[0].face).path, byAlias.File(a.glyphs[0].face).path);
  }
}

// C1 control characters (U+0080 … U+009F) draw alike with kerning on and off, and never as
// the Windows-1252 characters of the same codes.
TEST_F(ShapedTextTest, C1ControlsDrawAlikeOnBothPathsAndNotAsWindows1252) {
  Owned<tglTTfont> font(new tglTTfont(0, kExtrusion, kDeviation, "DejaVu Sans"));
  for (const char32_t c : {0x80, 0x85, 0x8A, 0x93, 0x9F}) {
    SCOPED_TRACE(static_cast<unsigned>(c));
    const std::string text = "A" + std::string{char(0xC2), char(c)} + "B";
    const PointSet off = DrawnString(font.get(), text, false);
    EXPECT_TRUE(SamePoints(DrawnString(font.get(), text, true), off));
    const char32_t page = Windows1252ToUnicode(static_cast<std::uint8_t>(c));
    std::string pageText = "A";
    pageText += char(0xE0 | (page >> 12));
    pageText += char(0x80 | ((page >> 6) & 0x3F));
    pageText += char(0x80 | (page & 0x3F));
    pageText += "B";
    EXPECT_FALSE(SamePoints(DrawnString(font.get(), pageText, false), off));
  }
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
