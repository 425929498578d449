// The per-font glyph list cache: code lists reused by glyph index, other glyphs extruded on
// first use, the whole cache emptied when a text needs more than it can hold.
#include "fonts/glyph_lists.h"

#include <cstdio>
#include <set>

namespace glintara {

GlyphLists::GlyphLists(const TextShaper& shaper, GLuint codeListBase, const OutlineStyle& style)
    : shaper_(shaper), style_(style) {
  if (codeListBase == 0) return;
  GlyphExtruder& chosen = ExtruderOf(0);
  for (int code = 0; code < 256; ++code) {
    codeLists_.emplace(chosen.GlyphOfCode(static_cast<std::uint8_t>(code)), codeListBase + code);
  }
}

GlyphLists::~GlyphLists() { Clear(); }

void GlyphLists::Clear() {
  for (const auto& [key, list] : made_) glDeleteLists(list, 1);
  made_.clear();
}

GlyphExtruder& GlyphLists::ExtruderOf(int face) {
  if (extruders_.size() <= static_cast<size_t>(face)) extruders_.resize(face + 1);
  if (extruders_[face] == nullptr) extruders_[face] = std::make_unique<GlyphExtruder>(shaper_.File(face), style_);
  return *extruders_[face];
}

GLuint GlyphLists::ListOf(int face, unsigned glyph) const {
  if (face == 0) {
    if (const auto code = codeLists_.find(glyph); code != codeLists_.end()) return code->second;
  }
  const auto made = made_.find({face, glyph});
  return made != made_.end() ? made->second : 0;
}

void GlyphLists::Make(const std::vector<ShapedGlyph>& glyphs) {
  std::set<std::pair<int, unsigned>> missing;
  for (const ShapedGlyph& g : glyphs) {
    if (ListOf(g.face, g.glyph) == 0) missing.emplace(g.face, g.glyph);
  }
  if (missing.empty()) return;
  if (made_.size() + missing.size() > kCapacity) {
    Clear();
    ++generation_;
    missing.clear();
    for (const ShapedGlyph& g : glyphs) {
      if (ListOf(g.face, g.glyph) == 0) missing.emplace(g.face, g.glyph);
    }
  }
  for (const auto& [face, glyph] : missing) {
    if (made_.size() >= kCapacity) break;
    const GLuint list = glGenLists(1);
    if (list == 0) break;  // the GL has no lists left: the rest are drawn unlisted
    std::string why;
    if (!ExtruderOf(face).Compile(glyph, list, &why)) {
      std::fprintf(stderr, "glintara: glyph %u of \"%s\" draws nothing: %s\n", glyph,
                   shaper_.File(face).path.c_str(), why.c_str());
      glNewList(list, GL_COMPILE);
      glEndList();
    }
    made_.emplace(std::make_pair(face, glyph), list);
  }
}

void GlyphLists::DrawUnlisted(int face, unsigned glyph) {
  std::string why;
  if (!ExtruderOf(face).Draw(glyph, &why)) {
    std::fprintf(stderr, "glintara: glyph %u of \"%s\" draws nothing: %s\n", glyph, shaper_.File(face).path.c_str(),
                 why.c_str());
  }
}

}  // namespace glintara
