// Turns an outline face into 256 extruded, lit glyph display lists: FreeType reads the
// outlines, which are flattened and unioned, then triangulated.
#include "fonts/outline_extruder.h"

#include "fonts/cap_triangulation.h"
#include "fonts/outline_bevel.h"
#include "fonts/ordered_pipeline.h"
#include "fonts/outline_flattener.h"
#include "fonts/outline_union.h"
#include "fonts/unicode_text.h"

#include <GL/glu.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_MULTIPLE_MASTERS_H

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace glintara {

namespace {

using outline::Direction;
using outline::FlatOutline;
using outline::OutlinePoint;
using outline::Vec2;

// The front cap as triangle strips, each wound counter-clockwise seen from +z under the GL's
// rule for a strip (repeated vertices make triangles that cover nothing), x and y in em.
struct Cap {
  std::vector<float> vertices;       // x, y per vertex, the strips one after the other
  std::vector<unsigned> stripSizes;  // vertices per strip

  void Clear() {
    vertices.clear();
    stripSizes.clear();
  }
};

// The triangulation's strips as a cap.
void FillCap(const outline::CapTriangulation& triangulation, const FlatOutline& boundaries, Cap& cap) {
  cap.Clear();
  const std::uint32_t* point = triangulation.Points().data();
  for (const std::uint32_t size : triangulation.StripSizes()) {
    cap.stripSizes.push_back(size);
    for (std::uint32_t i = 0; i < size; ++i, ++point) {
      cap.vertices.push_back(static_cast<float>(boundaries.points[*point].p.x));
      cap.vertices.push_back(static_cast<float>(boundaries.points[*point].p.y));
    }
  }
}

// Fills boundaries (outer ones counter-clockwise, holes clockwise, in em) through the GLU
// tessellator, for what the triangulation cannot fill. GLU's fans, strips and lone triangles
// become strips: a fan (hub c, rim v1 … vn) the strip v1 v2 c v3 c v4 … c vn, a lone
// triangle a strip of its own.
class CapTessellator {
 public:
  CapTessellator() : tess_(gluNewTess()) {
    if (tess_ == nullptr) return;
    gluTessCallback(tess_, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&OnBegin));
    gluTessCallback(tess_, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&OnVertex));
    gluTessCallback(tess_, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(&OnEnd));
    gluTessCallback(tess_, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&OnCombine));
    gluTessCallback(tess_, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(&OnError));
    gluTessNormal(tess_, 0, 0, 1);
    gluTessProperty(tess_, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_POSITIVE);
  }
  ~CapTessellator() {
    if (tess_ != nullptr) gluDeleteTess(tess_);
  }
  CapTessellator(const CapTessellator&) = delete;
  CapTessellator& operator=(const CapTessellator&) = delete;

  bool Ready() const { return tess_ != nullptr; }

  // Fills `cap`. Returns 0 on success, else the first GLU error the tessellator reported
  // (the cap is then empty).
  GLenum Fill(const FlatOutline& outline, Cap& cap) {
    cap_ = &cap;
    cap.Clear();
    error_ = 0;
    extra_.clear();
    vertices_.resize(outline.points.size());
    for (size_t i = 0; i < outline.points.size(); ++i) {
      vertices_[i] = {outline.points[i].p.x, outline.points[i].p.y, 0.0};
    }
    gluTessBeginPolygon(tess_, this);
    for (size_t c = 0; c < outline.ContourCount(); ++c) {
      gluTessBeginContour(tess_);
      for (size_t i = outline.Begin(c); i < outline.End(c); ++i) {
        gluTessVertex(tess_, vertices_[i].data(), vertices_[i].data());
      }
      gluTessEndContour(tess_);
    }
    gluTessEndPolygon(tess_);
    if (error_ != 0) cap.Clear();
    return error_;
  }

 private:
  using Vertex = std::array<GLdouble, 3>;
  static CapTessellator& Self(void* data) { return *static_cast<CapTessellator*>(data); }

  static void OnBegin(GLenum type, void* data) {
    CapTessellator& self = Self(data);
    if (type != GL_TRIANGLE_FAN && type != GL_TRIANGLE_STRIP && type != GL_TRIANGLES) {
      if (self.error_ == 0) self.error_ = GLU_TESS_ERROR1;  // GLU fills with nothing else
    }
    self.type_ = type;
    self.primitive_.clear();
  }
  static void OnVertex(void* vertex, void* data) {
    const GLdouble* v = static_cast<const GLdouble*>(vertex);
    Self(data).primitive_.push_back({static_cast<float>(v[0]), static_cast<float>(v[1])});
  }
  static void OnEnd(void* data) {
    CapTessellator& self = Self(data);
    const auto& v = self.primitive_;
    Cap& cap = *self.cap_;
    auto put = [&](std::size_t i) {
      cap.vertices.push_back(v[i][0]);
      cap.vertices.push_back(v[i][1]);
    };
    const std::size_t start = cap.vertices.size();
    auto endStrip = [&](std::size_t from) {
      if (cap.vertices.size() > from) cap.stripSizes.push_back(static_cast<unsigned>((cap.vertices.size() - from) / 2));
    };
    if (self.type_ == GL_TRIANGLE_STRIP) {
      for (std::size_t i = 0; i < v.size(); ++i) put(i);
      endStrip(start);
    } else if (self.type_ == GL_TRIANGLE_FAN && v.size() >= 3) {
      put(1);
      put(2);
      for (std::size_t i = 3; i < v.size(); ++i) {
        put(0);
        put(i);
      }
      if (v.size() == 3) put(0);
      endStrip(start);
    } else if (self.type_ == GL_TRIANGLES) {
      for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        const std::size_t from = cap.vertices.size();
        put(i);
        put(i + 1);
        put(i + 2);
        endStrip(from);
      }
    }
  }
  static void OnCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* data) {
    CapTessellator& self = Self(data);
    self.extra_.push_back({coords[0], coords[1], 0.0});
    *out = self.extra_.back().data();
  }
  static void OnError(GLenum error, void* data) {
    CapTessellator& self = Self(data);
    if (self.error_ == 0) self.error_ = error;
  }

  GLUtesselator* tess_;  // owned; null when GLU could not make one
  std::vector<Vertex> vertices_;  // the contour points handed to GLU, stable during a polygon
  std::deque<Vertex> extra_;      // vertices GLU made where contours cross
  GLenum type_ = 0;                                // of the primitive GLU is handing out
  std::vector<std::array<float, 2>> primitive_;  // its vertices so far
  Cap* cap_ = nullptr;  // not owned: the cap of the running Fill
  GLenum error_ = 0;
};

