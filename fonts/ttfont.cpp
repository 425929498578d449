// TrueType outline fonts: 256 glyph display lists made by the outline extruder on first use,
// the text layout over them, and the one-line string object.
#include "fonts/ttfont.h"

#include "fonts/glyph_lists.h"
#include "fonts/outline_extruder.h"
#include "fonts/text_shaper.h"
#include "fonts/unicode_text.h"
#include "scene/errors.h"
#include "scene/fpmask.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace glintara {
namespace {

constexpr GLsizei kListCount = 256;
constexpr float kFirstBaseline = 0.9f;  // em below the font's position

// The text with each line break (CR LF, LF or CR) written as one carriage return, where the
// layout breaks its lines.
std::string WithCarriageReturns(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    out += text[i] == '\n' ? '\r' : text[i];
  }
  return out;
}

// Calls the lists of each line of `text` (split at carriage returns), each line one em below
// the one before; after each line, `atLineEnd` runs with the line's pen still in the matrix.
template <typename AtLineEnd>
void LayOutLines(const std::string& text, AtLineEnd atLineEnd) {
  std::string::size_type start = 0;
  while (start < text.size()) {
    const std::string::size_type end = std::min(text.find('\r', start), text.size());
    glPushMatrix();
    if (end > start) glCallLists(static_cast<GLsizei>(end - start), GL_UNSIGNED_BYTE, text.data() + start);
    atLineEnd();
    glPopMatrix();
    start = end + 1;
    if (start < text.size()) glTranslatef(0, -1, 0);
  }
}

// A serial number for each font made, never 0.
unsigned NewFontSerial() {
  static std::atomic<unsigned> last{0};
  return ++last;
}

OutlineStyle StyleOf(float extrusion, float deviation, const BevelStyle& bevel) {
  return {deviation, extrusion, WallNormals::smooth, bevel};
}

}  // namespace

tglTTfont::tglTTfont(ItemId id, float extrusion, float deviation, const std::string& faceName,
                     const BevelStyle& bevel)
    : tglTTfont(id, extrusion, deviation, ResolveFace(faceName), faceName, bevel) {}

tglTTfont::tglTTfont(ItemId id, float extrusion, float deviation, const FaceFile& face, const std::string& faceName,
                     const BevelStyle& bevel)
    : tglAbstractFont(id, 0, 0, 0),
      serial(NewFontSerial()),
      faceName_(faceName),
      face_(face),
      extrusion_(extrusion),
      deviation_(deviation),
      bevel_(bevel) {
  listBase = glGenLists(kListCount);
  std::string why = "no display lists are available (is a GL context current?)";
  bool made = false;
  if (listBase != 0 && face.path.empty()) {
    why = "no scalable face is installed to stand for \"" + faceName + "\"";
  } else if (listBase != 0) {
    // The code lists are made on first use; a face or glyph FreeType refuses fails here.
    made = CheckOutlineCodes(face, StyleOf(extrusion, deviation, bevel), &why);
  }
  MaskFPExceptions();
  if (!made) {
    if (listBase != 0) glDeleteLists(listBase, kListCount);
    listBase = 0;
    throw Exception("CANT CREATE TT FONT: \"" + faceName + "\": " + why);
  }
}

void tglTTfont::Teardown() {
  glyphs_.reset();
  shaper_.reset();
  if (listBase != 0) glDeleteLists(listBase, kListCount);
  listBase = 0;
  tglAbstractFont::Teardown();
}

unsigned tglTTfont::GlyphGeneration() const { return glyphs_ != nullptr ? glyphs_->Generation() : 0; }

TextShaper& tglTTfont::Shaper() {
  if (shaper_ == nullptr) {
    shaper_ = std::make_unique<TextShaper>(face_, faceName_);
    shaper_->hanLanguage = hanLanguage;
    glyphs_ = std::make_unique<GlyphLists>(*shaper_, listBase, StyleOf(extrusion_, deviation_, bevel_));
  }
  return *shaper_;
}

void tglTTfont::MakeCodeLists(const std::string& codes) {
  if (listBase == 0 || codes.empty()) return;
  GLint compiling = 0;
  glGetIntegerv(GL_LIST_INDEX, &compiling);
  if (compiling != 0) return;
  Shaper();
  glyphs_->MakeCodes(codes);
  MaskFPExceptions();
}

LaidOutText tglTTfont::LaidOut(const std::u16string& text, bool kerning, const TextLayout& layout) {
  return LayOutText(Shaper(), text, kerning, layout);
}

bool tglTTfont::ShapesAsCodes(const std::u16string& line, const std::string& codes) {
  std::size_t next = 0;
  for (const ShapedGlyph& g : Shaper().Shape(line, false).glyphs) {
    if (next == codes.size() || g.face != 0 ||
        g.glyph != glyphs_->GlyphOfCode(static_cast<std::uint8_t>(codes[next++]))) {
      return false;
    }
  }
  return next == codes.size();
}

// Sets: the modelview matrix, restored within the list.
void tglTTfont::CompileShapedText(const std::u16string& text, bool kerning, GLuint list, const TextLayout& layout) {
  const LaidOutText laid = LayOutText(Shaper(), text, kerning, layout);
  glyphs_->Make(laid.glyphs);
  MaskFPExceptions();
  glNewList(list, GL_COMPILE);
  for (const ShapedGlyph& g : laid.glyphs) {
    const GLuint glyphList = glyphs_->ListOf(g.face, g.glyph);
    glPushMatrix();
    glTranslatef(g.x, g.y, 0);
    if (glyphList != 0) {
      glCallList(glyphList);
    } else {
      glyphs_->DrawUnlisted(g.face, g.glyph);
    }
    glPopMatrix();
  }
  glEndList();
  MaskFPExceptions();
}

