// Turns an installed outline face into 256 extruded, lit glyph display lists: fontconfig finds
// the file, FreeType reads the outlines, curves are flattened adaptively, GLU fills the caps.
#include "fonts/outline_extruder.h"

#include <GL/glu.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace glintara {

char32_t Windows1252ToUnicode(std::uint8_t code) {
  // 0x80 … 0x9F; 0 marks the codes the page leaves undefined.
  static constexpr char32_t kHighControls[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  if (code >= 0x80 && code <= 0x9F) return kHighControls[code - 0x80];
  return code;
}

FaceFile ResolveFace(const std::string& faceName) {
  static const bool initialised = FcInit();
  // The last answer, kept because every scene preparation asks again for the same face;
  // fontconfig itself sees fonts installed later only after a re-initialisation. Font files
  // the program added for itself since then (FcConfigAppFontAddFile) are asked about anew.
  static std::string lastName;
  static FaceFile lastFound;
  static int lastProgramFonts = 0;
  const FcFontSet* programFonts = initialised ? FcConfigGetFonts(nullptr, FcSetApplication) : nullptr;
  const int programFontCount = programFonts != nullptr ? programFonts->nfont : 0;
  if (!lastFound.path.empty() && faceName == lastName && programFontCount == lastProgramFonts) return lastFound;
  lastProgramFonts = programFontCount;
  FaceFile found;
  if (!initialised) return found;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(faceName.c_str()));
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  // The best match is taken unless it is a bitmap-only face; then the first outline face
  // of the sorted list stands in.
  auto take = [&found, pattern](FcPattern* candidate, bool prepare) {
    FcPattern* font = prepare ? FcFontRenderPrepare(nullptr, pattern, candidate) : candidate;
    FcBool outline = FcFalse;
    FcChar8* file = nullptr;
    if (font != nullptr && FcPatternGetBool(font, FC_OUTLINE, 0, &outline) == FcResultMatch && outline &&
        FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch) {
      found.path = reinterpret_cast<const char*>(file);
      FcPatternGetInteger(font, FC_INDEX, 0, &found.index);
      FcChar8* family = nullptr;
      if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch) {
        found.family = reinterpret_cast<const char*>(family);
      }
    }
    if (prepare && font != nullptr) FcPatternDestroy(font);
  };
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    take(match, false);
    FcPatternDestroy(match);
  }
  if (found.path.empty()) {
    FcFontSet* fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    for (int i = 0; fonts != nullptr && i < fonts->nfont && found.path.empty(); ++i) take(fonts->fonts[i], true);
    if (fonts != nullptr) FcFontSetDestroy(fonts);
  }
  FcPatternDestroy(pattern);
  lastName = faceName;
  lastFound = found;
  return found;
}

namespace {

struct Vec2 {
  double x, y;
};
Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
Vec2 operator*(double s, Vec2 a) { return {s * a.x, s * a.y}; }
double Length(Vec2 a) { return std::hypot(a.x, a.y); }
// Unit vector along a, or fallback when a has no direction.
Vec2 Direction(Vec2 a, Vec2 fallback) {
  const double len = Length(a);
  return len > 1e-12 ? (1.0 / len) * a : fallback;
}

// One vertex of a flattened contour, in font units, with the true outline's unit tangents
// arriving at it and leaving it (they differ only at corners).
struct OutlinePoint {
  Vec2 p;
  Vec2 tangentIn;
  Vec2 tangentOut;
};

// The flattened contours of one glyph: all points in one array, contour c running from
// starts[c] to starts[c + 1] (exclusive), closed implicitly.
struct FlatOutline {
  std::vector<OutlinePoint> points;
  std::vector<size_t> starts;

  void Clear() {
    points.clear();
    starts.clear();
  }
  size_t ContourCount() const { return starts.size(); }
  size_t Begin(size_t c) const { return starts[c]; }
  size_t End(size_t c) const { return c + 1 < starts.size() ? starts[c + 1] : points.size(); }
};

// Flattens an outline so that every chord stays within `tolerance` (font units) of its curve
// piece. For a quadratic piece over a parameter step h the chord strays at most |B''|·h²/8,
// and |B''| is 2|P0 − 2P1 + P2|; for a cubic |B''| ≤ 6·max(|P0 − 2P1 + P2|, |P1 − 2P2 + P3|).
class Flattener {
 public:
  static constexpr int kMaxSteps = 256;