// The walls of one glyph as strips along its boundaries: each strip point is x, y, nx, ny (em
// and unit normal) and stands for a vertical pair of vertices (front, back); a strip of k
// points makes k − 1 quads, each wound so that its front faces outwards (the boundaries have
// the fill on their left).
struct Walls {
  std::vector<float> vertices;       // x, y, nx, ny per strip point
  std::vector<unsigned> stripSizes;  // points per strip

  void Clear() {
    vertices.clear();
    stripSizes.clear();
  }
};

constexpr double kCreaseCosine = 0.93;  // normals more than about 21.5° apart make a crease

// Outward normal of an edge running along d: the fill lies on its left.
Vec2 Outward(Vec2 d) { return {d.y, -d.x}; }

// The true outline's tangent at a boundary point as the walls use it: at a corner (tangents
// in and out a crease apart, or unknown) both, else their mean direction.
struct PointTangent {
  bool corner;
  Vec2 tangent;  // the mean (unit) where no corner
};

PointTangent TangentOf(const OutlinePoint& p) {
  const bool corner = Dot(p.tangentIn, p.tangentOut) < kCreaseCosine;
  return {corner, corner ? Vec2{0, 0} : Direction(p.tangentIn + p.tangentOut, {0, 0})};
}

// The normal a wall edge running along d (unit) gives its end at point p: the true outline's
// there when that lies within the crease angle of the edge's own, else the edge's own. The
// true outline's normal comes from the tangent of p (or, at a corner of the outline, the one
// of its two that runs closest to the edge), turned to run with the edge.
Vec2 WallNormal(const OutlinePoint& p, const PointTangent& t, Vec2 d) {
  Vec2 best = t.tangent;
  double bestDot = Dot(best, d);
  if (t.corner) {
    best = {0, 0}, bestDot = 0;
    for (const Vec2 candidate : {p.tangentIn, p.tangentOut}) {
      const double along = Dot(candidate, d);
      if (std::abs(along) > std::abs(bestDot)) bestDot = along, best = candidate;
    }
  }
  if (std::abs(bestDot) < kCreaseCosine) return Outward(d);
  return Outward(bestDot > 0 ? best : -1.0 * best);
}

