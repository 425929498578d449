// The vector font file: 256 glyph command streams back to back, loaded whole into one block,
// the stream starts found by scanning, the bounded walk over one glyph's commands, and the pen's
// run over a text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace glintara {

// Command bytes of a glyph stream. Operands follow the byte; floats are IEEE-754 single
// precision, little-endian, unaligned. Sizes include the command byte.
enum class GlyphOp : std::uint8_t {
  GlyphEnd = 0x00,        // size 1: end of the glyph, the pen advances
  BeginPrimitive = 0x01,  // size 2: one byte GL primitive mode (GL_POINTS 0 … GL_POLYGON 9)
  EndPrimitive = 0x02,    // size 1
  Vertex = 0x03,          // size 13: x, y, z in font units
  Normal = 0x04,          // size 13: x, y, z
  SetAdvance = 0xC9,      // size 5: advance width in font units
};

// Size in bytes of a command with its operands; 0 for a byte that is no command.
std::size_t GlyphOpSize(std::uint8_t op);

// A loaded font file. The block holds the file's bytes followed by one GlyphEnd byte that
// every glyph not found in the file points at, so a missing or short file gives empty glyphs.
struct VectorFontData {
  std::unique_ptr<std::uint8_t[]> block;  // owned: dataSize + 1 bytes
  std::int32_t dataSize = 0;              // bytes read from the file; 0 when none
  std::array<const std::uint8_t*, 256> glyphs{};  // stream start per code, into block
  bool proportional = false;              // the scan of codes 0 … 254 met a SetAdvance

  // One past the last byte a walk may read (the end of block).
  const std::uint8_t* End() const { return block.get() + dataSize + 1; }
};

// Scans a copy of the given bytes as a font file. Never reads past them; codes whose stream
// the scan does not reach before the end of the bytes get the empty glyph.
VectorFontData ParseVectorFont(const std::uint8_t* bytes, std::size_t size);

// Loads a font file by name (unchanged; relative names resolve against the current
// directory). No such file: every glyph empty, dataSize 0, no error. A file that exists but
// cannot be read (a folder, no permission, an I/O error, 2 GiB or larger) throws
// glintara::Exception with "<fileName>: <the system's error text>".
VectorFontData LoadVectorFont(const std::string& fileName);

// Whether the glyph stream from start (readable up to end) draws something: its walk meets a
// Vertex inside a primitive of a GL mode.
bool GlyphDraws(const std::uint8_t* start, const std::uint8_t* end);

// True when some printable character (codes 33 … 126 and 161 … 255; the spaces draw nothing
// in any font) draws something: its walk meets a Vertex inside a primitive of a GL mode. A file
// for which this is false is no vector font, whatever it holds.
bool DrawsPrintableGlyph(const VectorFontData& font);

// One decoded command of a walk.
struct GlyphCommand {
  GlyphOp op = GlyphOp::GlyphEnd;
  std::uint8_t mode = 0;      // BeginPrimitive
  float x = 0, y = 0, z = 0;  // Vertex, Normal
  float advance = 0;          // SetAdvance
};

// Walks one glyph's commands from its stream start. The last command a walk yields is always
// GlyphEnd: at a GlyphEnd byte, at a byte that is no command, or where the next command would
// not fit before `end` (a truncated file). Every step moves forward, so a walk always ends.
class GlyphWalker {
 public:
  GlyphWalker(const std::uint8_t* start, const std::uint8_t* end) : p_(start), end_(end) {}
  // Fills `command` and returns true, or returns false once GlyphEnd has been yielded.
  bool Next(GlyphCommand& command);

 private:
  const std::uint8_t* p_;    // next command byte; not owned
  const std::uint8_t* end_;  // one past the readable data
  bool done_ = false;
};

// Runs the pen over a text from (0, 0), in font units: carriage return sets penX to 0, line
// feed moves penY one unit down, every other code goes to glyph(code, penX, penY) and then,
// for a fixed-pitch font, moves penX by fixedStep. seen(penX, penY) runs before each code and
// after the last, so it meets every pen position of the layout.
template <class Glyph, class Seen>
void RunPen(const std::string& text, bool proportional, float fixedStep, Glyph glyph, Seen seen) {
  float penX = 0, penY = 0;
  for (const char ch : text) {
    seen(penX, penY);
    const auto code = static_cast<unsigned char>(ch);
    if (code == 13) {
      penX = 0;
    } else if (code == 10) {
      penY = penY - 1;
    } else {
      glyph(code, penX, penY);
      if (!proportional) penX = penX + fixedStep;
    }
  }
  seen(penX, penY);
}

}  // namespace glintara
