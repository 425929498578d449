// The filled area of a laid-out text: each glyph's outline flattened and unioned under its
// face's fill rule, placed on the grid, and the whole text united by Clipper once more.
#include "mesh/text_outline.h"

#include "fonts/outline_union.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

namespace glintara::mesh {
namespace {

using outline::FlatOutline;
using outline::OutlineUnion;

// One face of the layout opened for reading its glyphs' outlines, with a flattener whose
// bound leaves room for two snaps to the union's grid (the glyph's and the text's).
struct OpenFace {
  FT_Face face = nullptr;  // owned
  double emPerUnit = 0;
  std::unique_ptr<outline::OutlineFlattener> flattener;
};

class FaceSet {
 public:
  FaceSet() {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
  }
  ~FaceSet() {
    for (OpenFace& f : faces_) {
      if (f.face != nullptr) FT_Done_Face(f.face);
    }
    if (library_ != nullptr) FT_Done_FreeType(library_);
  }
  FaceSet(const FaceSet&) = delete;
  FaceSet& operator=(const FaceSet&) = delete;

  // Opens every face; returns false and says why for the first that cannot be opened.
  bool Open(const std::vector<FaceFile>& files, double deviation, std::string* error) {
    if (library_ == nullptr) return Fail(error, "FreeType cannot start");
    for (const FaceFile& file : files) {
      OpenFace& f = faces_.emplace_back();
      if (const FT_Error e = FT_New_Face(library_, file.path.c_str(), file.index, &f.face); e != 0) {
        f.face = nullptr;
        return Fail(error, "cannot open face file \"" + file.path + "\" (FreeType error " + std::to_string(e) + ")");
      }
      if (!FT_IS_SCALABLE(f.face) || f.face->units_per_EM == 0) {
        return Fail(error, "face file \"" + file.path + "\" has no outlines");
      }
      const double unitsPerEm = f.face->units_per_EM;
      f.emPerUnit = 1.0 / unitsPerEm;
      f.flattener = std::make_unique<outline::OutlineFlattener>((deviation - 2 * OutlineUnion::kSnap) * unitsPerEm,
                                                                4 * OutlineUnion::kSnap * unitsPerEm);
    }
    return true;
  }
  OpenFace& operator[](int face) { return faces_[face]; }

 private:
  static bool Fail(std::string* error, const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
  }
  FT_Library library_ = nullptr;  // owned
  std::vector<OpenFace> faces_;
};

// Appends `from` moved by (dx, dy) grid steps.
void AppendMoved(const FlatOutline& from, double dx, double dy, FlatOutline& to) {
  const std::size_t base = to.points.size();
  for (const std::size_t s : from.starts) to.starts.push_back(base + s);
  for (outline::OutlinePoint p : from.points) {
    p.p.x = (std::round(p.p.x * OutlineUnion::kGrid) + dx) / OutlineUnion::kGrid;
    p.p.y = (std::round(p.p.y * OutlineUnion::kGrid) + dy) / OutlineUnion::kGrid;
    to.points.push_back(p);
  }
}

}  // namespace

bool UniteTextOutline(const TextLayout& layout, double deviation, FlatOutline& boundaries, std::string* error) {
  boundaries.Clear();
  deviation = std::isfinite(deviation) ? std::max(deviation, kLeastDeviation) : kLeastDeviation;
  FaceSet faces;
  if (!faces.Open(layout.faces, deviation, error)) return false;
  // Each glyph's own area, made once however often it stands in the text.
  std::map<std::pair<int, unsigned>, FlatOutline> areas;
  FlatOutline contours, placed;
  OutlineUnion glyphUnion;
  for (const GlyphPlacement& g : layout.glyphs) {
    auto [area, isNew] = areas.try_emplace({g.face, g.glyph});
    if (isNew) {
      OpenFace& f = faces[g.face];
      auto glyphError = [&](const std::string& what) {
        if (error != nullptr) {
          *error = "glyph " + std::to_string(g.glyph) + " of \"" + layout.faces[g.face].path + "\": " + what;
        }
        return false;
      };
      if (const FT_Error e = FT_Load_Glyph(f.face, g.glyph, FT_LOAD_NO_SCALE); e != 0) {
        return glyphError("cannot be loaded (FreeType error " + std::to_string(e) + ")");
      }
      const FT_GlyphSlot slot = f.face->glyph;
      if (slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_contours > 0) {
        if (!f.flattener->Run(slot->outline, contours)) return glyphError("has a damaged outline");
        const bool evenOdd = (slot->outline.flags & FT_OUTLINE_EVEN_ODD_FILL) != 0;
        glyphUnion.Run(contours, f.emPerUnit, evenOdd, f.flattener->ContoursApart(), area->second);
      }
    }
    AppendMoved(area->second, std::round(g.x * OutlineUnion::kGrid), std::round(g.y * OutlineUnion::kGrid), placed);
  }
  // The glyphs' areas are already simple and wound with the fill on the left, so the text's
  // area is where their windings add up to more than zero.
  OutlineUnion textUnion;
  textUnion.Run(placed, 1.0, false, false, boundaries);
  return true;
}

}  // namespace glintara::mesh