// Buffers BuildWalls reuses from glyph to glyph.
struct WallScratch {
  std::vector<PointTangent> tangents;          // per point of the boundary
  std::vector<Vec2> startNormal, endNormal;    // per edge: the normal at its start and end
};

// The walls along every boundary: flat, one quad per edge with the edge's normal; smooth,
// strips that run on while both edges at a point give it the same normal (WallNormal).
void BuildWalls(const FlatOutline& boundaries, WallNormals mode, Walls& walls, WallScratch& scratch) {
  walls.Clear();
  auto put = [&](Vec2 p, Vec2 n) {
    walls.vertices.insert(walls.vertices.end(), {static_cast<float>(p.x), static_cast<float>(p.y),
                                                 static_cast<float>(n.x), static_cast<float>(n.y)});
  };
  std::vector<Vec2>& startNormal = scratch.startNormal;
  std::vector<Vec2>& endNormal = scratch.endNormal;
  std::vector<PointTangent>& tangents = scratch.tangents;
  for (size_t c = 0; c < boundaries.ContourCount(); ++c) {
    const size_t begin = boundaries.Begin(c), count = boundaries.End(c) - begin;
    const OutlinePoint* points = boundaries.points.data() + begin;
    auto at = [&](size_t i) -> const OutlinePoint& { return points[i < count ? i : i - count]; };  // i < 2 count
    startNormal.resize(count);
    endNormal.resize(count);
    if (mode == WallNormals::flat) {
      for (size_t i = 0; i < count; ++i) startNormal[i] = endNormal[i] = Outward(Direction(at(i + 1).p - at(i).p, {1, 0}));
    } else {
      tangents.resize(count);
      for (size_t i = 0; i < count; ++i) tangents[i] = TangentOf(points[i]);
      for (size_t i = 0; i < count; ++i) {
        const size_t next = i + 1 < count ? i + 1 : 0;
        const Vec2 d = Direction(points[next].p - points[i].p, {1, 0});
        startNormal[i] = WallNormal(points[i], tangents[i], d);
        endNormal[i] = WallNormal(points[next], tangents[next], d);
      }
    }
    // Edge i (< 2 count) around the boundary; a strip breaks at point i when the edges before
    // and after it give it different normals.
    auto edge = [count](size_t i) { return i < count ? i : i - count; };
    auto before = [&](size_t i) { return i == 0 ? count - 1 : edge(i - 1); };
    auto breaksAt = [&](size_t i) {
      const Vec2 a = endNormal[before(i)], b = startNormal[edge(i)];
      return a.x != b.x || a.y != b.y;
    };
    size_t first = 0;
    while (first < count && !breaksAt(first)) ++first;
    if (first == count) {  // one strip all round
      for (size_t i = 0; i <= count; ++i) put(at(i).p, startNormal[edge(i)]);
      walls.stripSizes.push_back(static_cast<unsigned>(count + 1));
      continue;
    }
    size_t stripStart = walls.vertices.size();
    put(at(first).p, startNormal[first]);
    for (size_t k = 1; k <= count; ++k) {
      const size_t i = first + k;
      if (k == count || breaksAt(i)) {
        put(at(i).p, endNormal[before(i)]);
        walls.stripSizes.push_back(static_cast<unsigned>((walls.vertices.size() - stripStart) / 4));
        if (k == count) break;
        stripStart = walls.vertices.size();
      }
      put(at(i).p, startNormal[edge(i)]);
    }
  }
}

}  // namespace

