// TrueType outline fonts: 256 glyph display lists made by the outline extruder, the text
// layout over them, and the one-line string object.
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

// The text without its line feeds, which the layout ignores.
std::string WithoutLineFeeds(const std::string& text) {
  std::string kept = text;
  std::erase(kept, '\n');
  return kept;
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
                     const BevelStyle& bevel, const std::string& faceFile)
    : tglAbstractFont(id, 0, 0, 0),
      serial(NewFontSerial()),
      faceName_(faceName),
      faceFile_(faceFile),
      extrusion_(extrusion),
      deviation_(deviation),
      bevel_(bevel) {
  listBase = glGenLists(kListCount);
  std::string why = "no display lists are available (is a GL context current?)";
  const OutlineStyle style = StyleOf(extrusion, deviation, bevel);
  const bool made = listBase != 0 && (faceFile.empty() ? CompileOutlineLists(faceName, listBase, style, &why)
                                                       : CompileOutlineLists(FaceFile{faceFile, 0, faceName}, listBase,
                                                                             style, &why));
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

void tglTTfont::OpenShaper() {
  if (shaper_ != nullptr) return;
  shaper_ = faceFile_.empty() ? std::make_unique<TextShaper>(faceName_)
                              : std::make_unique<TextShaper>(FaceFile{faceFile_, 0, faceName_});
  glyphs_ = std::make_unique<GlyphLists>(*shaper_, listBase, StyleOf(extrusion_, deviation_, bevel_));
}

bool tglTTfont::ShapesAsCodes(const std::u16string& text, const std::string& codes) {
  OpenShaper();
  std::string drawn = codes;
  std::erase_if(drawn, [](char c) { return c == '\r' || c == '\n'; });
  size_t next = 0;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find(u'\r', start), text.size());
    std::u16string line = text.substr(start, end - start);
    std::erase(line, u'\n');
    for (const ShapedGlyph& g : shaper_->Shape(line, false).glyphs) {
      if (next == drawn.size() || g.face != 0 ||
          g.glyph != glyphs_->GlyphOfCode(static_cast<std::uint8_t>(drawn[next++]))) {
        return false;
      }
    }
    start = end + 1;
  }
  return next == drawn.size();
}

// Sets: the modelview matrix, restored within the list.
void tglTTfont::CompileShapedText(const std::u16string& text, bool kerning, GLuint list) {
  OpenShaper();
  std::vector<ShapedLine> lines;
  std::vector<ShapedGlyph> all;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find(u'\r', start), text.size());
    std::u16string line = text.substr(start, end - start);
    std::erase(line, u'\n');
    lines.push_back(shaper_->Shape(line, kerning));
    all.insert(all.end(), lines.back().glyphs.begin(), lines.back().glyphs.end());
    start = end + 1;
  }
  glyphs_->Make(all);
  MaskFPExceptions();
  glNewList(list, GL_COMPILE);
  for (size_t l = 0; l < lines.size(); ++l) {
    for (const ShapedGlyph& g : lines[l].glyphs) {
      const GLuint glyphList = glyphs_->ListOf(g.face, g.glyph);
      glPushMatrix();
      glTranslatef(g.x, g.y - static_cast<float>(l), 0);
      if (glyphList != 0) {
        glCallList(glyphList);
      } else {
        glyphs_->DrawUnlisted(g.face, g.glyph);
      }
      glPopMatrix();
    }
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
  OpenFontTransform(kFirstBaseline);
  glPushAttrib(GL_POLYGON_BIT | GL_LIST_BIT);
  glListBase(listBase);
  LayOutLines(WithoutLineFeeds(text), [] {});
  glPopAttrib();
  glPopMatrix();
}

// Sets: the modelview matrix, restored.
void tglTTfont::DrawChar(unsigned char code) {
  if (listBase == 0) return;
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
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT | GL_LIST_BIT);
  glDrawBuffer(GL_NONE);
  glDepthMask(GL_FALSE);
  OpenFontTransform(0);
  GLfloat m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  const TVec3 start = MatrixTranslation(m);
  glListBase(listBase);
  LayOutLines(WithoutLineFeeds(text), [&] {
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

bool tglTTString::Current() const {
  return hasLayout_ && laidOut_.text == text && laidOut_.kerning == kerning && laidOut_.fontSerial == font->serial &&
         (!laidOut_.shaped || laidOut_.generation == font->GlyphGeneration());
}

// Sets: the modelview matrix and the list base, both restored.
void tglTTString::DrawSelf() {
  if (text.empty() || font == nullptr || font->listBase == 0) return;
  GLint compiling = 0;
  glGetIntegerv(GL_LIST_INDEX, &compiling);
  if (!Current() && compiling == 0) {
    const std::u16string composed = ComposedUtf16(text);
    std::optional<std::string> codes = kerning ? std::nullopt : Windows1252Codes(composed);
    if (codes.has_value() && !font->ShapesAsCodes(composed, *codes)) codes.reset();  // ligatures
    laidOut_ = {text, kerning, font->serial, 0, !codes.has_value(), codes.value_or("")};
    if (laidOut_.shaped) {
      if (list_ == 0) list_ = glGenLists(1);
      if (list_ != 0) font->CompileShapedText(composed, kerning, list_);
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
    glListBase(font->listBase);
    glCallLists(static_cast<GLsizei>(laidOut_.codes.size()), GL_UNSIGNED_BYTE, laidOut_.codes.data());
  }
  glPopAttrib();
  glPopMatrix();
}

}  // namespace glintara
