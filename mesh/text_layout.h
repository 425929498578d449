// Where each glyph of the text stands, as the picture lays the text out: the faces it uses
// and every glyph's place in em. The one source of glyph placements for the text's mesh.
#pragma once

#include "fonts/face_lookup.h"

#include <string>
#include <vector>

namespace glintara::mesh {

struct GlyphPlacement {
  int face = 0;        // index into TextLayout::faces
  unsigned glyph = 0;  // glyph index in that face; 0 is its missing-glyph shape
  double x = 0, y = 0;  // em: the glyph's origin, from the first line's start on its baseline
};

struct TextLayout {
  std::vector<FaceFile> faces;  // 0 is the chosen face, others fallbacks
  std::vector<GlyphPlacement> glyphs;
};

// Lays out UTF-8 text in the face found for faceName as the outline picture does: the text
// composed (NFC); a text in Windows-1252 without kerning pen by pen with each glyph's
// advance, as the code lists draw it; any other text shaped (bidi, scripts, fallback faces,
// ligatures, the face's kerning when asked for). Lines break at carriage returns, one em
// apart downwards; line feeds are ignored. Faces is empty when no scalable face is installed.
TextLayout LayOutText(const std::string& utf8, const std::string& faceName, bool kerning);
// The same in that face of that file (a file the user gave); faces is empty when its path is.
TextLayout LayOutText(const std::string& utf8, const FaceFile& face, bool kerning);

}  // namespace glintara::mesh