// Everything one glyph list draws.
struct GlyphExtruder::Solid {
  Cap cap;      // the front face (inset by the bevel); the back one is its mirror
  Walls walls;  // along the outline, from z = -bevelDepth to z = -(extrusion - bevelDepth)
  outline::BevelSurface bevel;  // the front bevel (empty without one); the back one is its mirror
  float bevelDepth = 0;         // em; 0 without a bevel
  float advance = 0;  // em
  std::string note;   // why the glyph is drawn without the bevel it was asked for; empty else
};

namespace {

// Gathers a glyph's pieces into one triangle strip, the cheapest form for the GL to compile,
// sent to the GL as it grows: each piece is a strip of its own, joined to the one before by
// repeated vertices (triangles with repeated corners, which cover nothing). A piece starting at
// an odd place in the strip turns the other way, which is how a piece is turned over.
class GlyphStrip {
 public:
  struct Vertex {
    float x, y, z, nx, ny, nz;
  };

  // Starts a strip inside the open display list; End closes it.
  void Begin() {
    size_ = 0;
    pieceStart_ = false;
  }
  void End() {
    if (size_ > 0) glEnd();
  }
  // Whether a piece started now begins at an odd place unless a vertex is repeated to turn it.
  bool NextPieceStartsOdd() const { return size_ % 2 == 1; }
  // The next Add starts a new piece, wound as given (turned) or the other way (!turned).
  void StartPiece(bool turned) {
    pieceStart_ = true;
    turned_ = turned;
  }
  void Add(const Vertex& v) {
    if (pieceStart_) {
      pieceStart_ = false;
      if (size_ > 0) {
        Put(last_);
        Put(v);
      }
      if (size_ % 2 != (turned_ ? 1u : 0u)) Put(v);
    }
    Put(v);
  }

 private:
  void Put(const Vertex& v) {
    if (size_ == 0) {
      glBegin(GL_TRIANGLE_STRIP);
      glNormal3f(v.nx, v.ny, v.nz);
    } else if (v.nx != last_.nx || v.ny != last_.ny || v.nz != last_.nz) {
      glNormal3f(v.nx, v.ny, v.nz);
    }
    glVertex3f(v.x, v.y, v.z);
    last_ = v;
    ++size_;
  }

