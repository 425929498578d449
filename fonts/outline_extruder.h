// Turns an outline face into 256 extruded, lit glyph display lists, one per 8-bit code of the
// Windows-1252 code page: outlines (FreeType), caps (triangulated, or by GLU where that fails).
#pragma once

#include "fonts/face_lookup.h"
#include "fonts/bevel_style.h"
#include "fonts/ordered_pipeline.h"

#include <GL/gl.h>

#include <cstdint>
#include <memory>
#include <string>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace glintara {

// How the side walls are shaded: flat gives every wall quad the normal of its edge; smooth
// gives every wall vertex the normal of the true outline there where that lies within the
// crease angle (about 21.5°) of its quad's own normal, and the quad's own normal elsewhere.
enum class WallNormals { flat, smooth };

struct OutlineStyle {
  float deviation = 0.05f;  // largest distance, in em, of the polygons from the true outline
  float extrusion = 0.07f;  // depth in em; glyphs run from z = 0 to z = -extrusion
  WallNormals walls = WallNormals::smooth;
  // Shrinks the front and back faces inward from the outline, which stays the glyph's widest
  // section, between them; clamped as OutlineBevel::Clamped says. The default: none.
  BevelStyle bevel;
};

// Compiles the lists listBase … listBase + 255. The list of a code draws its glyph in em units
// (one unit = the em square), baseline at y = 0, as a closed solid: a front cap facing +z at
// z = 0, a back cap facing -z at z = -extrusion and side walls with outward normals along the
// boundary of the area the glyph's contours fill under the face's fill rule (overlapping,
// touching or oddly wound contours included), every face wound counter-clockwise seen from
// outside, every edge shared by exactly two faces; then it translates by the glyph's advance
// along x. The caps' outlines stay within the deviation of the true outline, keep its holes
// and separate parts, and curves closing on themselves keep at least 8 sides.
// With a bevel (style.bevel.width above 0) the caps are the area inset by the width, the
// walls run from z = -d to z = -(extrusion - d) for the bevel's depth d, and the bevels
// between them and the caps (OutlineBevel) close the solid, still outward and closed; a glyph
// whose bevel cannot be built is made flat, and the code's number and why go to standard error.
// A code the face has no glyph for draws the face's missing-glyph shape (or nothing, when that
// is empty) and still advances. Deviations below 1/10000 em count as 1/10000 em.
// Needs a current GL context. Returns true on success; on failure returns false and, when
// error is given, stores why (naming the face and the glyph); lists may then be half made.
// The glyphs are made on `helpers` threads besides the calling one (none: all on the calling
// thread) and compiled on the calling thread; the lists are the same whatever the number.
bool CompileOutlineLists(const std::string& faceName, GLuint listBase, const OutlineStyle& style,
                         std::string* error = nullptr, unsigned helpers = DefaultHelperThreads());

// The same from a face file given directly (face.family is not used).
bool CompileOutlineLists(const FaceFile& face, GLuint listBase, const OutlineStyle& style,
                         std::string* error = nullptr, unsigned helpers = DefaultHelperThreads());

// One installed face opened for extruding its glyphs one at a time, by glyph index (the index
// FreeType and a shaper give), into lists of the same form as the code lists above.
// Whether the face opens and the glyph of each of the 256 Windows-1252 codes loads, as
// CompileOutlineLists would find at the start of each glyph, without making one: false with
// why (naming the code, the glyph and the file) when not. Needs no GL.
bool CheckOutlineCodes(const FaceFile& face, const OutlineStyle& style, std::string* error = nullptr);

class GlyphExtruder {
 public:
  // Opens the face file; when that fails Ready() is false and Error() says why.
  GlyphExtruder(const FaceFile& file, const OutlineStyle& style);
  ~GlyphExtruder();
  GlyphExtruder(const GlyphExtruder&) = delete;
  GlyphExtruder& operator=(const GlyphExtruder&) = delete;

  bool Ready() const { return parts_ != nullptr; }
  const std::string& Error() const { return error_; }
  // The glyph a Windows-1252 code draws in this face; 0 (the missing-glyph shape) when none.
  unsigned GlyphOfCode(std::uint8_t code) const;
  // Compiles `glyph` into `list`: the solid in em units, then the translation by its advance.
  // Needs a current GL context and no list being compiled. Returns false (and why, naming the
  // glyph and the file, when error is given) for a glyph that cannot be made or a face not Ready.
  bool Compile(unsigned glyph, GLuint list, std::string* error = nullptr);
  // Sends what the list of `glyph` would hold straight to the GL (into the list being compiled,
  // when one is): the solid, then the translation by its advance. Needs a current GL context.
  // Fails as Compile does, sending nothing.
  bool Draw(unsigned glyph, std::string* error = nullptr);
  // Whether FreeType loads `glyph` with an outline it accepts, without making it: false (and
  // why, worded as Compile words it) when not.
  bool Loads(unsigned glyph, std::string* error = nullptr);

  struct Solid;  // a glyph made and not yet compiled

 private:
  friend bool CompileOutlineLists(const FaceFile&, GLuint, const OutlineStyle&, std::string*, unsigned);
  struct Parts;
  // The two halves of Compile. Make needs no GL; CompileMade compiles a solid any extruder of
  // the same style made.
  bool Make(unsigned glyph, Solid& solid, std::string* error);
  void CompileMade(const Solid& solid, GLuint list);
  std::string path_;
  std::string error_;
  FT_LibraryRec_* library_ = nullptr;  // owned
  FT_FaceRec_* face_ = nullptr;        // owned
  bool symbolFace_ = false;
  std::unique_ptr<Parts> parts_;  // null until the face is open and the tessellator made
};

}  // namespace glintara
