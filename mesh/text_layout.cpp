// Where each glyph of the text stands, as the picture lays the text out: the code lists'
// advances for plain Windows-1252 text, the shaper's placements for everything else.
#include "mesh/text_layout.h"

#include "fonts/text_shaper.h"
#include "fonts/unicode_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace glintara::mesh {
namespace {

// The lines of a composed text: split at carriage returns, line feeds dropped.
std::vector<std::u16string> LinesOf(const std::u16string& text) {
  std::vector<std::u16string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find(u'\r', start), text.size());
    std::u16string line = text.substr(start, end - start);
    std::erase(line, u'\n');
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// The glyphs of Windows-1252 codes pen by pen, as the code lists draw them: each list's
// glyph, then the translation by its advance (the GL's float sums, which the lists add up).
void PlaceCodes(const std::string& codes, const FaceFile& file, TextLayout& layout) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) != 0) return;
  if (FT_New_Face(library, file.path.c_str(), file.index, &face) == 0 && face->units_per_EM != 0) {
    // Symbol faces put their glyphs at U+F000 + code.
    const bool symbolFace = FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0 &&
                            FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) == 0;
    const double emPerUnit = 1.0 / face->units_per_EM;
    float x = 0, y = 0;
    for (const char c : codes) {
      if (c == '\r') {
        x = 0, y -= 1;
        continue;
      }
      const auto code = static_cast<std::uint8_t>(c);
      FT_UInt glyph = 0;
      if (symbolFace) {
        glyph = FT_Get_Char_Index(face, 0xF000 + code);
        if (glyph == 0) glyph = FT_Get_Char_Index(face, code);
      } else if (const char32_t u = Windows1252ToUnicode(code); u != 0 || code == 0) {
        glyph = FT_Get_Char_Index(face, u);
      }
      layout.glyphs.push_back({0, glyph, x, y});
      if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) == 0) {
        x += static_cast<float>(face->glyph->metrics.horiAdvance * emPerUnit);
      }
    }
  }
  if (face != nullptr) FT_Done_Face(face);
  FT_Done_FreeType(library);
}

// The layout in `chosen`'s face (path empty: no face), shaped by a shaper newShaper makes
// with that face chosen.
TextLayout LayOut(const std::string& utf8, bool kerning, const std::function<FaceFile()>& chosen,
                  const std::function<std::unique_ptr<TextShaper>()>& newShaper) {
  TextLayout layout;
  const std::u16string composed = ComposedUtf16(utf8);
  std::u16string withoutFeeds = composed;
  std::erase(withoutFeeds, u'\n');
  const std::optional<std::string> codes = kerning ? std::nullopt : Windows1252Codes(withoutFeeds);
  if (codes.has_value()) {
    const FaceFile file = chosen();
    if (file.path.empty()) return layout;
    layout.faces.push_back(file);
    PlaceCodes(*codes, file, layout);
    return layout;
  }
  const std::unique_ptr<TextShaper> shaper = newShaper();
  if (shaper->File(0).path.empty()) return layout;
  const std::vector<std::u16string> lines = LinesOf(composed);
  int faceCount = 1;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    for (const ShapedGlyph& g : shaper->Shape(lines[l], kerning).glyphs) {
      layout.glyphs.push_back({g.face, g.glyph, g.x, static_cast<double>(g.y - static_cast<float>(l))});
      faceCount = std::max(faceCount, g.face + 1);
    }
  }
  for (int f = 0; f < faceCount; ++f) layout.faces.push_back(shaper->File(f));
  return layout;
}

}  // namespace

TextLayout LayOutText(const std::string& utf8, const std::string& faceName, bool kerning) {
  return LayOut(
      utf8, kerning, [&] { return ResolveFace(faceName); },
      [&] { return std::make_unique<TextShaper>(faceName); });
}

TextLayout LayOutText(const std::string& utf8, const FaceFile& face, bool kerning) {
  return LayOut(
      utf8, kerning, [&] { return face; }, [&] { return std::make_unique<TextShaper>(face, face.family); });
}

}  // namespace glintara::mesh
