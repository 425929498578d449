// The vector font: loading, the drawing and advancing walks over one glyph, and the text
// layout with carriage return, line feed and fixed or proportional advance.
#include "fonts/vectorfont.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "fonts/vfontfile.h"
#include "scene/errors.h"

namespace glintara {

// Turns a text into immediate-mode GL calls by replaying each character's command stream. DrawText
// and MeasureText both give RunPen one callback per code and one for the extent; DrawCode and
// AdvanceCode resolve composed letters, then DrawGlyph or AdvanceGlyph steps a GlyphWalker over
// the stream. Both kinds of walk write the shared glyphAdvance, so measuring a text can also
// change the advance of a later glyph that sets none.
float glyphAdvance = 0;

void ThrowTooDetailed(const std::string& what) {
  throw Exception("The font is too detailed for the settings: " + what);
}

tglFont::tglFont(ItemId id, const std::string& fileName) : tglAbstractFont(id, 0, 0, 0) {
  VectorFontData data = LoadVectorFont(fileName);
  // Moving the unique_ptr keeps the heap block at its address, so the stream pointers copied into
  // glyphs below still point into it.
  block_ = std::move(data.block);
  dataSize = data.dataSize;
  glyphs = data.glyphs;
  proportional = data.proportional;
}

void tglFont::CountCommand() {
  // Each walk counts its GlyphEnd too, so even an empty glyph uses up one command.
  if (++commandsWalked_ > maxCommandsPerText)
    ThrowTooDetailed("the text takes more than " + std::to_string(maxCommandsPerText) + " drawing commands");
}

void tglFont::DrawGlyph(unsigned char code, float& penX, float& penY) {
  GlyphWalker walk(glyphs[code], DataEnd());
  bool open = false;      // a glBegin is issued and not yet closed
  bool drawing = false;   // inside a primitive whose vertices are issued
  for (GlyphCommand c; walk.Next(c);) {
    try {
      CountCommand();
    } catch (...) {
      if (open) glEnd();
      throw;
    }
    switch (c.op) {
      case GlyphOp::BeginPrimitive:
        if (open) glEnd();
        open = drawing = c.mode <= GL_POLYGON;
        if (open) glBegin(c.mode);
        break;
      case GlyphOp::EndPrimitive:
        if (open) glEnd();
        open = drawing = false;
        break;
      case GlyphOp::Vertex:
        // The pen is added before scaling, pos after it: x 0.5 with penX 2, scale.x 10 and pos.x
        // 100 gives 125.
        if (drawing)
          glVertex3f((c.x + penX) * scale.x + pos.x, (c.y + penY) * scale.y + pos.y,
                     c.z * scale.z + pos.z);
        break;
      case GlyphOp::Normal:
        glNormal3f(c.x, c.y, c.z);
        break;
      case GlyphOp::SetAdvance:
        glyphAdvance = c.advance;
        break;
      case GlyphOp::GlyphEnd:
        if (open) glEnd();
        if (proportional) penX = penX + glyphAdvance;
        break;
    }
  }
}

void tglFont::AdvanceGlyph(unsigned char code, float& penX, float& /*penY*/) {
  GlyphWalker walk(glyphs[code], DataEnd());
  for (GlyphCommand c; walk.Next(c);) {
    CountCommand();
    if (c.op == GlyphOp::SetAdvance) glyphAdvance = c.advance;
    if (c.op == GlyphOp::GlyphEnd && proportional) penX = penX + glyphAdvance;
  }
}

void tglFont::DrawText(const std::string& text) {
  textWidth = 0;
  textHeight = 0;
  commandsWalked_ = 0;
  glNormal3f(0, 0, 1);
  RunPen(
      text, proportional, scale.x, [this](unsigned char code, float& x, float& y) { DrawCode(code, x, y); },
      [this](float x, float y) {
        textWidth = std::max(textWidth, x);
        textHeight = std::max(textHeight, y);
      });
  textWidth = textWidth * scale.x;
  textHeight = textHeight * scale.y;
}

void tglFont::DrawChar(unsigned char code) { DrawCode(code, pos.x, pos.y); }

bool tglFont::Draws(unsigned char code) const { return GlyphDraws(glyphs[code], DataEnd()); }

void tglFont::DrawCode(unsigned char code, float& penX, float& penY) {
  const Composed made = composed[code];
  if (made.base == 0) {
    DrawGlyph(code, penX, penY);
    return;
  }
  if (made.accent != 0) {
    const float shared = glyphAdvance;  // the base goes on as if drawn alone
    float baseEnd = 0, accentEnd = 0, unused = 0;
    // A fixed-pitch font leaves both ends at 0, so its accent starts at the base's own pen
    // position.
    if (proportional) {
      AdvanceGlyph(made.base, baseEnd, unused);
      AdvanceGlyph(made.accent, accentEnd, unused);
    }
    // With advances of 10 for the base and 6 for the accent, the accent starts 2 units right of
    // penX. x and y are copies, so the accent's own advance never reaches the caller's pen.
    float x = penX + (baseEnd - accentEnd) / 2, y = penY;
    DrawGlyph(made.accent, x, y);
    // The walks above may have left other widths here; a base without a SetAdvance must still
    // advance by the earlier one.
    glyphAdvance = shared;
  }
  DrawGlyph(made.base, penX, penY);
}

void tglFont::AdvanceCode(unsigned char code, float& penX, float& penY) {
  // The accent can be left out because DrawCode undoes its effect on the pen and on glyphAdvance.
  // Measuring therefore counts one walk where drawing a composed letter of a proportional font
  // counts four.
  AdvanceGlyph(composed[code].base != 0 ? composed[code].base : code, penX, penY);
}

void tglFont::MeasureText(const std::string& text, float& width, float& height) {
  width = 0;
  height = 0;
  commandsWalked_ = 0;
  RunPen(
      text, proportional, 1, [this](unsigned char code, float& x, float& y) { AdvanceCode(code, x, y); },
      [&width, &height](float x, float y) {
        width = std::max(width, x);
        // Line feeds make penY negative: two of them give -2, counted as a height of 2.
        height = std::max(height, std::fabs(y));
      });
  width = width * scale.x;
  height = height * scale.y;
}

}  // namespace glintara
