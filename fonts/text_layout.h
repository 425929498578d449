// The layout of a composed text in lines for the outline fonts: lines broken at line feeds,
// carriage returns and their pairs, tabs, letter spacing and alignment, and the ink's box.
#pragma once

#include "fonts/text_shaper.h"

#include <string>
#include <vector>

namespace glintara {

// Where lines stand against each other: left and right are a left-to-right line's start and
// end; a right-to-left line (one whose first strong character reads right to left) takes the
// mirrored side, so each line is flush at its own start side.
enum class TextAlign { left, center, right };

struct TextLayout {
  TextAlign align = TextAlign::left;
  float lineSpacing = 0;    // baseline to baseline, a multiple of the face's line height; 0: 1 em
  float letterSpacing = 0;  // em added to the advance of every glyph that advances (may be < 0)

  bool operator==(const TextLayout&) const = default;
};

// An axis-aligned box in em; empty when nothing has ink.
struct TextBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty = true;
  void Add(float ax, float ay, float bx, float by);
};

struct LaidOutText {
  std::vector<ShapedGlyph> glyphs;  // x, y: the glyph's origin in the text, first baseline y = 0
  TextBox ink;                      // of every glyph's outline, from the faces' glyph extents
  std::vector<TextBox> glyphInk;    // the box of each glyph that has ink, in the text
  int lines = 0;
};

// The lines of a text: a line feed, a carriage return or the pair of them ends a line; a break
// at the very end starts no further line.
std::vector<std::u16string> SplitLines(const std::u16string& text);

// Lays out a composed text: each line shaped (kerning on or off), the first baseline at y = 0
// and each further one a line step below, lines starting at x = 0 unless aligned otherwise
// against the widest line (which spans 0 … its width). A tab moves the pen to the next
// multiple of four spaces' advance from the line's start.
LaidOutText LayOutText(TextShaper& shaper, const std::u16string& text, bool kerning, const TextLayout& layout);

}  // namespace glintara
