// The vector font: glyphs are small programs of GL drawing commands read from a vector font
// file, walked in place and issued with the pen position and the letter scale applied.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "fonts/abstractfont.h"

namespace glintara {

// The advance shared by all vector fonts, in font units; 0 at start-up. Every walk that meets a
// SetAdvance stores its width here and every GlyphEnd of a proportional font reads it. It is
// never reset, so a glyph without a SetAdvance of its own advances by the width set last.
extern float glyphAdvance;

// Throws Exception("The font is too detailed for the settings: " + what): a text would take
// more work than the bounds of the font that draws it allow.
[[noreturn]] void ThrowTooDetailed(const std::string& what);

// A font loaded from a vector font file once, in its constructor. Its GL output goes into
// whatever is current: in practice a display list being compiled by a tglString.
//
// Damaged files draw what they can: a walk ends at a byte that is no command and where the
// next command would not fit in the data, and such an end counts as the glyph's GlyphEnd.
// A walk that ends inside a primitive closes it, a primitive that starts inside another one
// closes the first, and vertices outside a primitive or inside one of an unknown mode (above
// GL_POLYGON) are dropped, so the GL never sees an unbalanced glBegin/glEnd.
class tglFont : public tglAbstractFont {
 public:
  // Loads fileName (used unchanged). No such file: every glyph empty, no error. A file that
  // exists but cannot be read throws glintara::Exception "<fileName>: <system error text>".
  // The object is at (0, 0, 0); scale is (0, 0, 0) until whoever draws sets it.
  tglFont(ItemId id, const std::string& fileName);

  std::int32_t dataSize = 0;  // bytes of the loaded file; 0 when none was loaded
  // Stream start per character code. glyphs[0] is the start of the data block, which the
  // font owns; codes the file does not reach point at one shared GlyphEnd byte.
  std::array<const std::uint8_t*, 256> glyphs{};
  bool proportional = false;  // the loader's scan met a SetAdvance (codes 0 … 254)
  // The most glyph commands the walks of one text may step over. DrawText and MeasureText
  // count from 0 for their text; glyph walks called on their own go on counting from the last
  // text (or from the font's creation). The walk that would step further throws through
  // ThrowTooDetailed with its primitive closed; what was drawn before it stays drawn.
  std::int64_t maxCommandsPerText = kDefaultMaxCommandsPerText;
  static constexpr std::int64_t kDefaultMaxCommandsPerText = 4'000'000;

  // Lays out a text from the pen (0, 0): carriage return sets penX to 0, line feed moves penY
  // one font unit down, every other code draws its glyph (or its composed one, which advances
  // as its base letter does); a fixed-pitch font then advances
  // scale.x font units. textWidth becomes the largest penX times scale.x, textHeight the
  // largest penY (so 0) times scale.y. Issues glNormal3f(0, 0, 1) first.
  void DrawText(const std::string& text) override;
  // Draws one glyph with pos.x, pos.y as the pen (scaled, on top of pos itself); a
  // proportional font moves pos.x by the advance.
  void DrawChar(unsigned char code) override;
  // Width: the longest line's pen travel times scale.x (a fixed-pitch glyph advances 1 font
  // unit here); height: the number of line feeds times scale.y. Draws nothing.
  void MeasureText(const std::string& text, float& width, float& height) override;

  // A code the file has no glyph for, drawn from two it has: the base letter, and the accent
  // over it centred on the base's advance (none: 0). Codes not composed have base 0.
  struct Composed {
    unsigned char base = 0, accent = 0;
  };
  std::array<Composed, 256> composed{};  // see ComposeMissingLetters
  // Whether the glyph of code draws something (a vertex inside a primitive of a GL mode).
  bool Draws(unsigned char code) const;

  // Walks one glyph and issues its GL: each vertex at (x + penX, y + penY, z) times scale,
  // plus pos. At the end a proportional font adds glyphAdvance to penX. Pen in font units.
  virtual void DrawGlyph(unsigned char code, float& penX, float& penY);
  // The same walk without any GL call, only to move the pen; penY is not used.
  virtual void AdvanceGlyph(unsigned char code, float& penX, float& penY);

 protected:
  ~tglFont() override = default;

  // The glyph of code, or the composed one: the accent first, the pen put back, then the base.
  void DrawCode(unsigned char code, float& penX, float& penY);
  void AdvanceCode(unsigned char code, float& penX, float& penY);
  // One past the last byte a walk of this font may read.
  const std::uint8_t* DataEnd() const { return block_.get() + dataSize + 1; }
  // Counts one command of a walk against maxCommandsPerText; throws past it.
  void CountCommand();
  std::int64_t commandsWalked_ = 0;  // since the start of the last text, see maxCommandsPerText

 private:
  std::unique_ptr<std::uint8_t[]> block_;  // owned: the file's bytes and one GlyphEnd byte
};

}  // namespace glintara