  std::size_t size_ = 0;  // vertices sent since Begin
  Vertex last_{};         // the last one sent
  bool pieceStart_ = false;
  bool turned_ = false;
};

// Adds the cap twice: at z = 0 facing +z, and turned over at z = -depth facing -z. The strips
// of an even count go first: each leaves the next to start at the same kind of place (odd or
// even) as itself, so none needs a vertex repeated to turn it. Then the odd ones: one starting
// at the other kind of place runs backwards instead, which keeps its turn.
void AddCaps(const Cap& cap, float depth, GlyphStrip& strip) {
  for (const bool back : {false, true}) {
    const float z = back ? -depth : 0, nz = back ? -1.0f : 1.0f;
    for (const unsigned odd : {0u, 1u}) {
      const float* v = cap.vertices.data();
      for (const unsigned size : cap.stripSizes) {
        if (size % 2 == odd) {
          const bool backwards = odd == 1 && strip.NextPieceStartsOdd() != back;
          strip.StartPiece(back != backwards);
          for (unsigned i = 0; i < size; ++i) {
            const unsigned k = backwards ? size - 1 - i : i;
            strip.Add({v[2 * k], v[2 * k + 1], z, 0, 0, nz});
          }
        }
        v += 2 * size;
      }
    }
  }
}

// Adds each wall strip as vertical vertex pairs, so each of its quads a(i) b(i) b(i+1) a(i+1)
// keeps the quad's turn.
void AddWalls(const GlyphExtruder::Solid& g, float depth, GlyphStrip& strip) {
  const float* v = g.walls.vertices.data();
  const float za = 0 - g.bevelDepth, zb = -depth + g.bevelDepth;
  const float* lastPoint = nullptr;
  for (unsigned size : g.walls.stripSizes) {
    // A strip going on from where the last one ended (a crease) goes on in the same piece:
    // the pair with the new normals makes two triangles that cover nothing.
    if (lastPoint == nullptr || lastPoint[0] != v[0] || lastPoint[1] != v[1]) strip.StartPiece(false);
    lastPoint = v + 4 * (size - 1);
    for (unsigned i = 0; i < size; ++i, v += 4) {
      strip.Add({v[0], v[1], za, v[2], v[3], 0});
      strip.Add({v[0], v[1], zb, v[2], v[3], 0});
    }
  }
}

// Adds the bevel twice: as made, at the front, and mirrored to the back (z to -depth - z),
// each of its strips turned over there.
void AddBevel(const outline::BevelSurface& bevel, float depth, GlyphStrip& strip) {
  for (const bool back : {false, true}) {
    const float* v = bevel.vertices.data();
    for (const unsigned size : bevel.stripSizes) {
      strip.StartPiece(back);
      for (unsigned i = 0; i < size; ++i, v += 6) {
        if (back) {
          strip.Add({v[0], v[1], -depth - v[2], v[3], v[4], -v[5]});
        } else {
          strip.Add({v[0], v[1], v[2], v[3], v[4], v[5]});
        }
      }
    }
  }
}

// One triangle strip, then the advance. (One primitive kind per list also keeps Mesa's
// feedback mode, the GL's own read-back of geometry, right: it mixes up lists of several.)
void SendGlyph(const GlyphExtruder::Solid& g, float depth, GlyphStrip& strip) {
  strip.Begin();
  AddCaps(g.cap, depth, strip);
  AddWalls(g, depth, strip);
  AddBevel(g.bevel, depth, strip);
  strip.End();
  glTranslatef(g.advance, 0, 0);
}

void CompileGlyphList(GLuint list, const GlyphExtruder::Solid& g, float depth, GlyphStrip& strip) {
  glNewList(list, GL_COMPILE);
  SendGlyph(g, depth, strip);
  glEndList();
}

// Glyph index of a Windows-1252 code; 0 (the missing-glyph shape) when the face has none.
FT_UInt GlyphIndexOf(FT_Face face, std::uint8_t code, bool symbolFace) {
  if (symbolFace) {  // symbol faces put their glyphs at U+F000 + code
    FT_UInt index = FT_Get_Char_Index(face, 0xF000 + code);
    return index != 0 ? index : FT_Get_Char_Index(face, code);
  }
  const char32_t unicode = Windows1252ToUnicode(code);
  return unicode == 0 && code != 0 ? 0 : FT_Get_Char_Index(face, unicode);
}

// Sets the design coordinates "tag=value,…" on a variable face, from those of its named
// instance (or its defaults); axes the face lacks are left out. False when it has no axes.
bool SetVariations(FT_Library library, FT_Face face, const std::string& variations) {
  FT_MM_Var* axes = nullptr;
  if (!FT_HAS_MULTIPLE_MASTERS(face) || FT_Get_MM_Var(face, &axes) != 0) return false;
  std::vector<FT_Fixed> coords(axes->num_axis);
  if (FT_Get_Var_Design_Coordinates(face, axes->num_axis, coords.data()) != 0) {
    for (FT_UInt a = 0; a < axes->num_axis; ++a) coords[a] = axes->axis[a].def;
  }
  for (size_t start = 0; start < variations.size();) {
    const size_t end = std::min(variations.find(',', start), variations.size());
    const std::string item = variations.substr(start, end - start);
    start = end + 1;
    const size_t equals = item.find('=');
    if (equals == std::string::npos) continue;
    std::string tag = item.substr(0, equals);
    tag.erase(0, tag.find_first_not_of(' '));
    tag.resize(4, ' ');
    const FT_ULong code = FT_MAKE_TAG(tag[0], tag[1], tag[2], tag[3]);
    const double value = std::strtod(item.c_str() + equals + 1, nullptr);
    for (FT_UInt a = 0; a < axes->num_axis; ++a) {
      if (axes->axis[a].tag == code) {
        coords[a] = std::clamp(static_cast<FT_Fixed>(std::lround(value * 65536)), axes->axis[a].minimum, axes->axis[a].maximum);
      }
    }
  }
  const bool set = FT_Set_Var_Design_Coordinates(face, axes->num_axis, coords.data()) == 0;
  FT_Done_MM_Var(library, axes);
  return set;
}

void Fail(std::string* error, const std::string& why) {
  if (error != nullptr) *error = why;
}

}  // namespace

