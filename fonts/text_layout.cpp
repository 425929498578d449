// Text layout over the shaper: lines split, each shaped piece by piece between tabs, spaced,
// aligned against the widest line, and the ink's box gathered from the glyph extents.
#include "fonts/text_layout.h"

#include <unicode/ubidi.h>

#include <algorithm>
#include <cmath>

namespace glintara {

// Text becomes positioned glyphs in two passes: every line is split off and shaped from x = 0
// first, since alignment needs the widest advance, and only then are glyphs shifted into place.
// Tabs and letter spacing are settled while a line is shaped, so the second pass moves each line
// rigidly. Ink boxes are taken after that shift and so share the glyphs' final coordinates.
void TextBox::Add(float ax, float ay, float bx, float by) {
  if (empty) {
    // The first box replaces the zeros; merging with them would stretch the box to the origin.
    x0 = std::min(ax, bx), y0 = std::min(ay, by), x1 = std::max(ax, bx), y1 = std::max(ay, by);
    empty = false;
    return;
  }
  x0 = std::min({x0, ax, bx}), y0 = std::min({y0, ay, by});
  x1 = std::max({x1, ax, bx}), y1 = std::max({y1, ay, by});
}

std::vector<std::u16string> SplitLines(const std::u16string& text) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = std::min(text.find_first_of(u"\r\n", start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
    // The pair counts as one break: in "a\r\nb" the break is at 1 and the next line starts at 3.
    // "\n\r" still makes two.
    if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n') ++start;
  }
  return lines;
}

namespace {

constexpr int kSpacesPerTab = 4;

bool RightToLeft(const std::u16string& line) {
  // A line without strong characters comes back neutral and so counts as left to right.
  return ubidi_getBaseDirection(reinterpret_cast<const UChar*>(line.data()), static_cast<int32_t>(line.size())) ==
         UBIDI_RTL;
}

// One line's glyphs from x = 0 on its baseline, and where its pen ends.
ShapedLine ShapeLine(TextShaper& shaper, const std::u16string& line, bool kerning, const TextLayout& layout) {
  ShapedLine out;
  float pen = 0;
  float tabStep = 0;
  for (size_t start = 0; start <= line.size();) {
    const size_t end = std::min(line.find(u'\t', start), line.size());
    const ShapedLine piece = shaper.Shape(line.substr(start, end - start), kerning);
    for (ShapedGlyph g : piece.glyphs) {
      g.x += pen;
      // Clusters count from the piece's start; adding it makes them UTF-16 indices into the line.
      g.cluster += static_cast<unsigned>(start);
      out.glyphs.push_back(g);
      // Marks with zero advance add no spacing, so they stay on their base.
      if (g.advance != 0) pen += layout.letterSpacing;
    }
    pen += piece.advance;
    if (end == line.size()) break;
    if (tabStep == 0) tabStep = kSpacesPerTab * std::max(shaper.Shape(u" ", kerning).advance, 1e-3f);
    // A pen already on a stop moves to the next; 1e-4 absorbs rounding. With a step of 1 em, 0.6
    // goes to 1 and 0.99995 to 2.
    pen = (std::floor(pen / tabStep + 1e-4f) + 1) * tabStep;
    start = end + 1;
  }
  // Spacing goes between glyphs: none after the last.
  const bool spaced = std::any_of(out.glyphs.begin(), out.glyphs.end(), [](const ShapedGlyph& g) { return g.advance != 0; });
  out.advance = spaced ? pen - layout.letterSpacing : pen;
  return out;
}

}  // namespace

LaidOutText LayOutText(TextShaper& shaper, const std::u16string& text, bool kerning, const TextLayout& layout) {
  LaidOutText laid;
  const std::vector<std::u16string> lines = SplitLines(text);
  laid.lines = static_cast<int>(lines.size());
  std::vector<ShapedLine> shaped;
  float widest = 0;
  for (const std::u16string& line : lines) {
    shaped.push_back(ShapeLine(shaper, line, kerning, layout));
    widest = std::max(widest, shaped.back().advance);
  }
  const float step = layout.lineSpacing > 0 ? layout.lineSpacing * shaper.LineHeight() : 1.0f;
  for (size_t l = 0; l < lines.size(); ++l) {
    TextAlign align = layout.align;
    if (RightToLeft(lines[l]) && align != TextAlign::center) {
      align = align == TextAlign::left ? TextAlign::right : TextAlign::left;
    }
    const float room = widest - shaped[l].advance;
    // With a widest line of 5 em, a 3 em line shifts by 1 centred, by 2 right.
    const float dx = align == TextAlign::left ? 0 : align == TextAlign::center ? room / 2 : room;
    const float dy = -step * static_cast<float>(l);
    for (ShapedGlyph g : shaped[l].glyphs) {
      g.x += dx;
      g.y += dy;
      float box[4];
      // Glyphs without ink, such as spaces, still enter glyphs, so glyphInk's indices don't match
      // those of glyphs.
      if (shaper.InkBox(g.face, g.glyph, box)) {
        laid.ink.Add(g.x + box[0], g.y + box[1], g.x + box[2], g.y + box[3]);
        laid.glyphInk.emplace_back();
        laid.glyphInk.back().Add(g.x + box[0], g.y + box[1], g.x + box[2], g.y + box[3]);
      }
      laid.glyphs.push_back(g);
    }
  }
  return laid;
}

}  // namespace glintara
