// Shaping of one line of Unicode text for the outline fonts: bidi runs, script runs and font
// fallback found per run, each run shaped by HarfBuzz, the glyphs placed in em units.
#pragma once

#include "fonts/face_lookup.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace glintara {

// One glyph of a shaped line.
struct ShapedGlyph {
  int face = 0;         // which face of the shaper: 0 the chosen face, others fallbacks
  unsigned glyph = 0;   // glyph index in that face; 0 is its missing-glyph shape
  float x = 0, y = 0;   // em: where the glyph's origin goes, from the line's start on its baseline
  float advance = 0;    // em the glyph moves the pen (0 for a mark attached to its letter)
  unsigned cluster = 0;  // UTF-16 index in the line of the first character the glyph stands for
};

struct ShapedLine {
  std::vector<ShapedGlyph> glyphs;  // left to right as they stand on the line
  float advance = 0;                // em from the line's start to where its pen ends
};

// Shapes text with a chosen face and the installed faces that stand in for it. A character
// the chosen face has no glyph for comes from the first face fontconfig names for it that
// has it, faces supporting the language of the character's script first; only
// where no installed face has it does the chosen face's missing-glyph shape stand. Faces are
// opened when first needed and stay open for the shaper's life.
class TextShaper {
 public:
  // The chosen face is the installed face (or the substitute) ResolveFace finds for faceName.
  explicit TextShaper(const std::string& faceName);
  // The chosen face given as found (its variations applied); faceName is what fallbacks are
  // sought for when the face has no family name.
  TextShaper(const FaceFile& chosen, const std::string& faceName);
  ~TextShaper();
  TextShaper(const TextShaper&) = delete;
  TextShaper& operator=(const TextShaper&) = delete;

  // The fontconfig language ("zh-cn", "zh-tw", "ja", "ko") Han characters the chosen face
  // lacks are sought in; empty: the user's locale's, else "zh-cn" (see FallbackLanguage).
  std::string hanLanguage;

  // One line of composed text (no line breaks): right-to-left runs read right to left,
  // combining marks sit on their letters; kerning (the face's "kern" feature) on or off,
  // the face's standard ligatures always on. Glyph positions in em of each glyph's own face.
  ShapedLine Shape(const std::u16string& line, bool kerning);

  // The file of face index `face` of Shape's glyphs.
  const FaceFile& File(int face) const;

  // The chosen face's line height in em: ascender less descender plus line gap (1 when the
  // face gives none).
  float LineHeight() const;
  // The box of a glyph's outline in em from its origin: x0, y0, x1, y1. False, leaving box as
  // it was, for a glyph without outline (a space).
  bool InkBox(int face, unsigned glyph, float box[4]) const;

 private:
  struct Face;
  int FaceFor(char32_t c);
  bool HasGlyph(int face, char32_t c) const;
  int OpenFace(const FaceFile& file);

  std::string faceName_;  // the family fallbacks are sought for
  std::vector<std::unique_ptr<Face>> faces_;  // owned; 0 is the chosen face
  std::map<char32_t, int> faceOfChar_;       // answers of FaceFor
};

}  // namespace glintara