// Everything an open face needs to extrude its glyphs: the flattener, the union, the caps'
// triangulation with GLU's tessellator behind it, and the buffers they reuse from glyph to glyph.
struct GlyphExtruder::Parts {
  // The bound is shared between the flattening and the union's snapping to its grid.
  Parts(const OutlineStyle& style, double unitsPerEm)
      : style(style),
        emPerUnit(1.0 / unitsPerEm),
        flattener((Deviation(style) - outline::OutlineUnion::kSnap) * unitsPerEm,
                  4 * outline::OutlineUnion::kSnap * unitsPerEm),
        bevelStyle(outline::OutlineBevel::WithinDeviation(outline::OutlineBevel::Clamped(style.bevel, style.extrusion),
                                                          Deviation(style))) {}
  static double Deviation(const OutlineStyle& style) {
    return std::isfinite(style.deviation) ? std::max(style.deviation, 1e-4f) : 1e-4;
  }
  OutlineStyle style;
  double emPerUnit;
  outline::OutlineFlattener flattener;
  outline::OutlineUnion outlineUnion;
  FlatOutline contours, boundaries;
  BevelStyle bevelStyle;  // clamped, round segments within the deviation; no bevel when its width is 0
  outline::OutlineBevel bevel;
  FlatOutline face;  // the bevelled front face's boundaries
  outline::CapTriangulation triangulation;
  CapTessellator tessellator;
  Solid solid;  // Compile's
  WallScratch wallScratch;
  GlyphStrip strip;
};

GlyphExtruder::GlyphExtruder(const FaceFile& file, const OutlineStyle& style) : path_(file.path) {
  if (file.path.empty()) {
    error_ = "no scalable face is installed";
    return;
  }
  if (FT_Init_FreeType(&library_) != 0) {
    library_ = nullptr;
    error_ = "FreeType cannot start";
    return;
  }
  if (const FT_Error e = FT_New_Face(library_, file.path.c_str(), file.index, &face_); e != 0) {
    face_ = nullptr;
    error_ = "cannot open face file \"" + file.path + "\" (FreeType error " + std::to_string(e) + ")";
    return;
  }
  if (!FT_IS_SCALABLE(face_) || face_->units_per_EM == 0) {
    error_ = "face file \"" + file.path + "\" has no outlines";
    return;
  }
  if (!file.variations.empty() && !SetVariations(library_, face_, file.variations)) {
    error_ = "face file \"" + file.path + "\" has no axes for \"" + file.variations + "\"";
    return;
  }
  symbolFace_ = FT_Select_Charmap(face_, FT_ENCODING_UNICODE) != 0 &&
                FT_Select_Charmap(face_, FT_ENCODING_MS_SYMBOL) == 0;
  auto parts = std::make_unique<Parts>(style, face_->units_per_EM);
  if (!parts->tessellator.Ready()) {
    error_ = "the GLU tessellator cannot be created";
    return;
  }
  parts_ = std::move(parts);
}

GlyphExtruder::~GlyphExtruder() {
  parts_.reset();
  if (face_ != nullptr) FT_Done_Face(face_);
  if (library_ != nullptr) FT_Done_FreeType(library_);
}