  Flattener(double tolerance, FlatOutline& out) : tolerance_(tolerance), out_(out) {}

  // Returns false when FreeType rejects the outline.
  bool Run(FT_Outline& outline) {
    out_.Clear();
    FT_Outline_Funcs funcs{};
    funcs.move_to = &MoveTo;
    funcs.line_to = &LineTo;
    funcs.conic_to = &ConicTo;
    funcs.cubic_to = &CubicTo;
    const bool ok = FT_Outline_Decompose(&outline, &funcs, this) == 0;
    CloseContour();
    return ok;
  }

 private:
  static Vec2 V(const FT_Vector* v) { return {static_cast<double>(v->x), static_cast<double>(v->y)}; }
  static Flattener& Self(void* user) { return *static_cast<Flattener*>(user); }

  static int MoveTo(const FT_Vector* to, void* user) {
    Flattener& f = Self(user);
    f.CloseContour();
    f.out_.starts.push_back(f.out_.points.size());
    f.out_.points.push_back({V(to), {0, 0}, {0, 0}});
    f.current_ = V(to);
    f.open_ = true;
    return 0;
  }

  static int LineTo(const FT_Vector* to, void* user) {
    Flattener& f = Self(user);
    const Vec2 end = V(to);
    const Vec2 t = Direction(end - f.current_, {0, 0});
    if (t.x == 0 && t.y == 0) return 0;  // zero-length edge
    f.LeaveWith(t);
    f.Append(end, t, t);
    return 0;
  }

  static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    Flattener& f = Self(user);
    const Vec2 p0 = f.current_, p1 = V(control), p2 = V(to);
    const double bend = Length(p0 - 2.0 * p1 + p2);
    const int steps = f.Steps(bend / 4.0);
    const Vec2 chord = Direction(p2 - p0, {1, 0});
    auto tangent = [&](double t) {
      return Direction((1 - t) * (p1 - p0) + t * (p2 - p1), chord);
    };
    auto point = [&](double t) {
      const double u = 1 - t;
      return (u * u) * p0 + (2 * u * t) * p1 + (t * t) * p2;
    };
    f.Curve(steps, tangent, point, p2);
    return 0;
  }

