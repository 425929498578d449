// The per-font glyph list cache: code lists made on first use and reused by glyph index, other
// glyphs extruded on first use, the whole cache emptied when a text needs more than it can hold.
#include "fonts/glyph_lists.h"

#include <cstdio>
#include <set>

namespace glintara {

GlyphLists::GlyphLists(const TextShaper& shaper, GLuint codeListBase, const OutlineStyle& style)
    : shaper_(shaper), style_(style), codeListBase_(codeListBase) {
  // Without code lists codeLists_ stays empty, so glyphs of face 0 also go through the cache.
  if (codeListBase == 0) return;
  GlyphExtruder& chosen = ExtruderOf(0);
  for (int code = 0; code < 256; ++code) {
    // emplace keeps the entry already there, so a glyph shared by several codes maps to the lowest
    // one. Only names are noted here; nothing is compiled.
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
  // The extruders are held by pointer, so a reference returned earlier stays valid when the vector
  // grows.
  if (extruders_[face] == nullptr) extruders_[face] = std::make_unique<GlyphExtruder>(shaper_.File(face), style_);
  return *extruders_[face];
}

void GlyphLists::MakeCodes(const std::string& codes) {
  for (const char code : codes) MakeCode(static_cast<std::uint8_t>(code));
}

void GlyphLists::MakeCode(std::uint8_t code) {
  if (codeListBase_ == 0 || codeMade_[code]) return;
  // Set before compiling, so a glyph that fails is reported once and not tried again.
  codeMade_[code] = true;
  const unsigned glyph = ExtruderOf(0).GlyphOfCode(code);
  const GLuint list = codeListBase_ + code, first = codeLists_.at(glyph);
  if (first != list) {  // an earlier code draws the same glyph: its list is called
    // Done before glNewList, since lists cannot be compiled inside one another. If codes 32 and
    // 160 share a glyph and the base is 1000, list 1160 calls 1032. The recursion ends there, as
    // 32 is the glyph's first code.
    MakeCode(static_cast<std::uint8_t>(first - codeListBase_));
    glNewList(list, GL_COMPILE);
    glCallList(first);
    glEndList();
    return;
  }
  std::string why;
  if (!ExtruderOf(0).Compile(glyph, list, &why)) {
    std::fprintf(stderr, "glintara: code %d of \"%s\" draws nothing: %s\n", code, shaper_.File(0).path.c_str(),
                 why.c_str());
    glNewList(list, GL_COMPILE);
    glEndList();
  }
}

GLuint GlyphLists::ListOf(int face, unsigned glyph) const {
  // A code list's name is returned whether or not it is compiled yet, which is why Make compiles
  // those first.
  if (face == 0) {
    if (const auto code = codeLists_.find(glyph); code != codeLists_.end()) return code->second;
  }
  const auto made = made_.find({face, glyph});
  return made != made_.end() ? made->second : 0;
}

void GlyphLists::Make(const std::vector<ShapedGlyph>& glyphs) {
  for (const ShapedGlyph& g : glyphs) {
    if (g.face != 0) continue;
    if (const auto code = codeLists_.find(g.glyph); code != codeLists_.end())
      MakeCode(static_cast<std::uint8_t>(code->second - codeListBase_));
  }
  // A set, so a glyph repeated in the text counts once against the capacity.
  std::set<std::pair<int, unsigned>> missing;
  for (const ShapedGlyph& g : glyphs) {
    if (ListOf(g.face, g.glyph) == 0) missing.emplace(g.face, g.glyph);
  }
  if (missing.empty()) return;
  // With 2000 lists held, 60 missing glyphs make 2060, above 2048, and the cache is emptied.
  if (made_.size() + missing.size() > kCapacity) {
    Clear();
    ++generation_;
    // Glyphs that had lists a moment ago have lost them too, so the missing ones are gathered
    // again from the whole text.
    missing.clear();
    for (const ShapedGlyph& g : glyphs) {
      if (ListOf(g.face, g.glyph) == 0) missing.emplace(g.face, g.glyph);
    }
  }
  for (const auto& [face, glyph] : missing) {
    // The set runs in order of face and glyph number, so the glyphs left out are the last in that
    // order, not in the text.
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
    // A failed glyph is entered as well, so its empty list is found next time instead of another
    // attempt.
    made_.emplace(std::make_pair(face, glyph), list);
  }
}

void GlyphLists::DrawUnlisted(int face, unsigned glyph) {
  std::string why;
  // Nothing is remembered here, so a failing glyph is reported at each call.
  if (!ExtruderOf(face).Draw(glyph, &why)) {
    std::fprintf(stderr, "glintara: glyph %u of \"%s\" draws nothing: %s\n", glyph, shaper_.File(face).path.c_str(),
                 why.c_str());
  }
}

}  // namespace glintara