unsigned GlyphExtruder::GlyphOfCode(std::uint8_t code) const {
  return parts_ != nullptr ? GlyphIndexOf(face_, code, symbolFace_) : 0;
}

bool GlyphExtruder::Compile(unsigned glyph, GLuint list, std::string* error) {
  if (parts_ == nullptr) {
    Fail(error, error_);
    return false;
  }
  if (!Make(glyph, parts_->solid, error)) return false;
  if (!parts_->solid.note.empty()) {
    std::fprintf(stderr, "glintara: glyph %u of \"%s\": %s\n", glyph, path_.c_str(), parts_->solid.note.c_str());
  }
  CompileMade(parts_->solid, list);
  return true;
}

bool GlyphExtruder::Loads(unsigned glyph, std::string* error) {
  if (parts_ == nullptr) {
    Fail(error, error_);
    return false;
  }
  if (const FT_Error e = FT_Load_Glyph(face_, glyph, FT_LOAD_NO_SCALE); e != 0) {
    Fail(error, "glyph " + std::to_string(glyph) + " of \"" + path_ + "\": cannot be loaded (FreeType error " +
                    std::to_string(e) + ")");
    return false;
  }
  const FT_GlyphSlot slot = face_->glyph;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE && FT_Outline_Check(&slot->outline) != 0) {
    Fail(error, "glyph " + std::to_string(glyph) + " of \"" + path_ + "\": has a damaged outline");
    return false;
  }
  return true;
}

bool GlyphExtruder::Draw(unsigned glyph, std::string* error) {
  if (parts_ == nullptr) {
    Fail(error, error_);
    return false;
  }
  if (!Make(glyph, parts_->solid, error)) return false;
  SendGlyph(parts_->solid, parts_->style.extrusion, parts_->strip);
  return true;
}

void GlyphExtruder::CompileMade(const Solid& solid, GLuint list) {
  assert(parts_ != nullptr);
  CompileGlyphList(list, solid, parts_->style.extrusion, parts_->strip);
}

bool GlyphExtruder::Make(unsigned glyph, Solid& solid, std::string* error) {
  if (parts_ == nullptr) {
    Fail(error, error_);
    return false;
  }
  Parts& p = *parts_;
  auto glyphError = [&](const std::string& what) {
    Fail(error, "glyph " + std::to_string(glyph) + " of \"" + path_ + "\": " + what);
  };
  if (const FT_Error e = FT_Load_Glyph(face_, glyph, FT_LOAD_NO_SCALE); e != 0) {
    glyphError("cannot be loaded (FreeType error " + std::to_string(e) + ")");
    return false;
  }
  const FT_GlyphSlot slot = face_->glyph;
  solid.advance = static_cast<float>(slot->metrics.horiAdvance * p.emPerUnit);
  solid.cap.Clear();
  solid.walls.Clear();
  solid.bevel.Clear();
  solid.bevelDepth = 0;
  solid.note.clear();
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_contours > 0) {
    const FT_Outline& ftOutline = slot->outline;
    if (!p.flattener.Run(ftOutline, p.contours)) {
      glyphError("has a damaged outline");
      return false;
    }
    const bool evenOdd = (ftOutline.flags & FT_OUTLINE_EVEN_ODD_FILL) != 0;
    p.outlineUnion.Run(p.contours, p.emPerUnit, evenOdd, p.flattener.ContoursApart(), p.boundaries);
    const FlatOutline* face = &p.boundaries;
    if (p.bevelStyle.width > 0) {
      std::string why;
      if (p.bevel.Run(p.boundaries, p.bevelStyle, p.face, solid.bevel, why)) {
        face = &p.face;
        solid.bevelDepth = p.bevelStyle.depth;
      } else {
        solid.bevel.Clear();
        solid.note = "drawn without its bevel: " + why;
      }
    }
    if (p.triangulation.Run(*face, outline::OutlineUnion::kGrid)) {
      FillCap(p.triangulation, *face, solid.cap);
    } else if (const GLenum e = p.tessellator.Fill(*face, solid.cap); e != 0) {
      glyphError(std::string("cannot be filled: GLU tessellator error ") + std::to_string(e) + " (" +
                 reinterpret_cast<const char*>(gluErrorString(e)) + ")");
      return false;
    }
    BuildWalls(p.boundaries, p.style.walls, solid.walls, p.wallScratch);
  }
  return true;
}