  static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    Flattener& f = Self(user);
    const Vec2 p0 = f.current_, p1 = V(c1), p2 = V(c2), p3 = V(to);
    const double bend = std::max(Length(p0 - 2.0 * p1 + p2), Length(p1 - 2.0 * p2 + p3));
    const int steps = f.Steps(0.75 * bend);
    const Vec2 chord = Direction(p3 - p0, {1, 0});
    auto tangent = [&](double t) {
      const double u = 1 - t;
      return Direction((u * u) * (p1 - p0) + (2 * u * t) * (p2 - p1) + (t * t) * (p3 - p2), chord);
    };
    auto point = [&](double t) {
      const double u = 1 - t;
      return (u * u * u) * p0 + (3 * u * u * t) * p1 + (3 * u * t * t) * p2 + (t * t * t) * p3;
    };
    f.Curve(steps, tangent, point, p3);
    return 0;
  }

  // Steps so that errorScale·h² ≤ tolerance with h = 1/steps.
  int Steps(double errorScale) const {
    const double n = std::ceil(std::sqrt(errorScale / tolerance_));
    return n >= 1 ? static_cast<int>(std::min<double>(n, kMaxSteps)) : 1;
  }

  template <typename Tangent, typename Point>
  void Curve(int steps, Tangent tangent, Point point, Vec2 end) {
    if (Length(end - current_) == 0 && steps == 1) return;
    LeaveWith(tangent(0.0));
    for (int i = 1; i < steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      const Vec2 tt = tangent(t);
      Append(point(t), tt, tt);
    }
    const Vec2 te = tangent(1.0);
    Append(end, te, te);
  }

  void LeaveWith(Vec2 t) { out_.points.back().tangentOut = t; }

  void Append(Vec2 p, Vec2 tin, Vec2 tout) {
    current_ = p;
    OutlinePoint& last = out_.points.back();
    if (last.p.x == p.x && last.p.y == p.y) {
      last.tangentIn = Length(last.tangentIn) > 0 ? last.tangentIn : tin;
      return;
    }
    out_.points.push_back({p, tin, tout});
  }

  // Joins the last point onto the first (FreeType repeats the start point at the end) and
  // drops contours too small to enclose anything.
  void CloseContour() {
    if (!open_) return;
    open_ = false;
    const size_t begin = out_.starts.back();
    OutlinePoint& first = out_.points[begin];
    if (out_.points.size() - begin >= 2) {
      const OutlinePoint& last = out_.points.back();
      if (last.p.x == first.p.x && last.p.y == first.p.y) {
        first.tangentIn = last.tangentIn;
        out_.points.pop_back();
      } else {
        const Vec2 t = Direction(first.p - last.p, {1, 0});
        out_.points.back().tangentOut = t;
        first.tangentIn = t;
      }
    }
    DropStraightPoints(begin);
    if (out_.points.size() - begin < 3) {
      out_.points.resize(begin);
      out_.starts.pop_back();
    }
  }

  // Removes the points of the contour from `begin` on that lie on the straight line through
  // their neighbours (faces keep such points for hinting); the tessellator would make
  // zero-area triangles of them.
  void DropStraightPoints(size_t begin) {
    std::vector<OutlinePoint>& pts = out_.points;
    size_t count = pts.size() - begin;
    auto straight = [&](const OutlinePoint& a, const OutlinePoint& b, const OutlinePoint& c) {
      const Vec2 u = b.p - a.p, v = c.p - b.p;
      const double cross = u.x * v.y - u.y * v.x, dot = u.x * v.x + u.y * v.y;
      return dot > 0 && std::abs(cross) <= 1e-9 * Length(u) * Length(v);
    };
    bool dropped = true;
    while (dropped && count >= 3) {
      dropped = false;
      size_t kept = begin;
      for (size_t i = 0; i < count; ++i) {
        const OutlinePoint& prev = kept > begin ? pts[kept - 1] : pts[begin + count - 1];
        const OutlinePoint& next = pts[begin + (i + 1) % count];
        if (count - (i - (kept - begin)) > 3 && straight(prev, pts[begin + i], next)) {
          dropped = true;
          continue;
        }
        pts[kept++] = pts[begin + i];
      }
      count = kept - begin;
      pts.resize(kept);
    }
  }

  double tolerance_;
  FlatOutline& out_;
  Vec2 current_{0, 0};
  bool open_ = false;
};

// The front cap as the tessellator hands it out: triangle fans, strips and lone triangles,
// counter-clockwise seen from +z, x and y in em.
struct Cap {
  struct Primitive {
    GLenum type;     // GL_TRIANGLE_FAN, GL_TRIANGLE_STRIP or GL_TRIANGLES
    unsigned count;  // vertices
  };
  std::vector<float> vertices;  // x, y per vertex, the primitives one after the other
  std::vector<Primitive> primitives;

  void Clear() {
    vertices.clear();
    primitives.clear();
  }
};

// Fills flattened contours through the GLU tessellator with the given fill rule.
class CapTessellator {
 public:
  CapTessellator() : tess_(gluNewTess()) {
    if (tess_ == nullptr) return;
    gluTessCallback(tess_, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&OnBegin));
    gluTessCallback(tess_, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&OnVertex));
    gluTessCallback(tess_, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&OnCombine));
    gluTessCallback(tess_, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(&OnError));
    gluTessNormal(tess_, 0, 0, 1);
  }
  ~CapTessellator() {
    if (tess_ != nullptr) gluDeleteTess(tess_);
  }
  CapTessellator(const CapTessellator&) = delete;
  CapTessellator& operator=(const CapTessellator&) = delete;

  bool Ready() const { return tess_ != nullptr; }

  // Fills `cap`. Returns 0 on success, else the first GLU error the tessellator reported
  // (the cap is then empty).
  GLenum Fill(const FlatOutline& outline, double emPerUnit, bool evenOdd, Cap& cap) {
    cap_ = &cap;
    cap.Clear();
    error_ = 0;
    extra_.clear();
    vertices_.resize(outline.points.size());
    for (size_t i = 0; i < outline.points.size(); ++i) {
      vertices_[i] = {outline.points[i].p.x * emPerUnit, outline.points[i].p.y * emPerUnit, 0.0};
    }
    gluTessProperty(tess_, GLU_TESS_WINDING_RULE, evenOdd ? GLU_TESS_WINDING_ODD : GLU_TESS_WINDING_NONZERO);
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
    self.cap_->primitives.push_back({type, 0});
  }
  static void OnVertex(void* vertex, void* data) {
    const GLdouble* v = static_cast<const GLdouble*>(vertex);
    Cap& cap = *Self(data).cap_;
    cap.vertices.push_back(static_cast<float>(v[0]));
    cap.vertices.push_back(static_cast<float>(v[1]));
    ++cap.primitives.back().count;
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
  Cap* cap_ = nullptr;  // not owned: the cap of the running Fill
  GLenum error_ = 0;
};

