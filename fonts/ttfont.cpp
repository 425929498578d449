// TrueType outline fonts: 256 glyph display lists made by the outline extruder, the text
// layout over them, and the one-line string object.
#include "fonts/ttfont.h"

#include "fonts/outline_extruder.h"
#include "scene/errors.h"
#include "scene/fpmask.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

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

}  // namespace

tglTTfont::tglTTfont(ItemId id, float extrusion, float deviation, const std::string& faceName)
    : tglAbstractFont(id, 0, 0, 0) {
  if (faceName.size() > kMaxFaceName) return;
  listBase = glGenLists(kListCount);
  std::string why = "no display lists are available";
  const bool made =
      listBase != 0 && CompileOutlineLists(faceName, listBase, {deviation, extrusion, WallNormals::smooth}, &why);
  MaskFPExceptions();
  if (!made) {
    std::fprintf(stderr, "glintara: cannot make the outline font \"%s\": %s\n", faceName.c_str(), why.c_str());
    if (listBase != 0) glDeleteLists(listBase, kListCount);
    listBase = 0;
    throw Exception("CANT CREATE TT FONT");
  }
}

void tglTTfont::Teardown() {
  if (listBase != 0) glDeleteLists(listBase, kListCount);
  listBase = 0;
  tglAbstractFont::Teardown();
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

// Sets: the modelview matrix and the list base, both restored.
void tglTTString::DrawSelf() {
  if (text.empty() || font == nullptr || font->listBase == 0) return;
  glPushMatrix();
  glScalef(scale.x, scale.y, scale.z);
  glPushAttrib(GL_POLYGON_BIT | GL_LIST_BIT);
  glListBase(font->listBase);
  glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
  glPopAttrib();
  glPopMatrix();
}

}  // namespace glintara
