// The vector font: loading, the drawing and advancing walks over one glyph, and the text
// layout with carriage return, line feed and fixed or proportional advance.
#include "fonts/vectorfont.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "fonts/vfontfile.h"

namespace glintara {

float glyphAdvance = 0;

tglFont::tglFont(ItemId id, const std::string& fileName) : tglAbstractFont(id, 0, 0, 0) {
  VectorFontData data = LoadVectorFont(fileName);
  block_ = std::move(data.block);
  dataSize = data.dataSize;
  glyphs = data.glyphs;
  proportional = data.proportional;
}

void tglFont::DrawGlyph(unsigned char code, float& penX, float& penY) {
  GlyphWalker walk(glyphs[code], DataEnd());
  bool open = false;      // a glBegin is issued and not yet closed
  bool drawing = false;   // inside a primitive whose vertices are issued
  for (GlyphCommand c; walk.Next(c);) {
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
    if (c.op == GlyphOp::SetAdvance) glyphAdvance = c.advance;
    if (c.op == GlyphOp::GlyphEnd && proportional) penX = penX + glyphAdvance;
  }
}

void tglFont::DrawText(const std::string& text) {
  textWidth = 0;
  textHeight = 0;
  glNormal3f(0, 0, 1);
  float penX = 0, penY = 0;
  const auto record = [&] {
    textWidth = std::max(textWidth, penX);
    textHeight = std::max(textHeight, penY);
  };
  for (const char ch : text) {
    record();
    const auto code = static_cast<unsigned char>(ch);
    if (code == 13) {
      penX = 0;
    } else if (code == 10) {
      penY = penY - 1;
    } else {
      DrawGlyph(code, penX, penY);
      if (!proportional) penX = penX + scale.x;
    }
  }
  record();
  textWidth = textWidth * scale.x;
  textHeight = textHeight * scale.y;
}

void tglFont::DrawChar(unsigned char code) { DrawGlyph(code, pos.x, pos.y); }

void tglFont::MeasureText(const std::string& text, float& width, float& height) {
  width = 0;
  height = 0;
  float penX = 0, penY = 0;
  const auto record = [&] {
    width = std::max(width, penX);
    height = std::max(height, std::fabs(penY));
  };
  for (const char ch : text) {
    record();
    const auto code = static_cast<unsigned char>(ch);
    if (code == 13) {
      penX = 0;
    } else if (code == 10) {
      penY = penY - 1;
    } else {
      AdvanceGlyph(code, penX, penY);
      if (!proportional) penX = penX + 1;
    }
  }
  record();
  width = width * scale.x;
  height = height * scale.y;
}

}  // namespace glintara
