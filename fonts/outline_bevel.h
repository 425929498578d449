// Bevels a glyph's filled area inwards: rings inset from the union's boundaries by Clipper's
// offset on the same grid, and the bands between successive rings filled and lifted in z.
#pragma once

#include "fonts/bevel_style.h"
#include "fonts/cap_triangulation.h"
#include "fonts/outline_flattener.h"
#include "fonts/outline_union.h"

#include <polyclipping/clipper.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace glintara::outline {

// Triangle strips with a normal per vertex, under the GL's rule for a strip (repeated vertices
// make triangles that cover nothing), wound counter-clockwise seen from outside the solid.
struct BevelSurface {
  std::vector<float> vertices;       // x, y, z (em), nx, ny, nz (unit) per vertex
  std::vector<unsigned> stripSizes;  // vertices per strip

  void Clear() {
    vertices.clear();
    stripSizes.clear();
  }
};

// The same front bevel by index, for a solid whose vertices are shared: every ring point once
// at each height its ring stands at, and the bands' and risers' triangles, wound
// counter-clockwise seen from outside. Boundary point i is vertex outlineFirst + i (at
// z = -depth), face point i is vertex faceFirst + i (at z = 0).
struct BevelMesh {
  std::vector<std::array<double, 3>> positions;         // em
  std::vector<std::array<std::uint32_t, 3>> triangles;  // indices into positions
  std::uint32_t outlineFirst = 0, faceFirst = 0;

  void Clear() {
    positions.clear();
    triangles.clear();
    outlineFirst = faceFirst = 0;
  }
};

// The front bevel of a glyph extruded from z = 0 back: the glyph's boundaries stay its widest
// section at z = -depth (the style's), and the front face, at z = 0, is the area inset from
// them by the width. Each ring k of the profile is the area inset by its own part of the width, made by
// insetting ring k − 1 (mitred at the concave corners); the band between two rings is
// filled as the area between them, its points lifted to their rings' heights, so the bevel is
// a height field over the glyph's area: it never crosses itself nor turns over. Where a stroke
// is thinner than twice an inset, the ring loses it and the band closes over it at the last
// ring's height; a ring that vanishes ends the bevel there, with an empty face.
class OutlineBevel {
 public:
  // The style's values clamped: width and depth within 0 … 0.5 em (width NaN: 0; depth NaN or
  // not above 0: the width), the depth at most two fifths of the extrusion (the bevels leave
  // straight wall between them), segments 1 … 32.
  static BevelStyle Clamped(const BevelStyle& style, double extrusion);
  // A round profile with no more segments than the deviation (em) lets one see: the fewest, up
  // to the style's, whose chords stay within a quarter of it from the profile's ellipse, but
  // two at least (the lit picture's highlight lies between the ends). Other profiles are
  // returned as they are (a step's steps are its shape).
  static BevelStyle WithinDeviation(const BevelStyle& style, double deviation);

  // boundaries as OutlineUnion hands them out, style clamped as above with a width above 0.
  // Fills `face` with the boundaries of the front face (empty when the bevel closes over the
  // whole glyph) and `surface` with the front bevel from z = -depth to z = 0. Returns false,
  // with why, when an inset grows beyond a bound of points or a band cannot be filled by the
  // caps' triangulation; the caller then builds the flat solid. With `mesh`, fills it too with
  // the same bevel by index.
  bool Run(const FlatOutline& boundaries, const BevelStyle& style, FlatOutline& face,
           BevelSurface& surface, std::string& why, BevelMesh* mesh = nullptr);

 private:
  struct Stop {
    double inset, height;  // fractions of the width and depth from the outline (0, 0)
    int ring;              // index into rings_ of the area inset by `inset`
  };
  bool Inset(const FlatOutline& from, double by, FlatOutline& to);  // returns whether mitred
  bool MitredInset(const FlatOutline& from, double by, FlatOutline& to);
  bool RunOnce(const FlatOutline& boundaries, const BevelStyle& style, FlatOutline& face, BevelSurface& surface,
               std::string& why, BevelMesh* mesh);
  void AddBand(std::size_t outerStop, const BevelStyle& style, std::string& why, bool& ok, BevelSurface& surface,
               BevelMesh* mesh);
  bool AddQuadBand(std::size_t outerStop, const BevelStyle& style, BevelSurface& surface, BevelMesh* mesh);
  std::array<double, 3> ProfileNormal(std::size_t outerStop, int side, Vec2 inPlane, const BevelStyle& style) const;
  void AddRiser(std::size_t lowStop, const BevelStyle& style, BevelSurface& surface, BevelMesh* mesh);
  void RingNormals(const FlatOutline& ring, std::vector<Vec2>& normals) const;

  struct Corner {  // a band point as the surface has it: position and the profile's normal
    std::array<float, 3> p, n;
    bool operator==(const Corner& o) const { return p == o.p && n == o.n; }
  };

  bool mitred_ = true;  // insets may be made point by point (else by Clipper alone)
  std::vector<Stop> stops_;
  std::vector<std::uint32_t> stopFirst_;     // per stop: the mesh's vertex of its ring's point 0
  std::vector<FlatOutline> rings_;           // ring 0: the boundaries themselves
  std::vector<char> ringMitred_;             // per ring: made point by point from the one before
  std::vector<std::vector<Vec2>> normals_;   // per ring point: outward unit normal in the plane
  ClipperLib::ClipperOffset offset_;
  ClipperLib::Paths paths_, solution_;
  struct MitreEdge {  // an edge of a mitred inset on the grid, with where it stands
    std::int64_t ax, ay, bx, by;
    std::size_t contour, index, count;
  };
  std::vector<MitreEdge> edges_;
  FlatOutline insetContours_;
  OutlineUnion union_;
  FlatOutline band_;
  std::vector<std::uint32_t> bandRing_;  // per band point: the ring it came from (0 outer, 1 inner)
  std::vector<std::uint32_t> bandPoint_; // per band point: its index in its ring
  std::vector<Corner> corners_;          // per band point
  CapTriangulation triangulation_;
};

}  // namespace glintara::outline
