// The vector font: drawing one glyph with pen and scale, the shared advance, text layout with
// carriage return and line feed, measuring, and drawing damaged glyphs.
#include "fonts/vectorfont.h"

#include "fonts/letter_composition.h"

#include <gtest/gtest.h>

#include "fonts/font_bytes.h"
#include "support/feedback_mesh.h"
#include "support/gl_fixture.h"

namespace glintara::test {
namespace {

using Segment = std::array<float, 4>;  // x0, y0, x1, y1

// Keeps the drawing order and each line's direction, so the expected rows must list strokes in the
// order they are drawn, starting point first. Primitives with other tokens are dropped.
std::vector<Segment> Segments(const std::vector<FeedbackPrimitive>& drawn) {
  std::vector<Segment> out;
  for (const FeedbackPrimitive& p : drawn)
    if (p.token == GL_LINE_TOKEN)
      out.push_back({p.vertices[0].x, p.vertices[0].y, p.vertices[1].x, p.vertices[1].y});
  return out;
}

// A length mismatch ends only this helper, so the loop below cannot index past the shorter list;
// the calling test goes on with its next row.
void ExpectSegments(const std::vector<Segment>& expected, const std::vector<Segment>& actual) {
  ASSERT_EQ(expected.size(), actual.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(expected[i][k], actual[i][k], 1e-4) << "segment " << i;
}

class VectorFontTest : public GLTest {
 protected:
  // Each call writes to the same file name, so a test that needs two fonts at once puts the second
  // in a directory of its own, as the measuring test does.
  Owned<tglFont> Load(const FontBytes& bytes) {
    return Owned<tglFont>(new tglFont(1, dir.Write("font.fnt", bytes.bytes)));
  }
  TempDir dir;
};

// 65 empty glyphs, the L glyph as code 65, 190 empty glyphs: 303 bytes.
FontBytes ExampleFile() {
  FontBytes b;
  b.Ends(65);
  // The L takes one code and closes itself, so 65 + 1 + 190 fills all 256 codes. In bytes it is 65
  // + 48 + 190 = 303, an empty glyph being one byte.
  AppendLGlyph(b).Ends(190);
  return b;
}

// Accented letters the font lacks draw as their base letter with the accent centred over it
// where the font has both, else as the base letter alone; the characters drawn neither way
// are named. The font: "e" and "o" one unit wide, the acute accent 0.4 wide, nothing else.
TEST_F(VectorFontTest, MissingAccentedLettersDrawAsBaseAndAccent) {
  FontBytes b;
  for (int code = 0; code < 256; ++code) {
    if (code == 'e') b.Advance(1).Strip({{0, 0}, {0.5f, 0}});
    if (code == 'o') b.Advance(1).Strip({{0, 0}, {0, 0.5f}});
    // Centred over a letter one unit wide, the accent shifts by (1 - 0.4) / 2 = 0.3, so its stroke
    // runs from x 0.3 to 0.5. Its own advance must not count: the "o" after the composed letter
    // stands at 1, not 0.4.
    if (code == 0xB4) b.Advance(0.4f).Strip({{0, 2}, {0.2f, 2.2f}});
    b.End();
  }
  auto font = Load(b);
  ComposeMissingLetters(*font);
  font->scale = {1, 1, 1};
  const struct {
    const char* text;  // Latin-1 codes
    std::vector<Segment> segments;
  } rows[] = {
      {"\xE9", {{0.3f, 2, 0.5f, 2.2f}, {0, 0, 0.5f, 0}}},             // é: the accent over the e
      {"\xE9o", {{0.3f, 2, 0.5f, 2.2f}, {0, 0, 0.5f, 0}, {1, 0, 1, 0.5f}}},  // advancing as the e
      {"\xEA", {{0, 0, 0.5f, 0}}},                                      // ê: no circumflex, the e alone
      {"\xF6", {{0, 0, 0, 0.5f}}},                                      // ö: no diaeresis, the o alone
      {"\xDF", {}},                                                     // ß: no base letter
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    ExpectSegments(row.segments, Segments(CaptureFeedback([&] { font->DrawText(row.text); })));
  }
  // This text is UTF-8, unlike the Latin-1 codes above. "e" with a combining acute counts as the
  // composed letter and is not named. A letter that lost its accent is named although its base is
  // drawn, and a repeated one is named once, in order of first appearance.
  EXPECT_EQ("\u00EA\u00F6\u00DF\u4E2D\u20AC", CharactersNotDrawn(*font, "e\u0301 \u00E9\u00EA\u00F6\u00DF\u4E2D\u20AC\u00EAo"));
  // Space and line breaks are not named, even though their glyphs in this font are empty.
  EXPECT_EQ("", CharactersNotDrawn(*font, "eo\u00E9 \r\n"));
}

TEST_F(VectorFontTest, DrawGlyphPlacesEveryVertexAndAdvancesThePen) {
  auto font = Load(ExampleFile());
  ASSERT_EQ(303, font->dataSize);
  ASSERT_TRUE(font->proportional);
  // Glyph pointers lead into one block of file data, so their differences are byte offsets: 65
  // empty glyphs come first, then 48 bytes of L up to 113.
  EXPECT_EQ(65, font->glyphs[65] - font->glyphs[0]);
  EXPECT_EQ(113, font->glyphs[66] - font->glyphs[0]);
  // The pen is in unscaled units: a vertex lands at pos + (pen + vertex) * scale. In the first row
  // x starts at 2 * 1.5 = 3 and ends at (2 + 0.6) * 1.5 = 3.9, while the pen moves by the plain
  // 0.8, from 2 to 2.8.
  const struct {
    std::vector<Segment> segments;
    float penX;
    TVec3 scale, pos;
    float startX;
  } rows[] = {
      {{{3, 1.5f, 3, 0}, {3, 0, 3.9f, 0}}, 2.8f, {1.5f, 1.5f, 1}, {0, 0, 0}, 2},
      {{{10, 22, 10, 20}, {10, 20, 11.2f, 20}}, 0.8f, {2, 2, 1}, {10, 20, 0}, 0},
  };
  for (const auto& row : rows) {
    font->scale = row.scale;
    font->pos = row.pos;
    float penX = row.startX, penY = 0;
    ExpectSegments(row.segments, Segments(CaptureFeedback([&] { font->DrawGlyph(65, penX, penY); })));
    EXPECT_NEAR(row.penX, penX, 1e-6);
    EXPECT_EQ(0, penY);
  }
}

TEST_F(VectorFontTest, AdvanceIsSharedAndKeptByGlyphsWithoutTheirOwn) {
  FontBytes b;  // code 0 sets 0.8; code 1 sets nothing; code 2 sets 0.3
  // The L already ends code 0, so the End after it is the empty code 1; code 2 follows, and 253
  // more make 256.
  AppendLGlyph(b).End().Advance(0.3f).End().Ends(253);
  auto font = Load(b);
  font->scale = {1, 1, 1};
  // A code without an advance repeats the last one set: codes 2, 1, 0, 1 give 0.3 + 0.3 + 0.8 +
  // 0.8 = 2.2.
  const struct {
    float penX;
    std::vector<unsigned char> codes;
  } rows[] = {
      {0.8f, {0}}, {1.6f, {0, 1}}, {0.3f, {2}}, {0.6f, {2, 1}}, {2.2f, {2, 1, 0, 1}},
  };
  for (const auto& row : rows) {
    // Drawing and merely advancing must move the pen alike, or measured and drawn text would
    // disagree.
    for (bool draw : {true, false}) {
      // The advance lives outside the font and outlasts a row; zeroing it keeps a leftover from
      // standing in for one the codes failed to set.
      glyphAdvance = 0;
      float penX = 0, penY = 0;
      for (unsigned char code : row.codes)
        draw ? font->DrawGlyph(code, penX, penY) : font->AdvanceGlyph(code, penX, penY);
      EXPECT_NEAR(row.penX, penX, 1e-6);
    }
  }
}

TEST_F(VectorFontTest, FileWithAdvanceOnlyInCode255IsFixedPitch) {
  FontBytes b;
  b.Ends(255).Advance(0.5f).Strip({{0, 0}, {1, 0}}).End();
  auto font = Load(b);
  EXPECT_FALSE(font->proportional);
  font->scale = {1, 1, 1};
  float penX = 0, penY = 0;
  const auto drawn = Segments(CaptureFeedback([&] { font->DrawGlyph(255, penX, penY); }));
  EXPECT_EQ(1u, drawn.size());
  // In a fixed-pitch font DrawGlyph records the advance but leaves the pen alone.
  EXPECT_EQ(0, penX);
  EXPECT_EQ(0.5f, glyphAdvance);
}

// A fixed-pitch font whose code 'A' is the stroke (0, 0)–(1, 0).
FontBytes FixedPitchFile() {
  // No glyph sets an advance, which makes the font fixed pitch.
  FontBytes b;
  b.Ends('A').Strip({{0, 0}, {1, 0}}).End().Ends(255 - 'A');
  return b;
}

TEST_F(VectorFontTest, DrawTextLaysOutLinesAndRecordsTheExtent) {
  auto font = Load(FixedPitchFile());
  ASSERT_FALSE(font->proportional);
  const float s = 1.5f;
  font->scale = {s, 2, 1};
  // A line feed only lowers the pen; the carriage return takes it back to the left. The horizontal
  // scale enters twice, in the pen step and again in placing the glyph, so the second 'A' stands
  // at 1.5 * 1.5 = 2.25.
  const struct {
    std::vector<Segment> segments;  // one per 'A', in order
    float textWidth;
    std::string text;
  } rows[] = {
      {{{0, 0, s, 0}, {s * s, -2, s * s + s, -2}}, 2 * s * s, "A\nA"},
      {{{0, 0, s, 0}, {0, -2, s, -2}}, s * s, "A\r\nA"},
      {{{0, 0, s, 0}, {s * s, 0, s * s + s, 0}, {2 * s * s, 0, 2 * s * s + s, 0}}, 3 * s * s, "AAA"},
      {{}, 0, ""},
      {{{0, 0, s, 0}}, s * s, "A\n\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    // A stale value that DrawText has to overwrite with 0, even for text with line feeds.
    font->textHeight = 5;
    ExpectSegments(row.segments, Segments(CaptureFeedback([&] { font->DrawText(row.text); })));
    EXPECT_FLOAT_EQ(row.textWidth, font->textWidth);
    EXPECT_EQ(0, font->textHeight);
  }
}

TEST_F(VectorFontTest, MeasureTextCountsPenTravelAndLineFeeds) {
  auto fixed = Load(FixedPitchFile());
  fixed->scale = {1.5f, 2, 1};
  FontBytes b;  // proportional: every glyph 0.8 wide
  for (int code = 0; code < 256; ++code) b.Advance(0.8f).End();
  TempDir other;
  Owned<tglFont> proportional(new tglFont(2, other.Write("p.fnt", b.bytes)));
  proportional->scale = {1.5f, 2, 1};
  // Width is the furthest pen travel, not the last line's: "AA\r\nA" gives 2 * 1.5 = 3. Here the
  // scale enters once per character, unlike textWidth after DrawText. Trailing line feeds count
  // towards the height, so "A\n\n" is 2 * 2 = 4 high.
  const struct {
    float width, height;
    tglFont* font;
    std::string text;
  } rows[] = {
      {3, 2, fixed.get(), "A\nA"},
      {1.5f, 4, fixed.get(), "A\n\n"},
      {3, 2, fixed.get(), "AA\r\nA"},
      {0, 0, fixed.get(), ""},
      {2.4f, 0, proportional.get(), "AB"},
      {1.2f, 2, proportional.get(), "A\r\nA"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    // Negative start values show that both results are written even for empty text.
    float width = -1, height = -1;
    row.font->MeasureText(row.text, width, height);
    EXPECT_FLOAT_EQ(row.width, width);
    EXPECT_FLOAT_EQ(row.height, height);
  }
}

TEST_F(VectorFontTest, DrawCharUsesThePositionAsPen) {
  auto font = Load(ExampleFile());
  font->scale = {2, 2, 1};
  font->pos = {1, 1, 0};
  // The position serves both as origin and as pen, so the scale applies to it once more: x starts
  // at 1 + 1 * 2 = 3. Afterwards pos.x has moved by the unscaled advance, 1 + 0.8.
  ExpectSegments({{3, 5, 3, 3}, {3, 3, 4.2f, 3}}, Segments(CaptureFeedback([&] { font->DrawChar(65); })));
  EXPECT_FLOAT_EQ(1.8f, font->pos.x);
  EXPECT_FLOAT_EQ(1, font->pos.y);
}

TEST_F(VectorFontTest, DamagedGlyphsDrawWhatTheyCanWithBalancedPrimitives) {
  // An unknown command or a cut-off vertex ends the glyph but keeps the strokes before it. A
  // nested primitive closes the open one, and an unknown mode loses only its own vertices, so the
  // strip after it still appears.
  const struct {
    const char* what;
    std::vector<Segment> segments;
    FontBytes stream;  // the stream of code 0, followed by nothing
  } rows[] = {
      {"unknown command inside a primitive", {{0, 0, 1, 0}},
       FontBytes().Begin(3).Vertex(0, 0).Vertex(1, 0).Byte(0x55).Vertex(2, 0)},
      {"file ends inside a vertex", {{0, 0, 1, 0}},
       FontBytes().Begin(3).Vertex(0, 0).Vertex(1, 0).Byte(0x03).Float(2)},
      {"primitive inside a primitive", {{0, 0, 1, 0}, {0, 1, 1, 1}},
       FontBytes().Begin(3).Vertex(0, 0).Vertex(1, 0).Strip({{0, 1}, {1, 1}}).End()},
      {"unknown primitive mode", {{0, 1, 1, 1}},
       FontBytes().Begin(42).Vertex(0, 0).Vertex(1, 0).EndPrimitive().Strip({{0, 1}, {1, 1}}).End()},
      {"vertex outside a primitive", {}, FontBytes().Vertex(0, 0).Vertex(1, 0).EndPrimitive().End()},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    auto font = Load(row.stream);
    font->scale = {1, 1, 1};
    float penX = 0, penY = 0;
    ExpectSegments(row.segments, Segments(CaptureFeedback([&] { font->DrawGlyph(0, penX, penY); })));
    // An unmatched glBegin or glEnd leads to GL_INVALID_OPERATION, which stays recorded until read
    // here.
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
  }
}

TEST_F(VectorFontTest, MissingFileDrawsNothingButAdvancesFixedPitch) {
  Owned<tglFont> font(new tglFont(1, dir.Path("absent.fnt")));
  font->scale = {1.5f, 1.5f, 1};
  EXPECT_TRUE(CaptureFeedback([&] { font->DrawText("Glintara"); }).empty());
  // Without data the font counts as fixed pitch, so eight letters still travel 8 * 1.5 * 1.5 = 18.
  EXPECT_FLOAT_EQ(8 * 1.5f * 1.5f, font->textWidth);
}

}  // namespace
}  // namespace glintara::test
