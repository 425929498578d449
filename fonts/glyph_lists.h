// The display lists of the glyphs text needs: the 256 code lists, each made on first use, where
// they hold the glyph, the rest extruded on first use into a bounded cache owned per font.
#pragma once

#include "fonts/outline_extruder.h"
#include "fonts/text_shaper.h"

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <memory>
#include <utility>
#include <vector>

namespace glintara {

class GlyphLists {
 public:
  // Most glyph lists one cache holds beyond the 256 code lists; about 6 MB of GL memory at
  // the outline mode's deviation (Latin letters take about 1.5 KB, CJK ones up to 12 KB).
  static constexpr size_t kCapacity = 2048;

  // codeListBase: the names of the font's 256 code lists of the shaper's chosen face (0:
  // none), which this makes as they are needed (MakeCodes, Make); glyphs are extruded with
  // `style`, each face being opened on first use.
  GlyphLists(const TextShaper& shaper, GLuint codeListBase, const OutlineStyle& style);
  // Deletes the lists it made, not the code lists (the font's names). Needs the font's context
  // current.
  ~GlyphLists();
  GlyphLists(const GlyphLists&) = delete;
  GlyphLists& operator=(const GlyphLists&) = delete;

  // Makes the code lists of `codes` (8-bit Windows-1252 codes) not made yet: the glyph of each,
  // or, for a code sharing its glyph with an earlier code, a call of that code's list. Needs a
  // current context and no list being compiled. A glyph that cannot be made leaves its code
  // list empty, and why is written to standard error.
  void MakeCodes(const std::string& codes);

  // Makes the lists of every glyph given that has none yet (a code list that holds it, first). When they would not all fit, the
  // cache is emptied first, which deletes every list made before and counts a new generation;
  // of a set larger than the whole cache only the first kCapacity new glyphs get lists (and
  // when the GL has no lists left, fewer): the rest are drawn with DrawUnlisted. Needs a
  // current context and no list being compiled. A glyph that cannot be made gets an empty
  // list, and why is written to standard error.
  void Make(const std::vector<ShapedGlyph>& glyphs);

  // The list that draws `glyph` of shaper face `face`, then moves the pen by its advance;
  // 0 for a glyph Make did not give a list.
  GLuint ListOf(int face, unsigned glyph) const;

  // Sends to the GL (into the list being compiled, where one is) what the list of a glyph
  // without one would draw, the advance included, keeping nothing. A glyph that cannot be
  // made sends nothing, and why is written to standard error.
  void DrawUnlisted(int face, unsigned glyph);

  // The glyph of the chosen face that the code list of `code` draws.
  unsigned GlyphOfCode(std::uint8_t code) { return ExtruderOf(0).GlyphOfCode(code); }

  // Counts how often the cache was emptied: lists obtained in another generation are gone.
  unsigned Generation() const { return generation_; }
  size_t Size() const { return made_.size(); }

 private:
  GlyphExtruder& ExtruderOf(int face);
  void MakeCode(std::uint8_t code);
  void Clear();

  const TextShaper& shaper_;  // not owned; outlives the lists (both are the font's)
  OutlineStyle style_;
  GLuint codeListBase_ = 0;               // the font's; 0: none
  std::map<unsigned, GLuint> codeLists_;  // glyph of the chosen face → the first code list drawing it
  std::array<bool, 256> codeMade_{};      // by code: its list is made
  std::map<std::pair<int, unsigned>, GLuint> made_;  // (face, glyph) → list made here, owned
  std::vector<std::unique_ptr<GlyphExtruder>> extruders_;  // per shaper face, opened on first use
  unsigned generation_ = 0;
};

}  // namespace glintara
