// TrueType outline fonts: the 256 character codes of an installed outline face as extruded,
// lit glyphs in display lists, and the scene object that draws one line of text with them.
#pragma once

#include <GL/gl.h>

#include <memory>
#include <string>

#include "fonts/abstractfont.h"
#include "fonts/bevel_style.h"
#include "fonts/face_lookup.h"
#include "fonts/text_layout.h"
#include "scene/vect3d.h"

namespace glintara {

class GlyphLists;
class TextShaper;

// A font of 256 consecutive glyph display lists, one per 8-bit code of the Windows-1252 code
// page. The list of a code draws its glyph in em units (one unit = the em square), baseline at
// y = 0, text running towards +x, extruded from z = 0 to -extrusion; then it moves the matrix
// by the glyph's advance along x, so calling the lists of a text one after another lays out a
// line. Each code's list is made on its first use (MakeCodeLists), so a text pays for the
// glyphs it draws only. Shaped text (CompileShapedText) also draws glyphs beyond those codes,
// from the face and from the faces standing in for it, extruded alike on first use. The font
// owns its lists: destroying it deletes the 256 of them and every glyph list it made.
class tglTTfont : public tglAbstractFont {
 public:
  // Makes the font at (0, 0, 0) with scale (0, 0, 0) of faceName's face (a name of any length;
  // an unknown one takes the substitute the system picks), its 256 code lists named, to be
  // made on first use; extrusion and deviation (the largest distance of the polygons from the
  // true outline) are in em. Throws Exception("CANT CREATE TT FONT: <face name>: <reason>")
  // when no lists are left or FreeType refuses the face or a code's glyph, after releasing them. Needs the rendering context current; masks
  // floating-point exceptions again afterwards. The glyphs are bevelled as `bevel` says (the
  // default: not at all).
  tglTTfont(ItemId id, float extrusion, float deviation, const std::string& faceName,
            const BevelStyle& bevel = {});
  // The same from a face already looked up (variations and all); faceName names it in errors
  // and is what fallback faces are sought for when the face has no family name.
  tglTTfont(ItemId id, float extrusion, float deviation, const FaceFile& face, const std::string& faceName,
            const BevelStyle& bevel = {});

  GLuint listBase = 0;  // first of the 256 code lists' names, owned; 0 only while failing to be made
  // Makes the code lists of `codes` (8-bit Windows-1252) not made yet. Each is made on its
  // first use, as the glyphs of shaped text are: none while a list is being compiled (which then
  // calls them by name, to be made by a later use outside it). DrawText, DrawChar, MeasureText
  // and the texts of this font make theirs themselves.
  void MakeCodeLists(const std::string& codes);
  // The language Han characters the face lacks are sought in (TextShaper::hanLanguage); read
  // by the first shaped text.
  std::string hanLanguage;

  // Compiles into `list` the drawing of a composed text shaped with this face (kerning on or
  // off, standard ligatures on) and laid out in lines as LayOutText lays it out (by default:
  // lines broken at line feeds and carriage returns, one em apart, each from x = 0). The
  // pen is where it was afterwards. Glyph lists it needs are made first (see GlyphLists);
  // those of an earlier generation may be gone, so a list compiled here is good only while
  // GlyphGeneration() stays what it was. Needs a current context and no list being compiled.
  void CompileShapedText(const std::u16string& text, bool kerning, GLuint list, const TextLayout& layout = {});
  // A composed text laid out as CompileShapedText lays it out (glyphs and their ink's boxes in
  // em, front at z = 0, the depth being Extrusion()); draws nothing.
  LaidOutText LaidOut(const std::u16string& text, bool kerning, const TextLayout& layout);
  float Extrusion() const { return extrusion_; }
  float Deviation() const { return deviation_; }  // em
  const FaceFile& Face() const { return face_; }
  unsigned GlyphGeneration() const;
  // Whether one composed line, shaped with kerning off, draws exactly the glyphs of its
  // Windows-1252 codes, one per code in their order (no ligature, no mark moved, nothing from
  // another face): then its code lists draw it as shaping would.
  bool ShapesAsCodes(const std::u16string& line, const std::string& codes);
  // A number no other font made in this program has, for telling fonts apart.
  const unsigned serial;

  // Lays out the text at pos, turned by rot and scaled by scale: the first baseline 0.9 em
  // (scaled) below pos, each line break (CR LF, LF or CR) starting a new line one em below the
  // last (a trailing one adds none). One glCallLists per line. textWidth and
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
  // Deletes the 256 lists from listBase on (none when listBase is 0) and the glyph lists.
  void Teardown() override;

 private:
  const std::string faceName_;
  const FaceFile face_;
  const float extrusion_, deviation_;
  const BevelStyle bevel_;
  std::unique_ptr<TextShaper> shaper_;   // owned; made when first needed
  std::unique_ptr<GlyphLists> glyphs_;   // owned; made with shaper_

  TextShaper& Shaper();
  // glPushMatrix, then pos (less yOffset × scale.y), the three rotations (all issued, also
  // for zero angles) and scale.
  void OpenFontTransform(float yOffset) const;
};

// A scene object drawing a text with a tglTTfont, scaled by its own scale, from its origin
// with the first baseline at y = 0; the font's position, rotation and scale play no part.
// The text is Unicode, composed to NFC before it is drawn. With kerning off, no letter spacing
// and one line without tabs all in Windows-1252 it is drawn as the font's 8-bit codes with one
// glCallLists. Otherwise it is shaped (CompileShapedText): kerned when kerning is on, lines
// broken at line feeds, carriage returns and their pairs, laid out as `layout` says, any
// script, fallback faces for characters the font's face lacks.
class tglTTString : public tglobj {
 public:
  tglTTString(ItemId id, float x, float y, float z, float sx, float sy, float sz, const std::string& text,
              tglTTfont* font);

  TVec3 scale;          // applied to the whole text
  std::string text;     // UTF-8; bytes that are no UTF-8 draw as U+FFFD
  tglTTfont* font;      // whose lists are called; not owned, must outlive every Draw
  bool kerning = true;  // shaped with the face's kerning
  TextLayout layout;    // lines' alignment and spacing, letter spacing

  // The text laid out as it is drawn, in em before `scale`, front at z = 0 and back at the
  // font's -Extrusion(); no glyphs for an empty text or no font. Shapes the text; draws nothing.
  LaidOutText Layout() const;

  // Draws nothing for an empty text, a null font or a font without lists. A shaped text is
  // laid out again when text, kerning, font or the font's glyph generation change; drawn while
  // a display list is being compiled it cannot be, and then draws its last layout.
  void DrawSelf() override;

 protected:
  ~tglTTString() override = default;
  // Deletes the layout list.
  void Teardown() override;

 private:
  // What the layout was made from.
  struct LaidOut {
    std::string text;
    bool kerning = true;
    TextLayout layout;
    unsigned fontSerial = 0;
    unsigned generation = 0;
    bool shaped = false;  // false: drawn as `codes`; true: as `list`
    std::string codes;
  };
  bool Current() const;
  LaidOut laidOut_;
  bool hasLayout_ = false;
  GLuint list_ = 0;  // owned: the shaped layout, 0 until needed
};

}  // namespace glintara
