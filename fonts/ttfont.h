// TrueType outline fonts: the 256 character codes of an installed outline face as extruded,
// lit glyphs in display lists, and the scene object that draws one line of text with them.
#pragma once

#include <GL/gl.h>

#include <string>

#include "fonts/abstractfont.h"
#include "scene/vect3d.h"

namespace glintara {

// A font of 256 consecutive glyph display lists, one per 8-bit code of the Windows-1252 code
// page. The list of a code draws its glyph in em units (one unit = the em square), baseline at
// y = 0, text running towards +x, extruded from z = 0 to -extrusion; then it moves the matrix
// by the glyph's advance along x, so calling the lists of a text one after another lays out a
// line. The font owns its lists: destroying it deletes the 256 of them.
class tglTTfont : public tglAbstractFont {
 public:
  static constexpr std::size_t kMaxFaceName = 31;  // longer face names give a font without lists

  // Makes the font at (0, 0, 0) with scale (0, 0, 0) and compiles its lists from faceName's
  // face (an unknown name takes the substitute the system picks); extrusion and deviation (the
  // largest distance of the polygons from the true outline) are in em. A face name longer than
  // kMaxFaceName characters gives a font without lists (listBase 0) and no error. Throws
  // Exception("CANT CREATE TT FONT") when the lists cannot be made, after releasing them; the
  // reason goes to standard error. Needs the rendering context current; masks floating-point
  // exceptions again afterwards.
  tglTTfont(ItemId id, float extrusion, float deviation, const std::string& faceName);

  GLuint listBase = 0;  // first of the 256 lists, owned; 0: the font has no lists

  // Lays out the text at pos, turned by rot and scaled by scale: the first baseline 0.9 em
  // (scaled) below pos, line feeds ignored, each carriage return starting a new line one em
  // below the last (a trailing one adds none). One glCallLists per line. textWidth and
  // textHeight are left as they are.
  void DrawText(const std::string& text) override;
  // The glyph of code at pos (no 0.9 em offset), turned and scaled like DrawText; the pen
  // does not move for a following call.
  void DrawChar(unsigned char code) override;
  // Lays the text out as DrawText does, but from pos itself, with nothing drawn (no colour,
  // no depth), and reads where the pen ends from the modelview matrix: width is the largest
  // pen travel of a line, height the distance from the first baseline to the last, both in the
  // eye coordinates of the matrix current at the call.
  void MeasureText(const std::string& text, float& width, float& height) override;

 protected:
  ~tglTTfont() override = default;
  // Deletes the 256 lists from listBase on (none when listBase is 0).
  void Teardown() override;

 private:
  // glPushMatrix, then pos (less yOffset × scale.y), the three rotations (all issued, also
  // for zero angles) and scale.
  void OpenFontTransform(float yOffset) const;
};

// A scene object drawing one line of text with a tglTTfont's lists: one glCallLists of all
// its characters, scaled by its own scale; carriage returns and line feeds are drawn as the
// glyphs the face has for those codes. The font's position, rotation and scale play no part.
class tglTTString : public tglobj {
 public:
  tglTTString(ItemId id, float x, float y, float z, float sx, float sy, float sz, const std::string& text,
              tglTTfont* font);

  TVec3 scale;       // applied to the whole text
  std::string text;  // 8-bit codes, drawn as they stand
  tglTTfont* font;   // whose lists are called; not owned, must outlive every Draw

  // Draws nothing for an empty text, a null font or a font without lists.
  void DrawSelf() override;

 protected:
  ~tglTTString() override = default;
};

}  // namespace glintara