// The walls of one glyph as strips along the contours: each strip point is x, y, nx, ny (em
// and unit normal) and stands for a vertical pair of vertices; a strip of k points makes
// k − 1 quads. Every quad is wound so that its front faces outwards: pairs are (back, front)
// for outlines filled on their right-hand side and (front, back) for those filled on their left.
struct Walls {
  std::vector<float> vertices;       // x, y, nx, ny per strip point
  std::vector<unsigned> stripSizes;  // points per strip

  void Clear() {
    vertices.clear();
    stripSizes.clear();
  }
};

constexpr double kCreaseCosine = 0.93;  // tangents turning by more than about 21.5° make a corner

// The walls of every contour, with normals pointing away from the fill: flat, one quad per
// edge with the edge's normal; smooth, strips from corner to corner whose vertices take the
// normal of the true outline there.
void BuildWalls(const FlatOutline& outline, double emPerUnit, bool filledOnRight, WallNormals mode, Walls& walls) {
  walls.Clear();
  // Outward normal of a tangent: the side away from the fill.
  auto outward = [filledOnRight](Vec2 t) { return filledOnRight ? Vec2{-t.y, t.x} : Vec2{t.y, -t.x}; };
  auto put = [&](Vec2 p, Vec2 n) {
    walls.vertices.push_back(static_cast<float>(p.x * emPerUnit));
    walls.vertices.push_back(static_cast<float>(p.y * emPerUnit));
    walls.vertices.push_back(static_cast<float>(n.x));
    walls.vertices.push_back(static_cast<float>(n.y));
  };
  for (size_t c = 0; c < outline.ContourCount(); ++c) {
    const size_t begin = outline.Begin(c), count = outline.End(c) - begin;
    auto at = [&](size_t i) -> const OutlinePoint& { return outline.points[begin + i % count]; };
    if (mode == WallNormals::flat) {
      for (size_t i = 0; i < count; ++i) {
        const Vec2 n = outward(Direction(at(i + 1).p - at(i).p, {1, 0}));
        put(at(i).p, n);
        put(at(i + 1).p, n);
        walls.stripSizes.push_back(2);
      }
      continue;
    }
    auto isCorner = [&](size_t i) {
      const OutlinePoint& p = at(i);
      return p.tangentIn.x * p.tangentOut.x + p.tangentIn.y * p.tangentOut.y < kCreaseCosine;
    };
    size_t first = 0;
    while (first < count && !isCorner(first)) ++first;
    if (first == count) {  // a smooth loop: one strip all round
      for (size_t i = 0; i <= count; ++i) {
        const OutlinePoint& p = at(i);
        put(p.p, outward(Direction(p.tangentIn + p.tangentOut, p.tangentOut)));
      }
      walls.stripSizes.push_back(static_cast<unsigned>(count + 1));
      continue;
    }
    // Strips from corner to corner; a corner ends one strip with its incoming normal and
    // starts the next with its outgoing one.
    size_t stripStart = walls.vertices.size();
    put(at(first).p, outward(at(first).tangentOut));
    for (size_t k = 1; k <= count; ++k) {
      const size_t i = first + k;
      const OutlinePoint& p = at(i);
      if (k == count || isCorner(i)) {
        put(p.p, outward(p.tangentIn));
        walls.stripSizes.push_back(static_cast<unsigned>((walls.vertices.size() - stripStart) / 4));
        if (k == count) break;
        stripStart = walls.vertices.size();
        put(p.p, outward(p.tangentOut));
      } else {
        put(p.p, outward(Direction(p.tangentIn + p.tangentOut, p.tangentOut)));
      }
    }
  }
}