bool CompileOutlineLists(const std::string& faceName, GLuint listBase, const OutlineStyle& style,
                         std::string* error, unsigned helpers) {
  const FaceFile file = ResolveFace(faceName);
  if (file.path.empty()) {
    Fail(error, "no scalable face is installed to stand for \"" + faceName + "\"");
    return false;
  }
  return CompileOutlineLists(file, listBase, style, error, helpers);
}

bool CompileOutlineLists(const FaceFile& file, GLuint listBase, const OutlineStyle& style, std::string* error,
                         unsigned helpers) {
  if (listBase == 0) {
    Fail(error, "no display lists to compile into (list base 0)");
    return false;
  }
  GlyphExtruder extruder(file, style);  // compiles every list; with no helpers, makes them too
  if (!extruder.Ready()) {
    Fail(error, extruder.Error());
    return false;
  }
  // Codes sharing a glyph (every code without one shares the missing-glyph shape) share its
  // list: the later ones call the first one's list, which draws and advances.
  std::map<unsigned, int> firstCodeOf;  // by glyph
  std::vector<std::pair<int, unsigned>> made;   // code and glyph of each list that draws
  std::vector<std::pair<int, int>> calls;       // code and the code whose list it calls
  for (int code = 0; code < 256; ++code) {
    const unsigned glyph = extruder.GlyphOfCode(static_cast<std::uint8_t>(code));
    if (const auto first = firstCodeOf.find(glyph); first != firstCodeOf.end()) {
      calls.emplace_back(code, first->second);
    } else {
      firstCodeOf.emplace(glyph, code);
      made.emplace_back(code, glyph);
    }
  }
  // The glyphs are made on helper threads, each with an extruder of its own, and compiled
  // here, on the GL's thread, in code order.
  struct Made {
    GlyphExtruder::Solid solid;
    std::string why;  // when it could not be made
  };
  auto newMaker = [&file, &style, &made, &extruder, helpers] {
    auto own = helpers > 0 ? std::make_unique<GlyphExtruder>(file, style) : nullptr;
    return [&made, &extruder, own = std::move(own)](std::size_t i, Made& m) {
      return (own != nullptr ? *own : extruder).Make(made[i].second, m.solid, &m.why);
    };
  };
  const bool compiled = RunOrdered<Made>(made.size(), helpers, newMaker, [&](std::size_t i, Made& m) {
    if (!m.why.empty()) {
      Fail(error, "code " + std::to_string(made[i].first) + ": " + m.why);
      return false;
    }
    if (!m.solid.note.empty()) {
      std::fprintf(stderr, "glintara: code %d of \"%s\": %s\n", made[i].first, file.path.c_str(), m.solid.note.c_str());
    }
    extruder.CompileMade(m.solid, listBase + made[i].first);
    return true;
  });
  if (!compiled) return false;
  for (const auto& [code, first] : calls) {
    glNewList(listBase + code, GL_COMPILE);
    glCallList(listBase + first);
    glEndList();
  }
  return true;
}

bool CheckOutlineCodes(const FaceFile& file, const OutlineStyle& style, std::string* error) {
  GlyphExtruder extruder(file, style);
  if (!extruder.Ready()) {
    Fail(error, extruder.Error());
    return false;
  }
  for (int code = 0; code < 256; ++code) {
    std::string why;
    if (!extruder.Loads(extruder.GlyphOfCode(static_cast<std::uint8_t>(code)), &why)) {
      Fail(error, "code " + std::to_string(code) + ": " + why);
      return false;
    }
  }
  return true;
}

}  // namespace glintara