void tglTTfont::OpenFontTransform(float yOffset) const {
  glPushMatrix();
  glTranslatef(pos.x, pos.y - yOffset * scale.y, pos.z);
  glRotatef(rot.x, 1, 0, 0);
  glRotatef(rot.y, 0, 1, 0);
  glRotatef(rot.z, 0, 0, 1);
  glScalef(scale.x, scale.y, scale.z);
}

// Sets: the modelview matrix and the list base, both restored.
void tglTTfont::DrawText(const std::string& text) {
  if (listBase == 0) return;  // the codes would name lists this font does not own
  MakeCodeLists(WithCarriageReturns(text));
  OpenFontTransform(kFirstBaseline);
  glPushAttrib(GL_POLYGON_BIT | GL_LIST_BIT);
  glListBase(listBase);
  LayOutLines(WithCarriageReturns(text), [] {});
  glPopAttrib();
  glPopMatrix();
}

// Sets: the modelview matrix, restored.
void tglTTfont::DrawChar(unsigned char code) {
  if (listBase == 0) return;
  MakeCodeLists(std::string(1, static_cast<char>(code)));
  OpenFontTransform(0);
  glPushAttrib(GL_POLYGON_BIT);
  glCallList(listBase + code);
  glPopAttrib();
  glPopMatrix();
}

// Sets: no colour and no depth output, the modelview matrix and the list base, all restored.
void tglTTfont::MeasureText(const std::string& text, float& width, float& height) {
  width = 0;
  height = 0;
  if (listBase == 0) return;
  MakeCodeLists(WithCarriageReturns(text));
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT | GL_LIST_BIT);
  glDrawBuffer(GL_NONE);
  glDepthMask(GL_FALSE);
  OpenFontTransform(0);
  GLfloat m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  const TVec3 start = MatrixTranslation(m);
  glListBase(listBase);
  LayOutLines(WithCarriageReturns(text), [&] {
    GLfloat at[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, at);
    const TVec3 d = VecSub(start, MatrixTranslation(at));
    width = std::max(width, std::abs(d.x));
    height = std::max(height, std::abs(d.y));
  });
  glPopMatrix();
  glPopAttrib();
}

tglTTString::tglTTString(ItemId id, float x, float y, float z, float sx, float sy, float sz,
                         const std::string& text, tglTTfont* font)
    : tglobj(id, x, y, z), scale{sx, sy, sz}, text(text), font(font) {}

void tglTTString::Teardown() {
  if (list_ != 0) glDeleteLists(list_, 1);
  list_ = 0;
  tglobj::Teardown();
}

namespace {

// The 8-bit codes a text is drawn as when it needs no shaping: kerning off, no letter spacing,
// one line without tabs, every character in Windows-1252.
std::optional<std::string> PlainCodes(const std::u16string& composed, bool kerning, const TextLayout& layout) {
  if (kerning || layout.letterSpacing != 0 || composed.find_first_of(u"\r\n\t") != std::u16string::npos) {
    return std::nullopt;
  }
  return Windows1252Codes(composed);
}

}  // namespace

LaidOutText tglTTString::Layout() const {
  if (text.empty() || font == nullptr || font->listBase == 0) return {};
  return font->LaidOut(ComposedUtf16(text), kerning, layout);
}

bool tglTTString::Current() const {
  return hasLayout_ && laidOut_.text == text && laidOut_.kerning == kerning && laidOut_.layout == layout &&
         laidOut_.fontSerial == font->serial &&
         (!laidOut_.shaped || laidOut_.generation == font->GlyphGeneration());
}

// Sets: the modelview matrix and the list base, both restored.
void tglTTString::DrawSelf() {
  if (text.empty() || font == nullptr || font->listBase == 0) return;
  GLint compiling = 0;
  glGetIntegerv(GL_LIST_INDEX, &compiling);
  if (!Current() && compiling == 0) {
    const std::u16string composed = ComposedUtf16(text);
    std::optional<std::string> codes = PlainCodes(composed, kerning, layout);
    if (codes.has_value() && !font->ShapesAsCodes(composed, *codes)) codes.reset();  // ligatures
    laidOut_ = {text, kerning, layout, font->serial, 0, !codes.has_value(), codes.value_or("")};
    if (laidOut_.shaped) {
      if (list_ == 0) list_ = glGenLists(1);
      if (list_ != 0) font->CompileShapedText(composed, kerning, list_, layout);
      laidOut_.generation = font->GlyphGeneration();
    }
    hasLayout_ = true;
  }
  if (!hasLayout_) return;
  glPushMatrix();
  glScalef(scale.x, scale.y, scale.z);
  glPushAttrib(GL_POLYGON_BIT | GL_LIST_BIT);
  if (laidOut_.shaped) {
    if (list_ != 0) glCallList(list_);
  } else {
    font->MakeCodeLists(laidOut_.codes);
    glListBase(font->listBase);
    glCallLists(static_cast<GLsizei>(laidOut_.codes.size()), GL_UNSIGNED_BYTE, laidOut_.codes.data());
  }
  glPopAttrib();
  glPopMatrix();
}

}  // namespace glintara