// Everything one glyph list draws.
struct GlyphGeometry {
  Cap cap;
  Walls walls;
  bool filledOnRight = true;
  float advance = 0;  // em
};

// Gathers a glyph's pieces into one triangle strip, the cheapest form for the GL to compile:
// each piece is a strip of its own, joined to the one before by repeated vertices (triangles
// with repeated corners, which cover nothing). A piece starting at an odd place in the strip
// turns the other way, which is how a piece is turned over.
class GlyphStrip {
 public:
  struct Vertex {
    float x, y, z, nx, ny, nz;
  };

  void Clear() {
    vertices_.clear();
    pieceStart_ = false;
  }
  // The next Add starts a new piece, wound as given (turned) or the other way (!turned).
  void StartPiece(bool turned) {
    pieceStart_ = true;
    turned_ = turned;
  }
  void Add(const Vertex& v) {
    if (pieceStart_) {
      pieceStart_ = false;
      if (!vertices_.empty()) {
        vertices_.push_back(vertices_.back());
        vertices_.push_back(v);
      }
      if (vertices_.size() % 2 != (turned_ ? 1u : 0u)) vertices_.push_back(v);
    }
    vertices_.push_back(v);
  }
  // Compiles the strip into the open display list.
  void Emit() const {
    if (vertices_.empty()) return;
    glBegin(GL_TRIANGLE_STRIP);
    const Vertex* last = nullptr;
    for (const Vertex& v : vertices_) {
      if (last == nullptr || v.nx != last->nx || v.ny != last->ny || v.nz != last->nz) glNormal3f(v.nx, v.ny, v.nz);
      glVertex3f(v.x, v.y, v.z);
      last = &v;
    }
    glEnd();
  }

 private:
  std::vector<Vertex> vertices_;
  bool pieceStart_ = false;
  bool turned_ = false;
};

// Adds the cap twice: at z = 0 facing +z, and turned over at z = -depth facing -z. A fan
// (hub c, rim v1 … vn) becomes the strip v1 v2 c v3 c v4 … c vn, lone triangles become
// pieces of their own.
void AddCaps(const Cap& cap, float depth, GlyphStrip& strip) {
  for (const bool back : {false, true}) {
    const float z = back ? -depth : 0, nz = back ? -1.0f : 1.0f;
    const float* v = cap.vertices.data();
    auto put = [&](unsigned i) { strip.Add({v[2 * i], v[2 * i + 1], z, 0, 0, nz}); };
    for (const Cap::Primitive& p : cap.primitives) {
      if (p.type == GL_TRIANGLE_STRIP) {
        strip.StartPiece(back);
        for (unsigned i = 0; i < p.count; ++i) put(i);
      } else if (p.type == GL_TRIANGLE_FAN && p.count >= 3) {
        strip.StartPiece(back);
        put(1);
        put(2);
        for (unsigned i = 3; i < p.count; ++i) {
          put(0);
          put(i);
        }
        if (p.count == 3) put(0);
      } else if (p.type == GL_TRIANGLES) {
        for (unsigned i = 0; i + 2 < p.count; i += 3) {
          strip.StartPiece(back);
          put(i);
          put(i + 1);
          put(i + 2);
        }
      }
      v += 2 * p.count;
    }
  }
}

// Adds each wall strip as a piece of vertical vertex pairs, so each of its quads
// a(i) b(i) b(i+1) a(i+1) keeps the quad's turn.
void AddWalls(const GlyphGeometry& g, float depth, GlyphStrip& strip) {
  const float* v = g.walls.vertices.data();
  const float za = g.filledOnRight ? -depth : 0, zb = g.filledOnRight ? 0 : -depth;
  for (unsigned size : g.walls.stripSizes) {
    strip.StartPiece(false);
    for (unsigned i = 0; i < size; ++i, v += 4) {
      strip.Add({v[0], v[1], za, v[2], v[3], 0});
      strip.Add({v[0], v[1], zb, v[2], v[3], 0});
    }
  }
}

// One triangle strip, then the advance. (One primitive kind per list also keeps Mesa's
// feedback mode, the GL's own read-back of geometry, right: it mixes up lists of several.)
void CompileGlyphList(GLuint list, const GlyphGeometry& g, float depth, GlyphStrip& strip) {
  strip.Clear();
  AddCaps(g.cap, depth, strip);
  AddWalls(g, depth, strip);
  glNewList(list, GL_COMPILE);
  strip.Emit();
  glTranslatef(g.advance, 0, 0);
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

void Fail(std::string* error, const std::string& why) {
  if (error != nullptr) *error = why;
}

}  // namespace

