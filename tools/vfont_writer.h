// Writes a vector font file from strokes: for every code its SetAdvance, one line-strip
// primitive per stroke and GlyphEnd, codes 0 … 255 back to back. Shared by the build's tools.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fonts/vfontfile.h"

namespace glintara::tools {

struct Point {
  float x, y;
};

// One character: its advance in font units and its strokes, each an open polyline.
struct StrokeGlyph {
  bool defined = false;
  float advance = 0;
  std::vector<std::vector<Point>> strokes;
};

using StrokeFont = std::array<StrokeGlyph, 256>;

// The bytes of a font file. Codes without a glyph get SetAdvance 0 and no strokes, so they
// neither draw nor move the pen.
inline std::vector<std::uint8_t> EncodeFont(const StrokeFont& font) {
  std::vector<std::uint8_t> out;
  const auto putFloat = [&out](float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
  };
  const auto putOp = [&out](GlyphOp op) { out.push_back(static_cast<std::uint8_t>(op)); };
  constexpr std::uint8_t kLineStrip = 0x03;  // GL_LINE_STRIP
  for (const StrokeGlyph& glyph : font) {
    putOp(GlyphOp::SetAdvance);
    putFloat(glyph.defined ? glyph.advance : 0.0f);
    for (const auto& stroke : glyph.strokes) {
      putOp(GlyphOp::BeginPrimitive);
      out.push_back(kLineStrip);
      for (const Point& p : stroke) {
        putOp(GlyphOp::Vertex);
        putFloat(p.x);
        putFloat(p.y);
        putFloat(0.0f);
      }
      putOp(GlyphOp::EndPrimitive);
    }
    putOp(GlyphOp::GlyphEnd);
  }
  return out;
}

// Writes the font to `path`; returns false and prints the reason when it cannot.
inline bool WriteFont(const StrokeFont& font, const std::string& path) {
  const std::vector<std::uint8_t> bytes = EncodeFont(font);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    std::perror(path.c_str());
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (std::fclose(file) != 0 || !written) {
    std::perror(path.c_str());
    return false;
  }
  return true;
}

}  // namespace glintara::tools