// Everything an open face needs to extrude its glyphs: FreeType's library and face, the
// flattener, the tessellator and the buffers they reuse from glyph to glyph.
struct GlyphExtruder::Parts {
  explicit Parts(const OutlineStyle& style, double unitsPerEm)
      : style(style),
        emPerUnit(1.0 / unitsPerEm),
        flattener((std::isfinite(style.deviation) ? std::max(style.deviation, 1e-4f) : 1e-4) * unitsPerEm,
                  outline) {}
  OutlineStyle style;
  double emPerUnit;
  FlatOutline outline;
  Flattener flattener;
  CapTessellator tessellator;
  GlyphGeometry geometry;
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
  Parts& p = *parts_;
  auto glyphError = [&](const std::string& what) {
    Fail(error, "glyph " + std::to_string(glyph) + " of \"" + path_ + "\": " + what);
  };
  if (const FT_Error e = FT_Load_Glyph(face_, glyph, FT_LOAD_NO_SCALE); e != 0) {
    glyphError("cannot be loaded (FreeType error " + std::to_string(e) + ")");
    return false;
  }
  const FT_GlyphSlot slot = face_->glyph;
  GlyphGeometry& geometry = p.geometry;
  geometry.advance = static_cast<float>(slot->metrics.horiAdvance * p.emPerUnit);
  geometry.cap.Clear();
  geometry.walls.Clear();
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_contours > 0) {
    FT_Outline& ftOutline = slot->outline;
    if (!p.flattener.Run(ftOutline)) {
      glyphError("has a damaged outline");
      return false;
    }
    const FT_Orientation orientation = FT_Outline_Get_Orientation(&ftOutline);
    geometry.filledOnRight = orientation == FT_ORIENTATION_NONE
                                 ? (ftOutline.flags & FT_OUTLINE_REVERSE_FILL) == 0
                                 : orientation == FT_ORIENTATION_TRUETYPE;
    const bool evenOdd = (ftOutline.flags & FT_OUTLINE_EVEN_ODD_FILL) != 0;
    if (const GLenum e = p.tessellator.Fill(p.outline, p.emPerUnit, evenOdd, geometry.cap); e != 0) {
      glyphError(std::string("cannot be filled: GLU tessellator error ") + std::to_string(e) + " (" +
                 reinterpret_cast<const char*>(gluErrorString(e)) + ")");
      return false;
    }
    BuildWalls(p.outline, p.emPerUnit, geometry.filledOnRight, p.style.walls, geometry.walls);
  }
  CompileGlyphList(list, geometry, p.style.extrusion, p.strip);
  return true;
}

bool CompileOutlineLists(const std::string& faceName, GLuint listBase, const OutlineStyle& style,
                         std::string* error) {
  if (listBase == 0) {
    Fail(error, "no display lists to compile into (list base 0)");
    return false;
  }
  const FaceFile file = ResolveFace(faceName);
  if (file.path.empty()) {
    Fail(error, "no scalable face is installed to stand for \"" + faceName + "\"");
    return false;
  }
  GlyphExtruder extruder(file, style);
  if (!extruder.Ready()) {
    Fail(error, extruder.Error());
    return false;
  }
  // Codes sharing a glyph (every code without one shares the missing-glyph shape) share its
  // list: the later ones call the first one's list, which draws and advances.
  std::map<unsigned, GLuint> listOfGlyph;
  for (int code = 0; code < 256; ++code) {
    const unsigned index = extruder.GlyphOfCode(static_cast<std::uint8_t>(code));
    if (const auto made = listOfGlyph.find(index); made != listOfGlyph.end()) {
      glNewList(listBase + code, GL_COMPILE);
      glCallList(made->second);
      glEndList();
      continue;
    }
    listOfGlyph.emplace(index, listBase + code);
    std::string why;
    if (!extruder.Compile(index, listBase + code, &why)) {
      Fail(error, "code " + std::to_string(code) + ": " + why);
      return false;
    }
  }
  return true;
}

}  // namespace glintara
