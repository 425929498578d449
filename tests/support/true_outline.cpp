// The true outline of one glyph straight from FreeType, densely sampled, and the two-way
// distance between it and a set of edges.
#include "support/true_outline.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace glintara::test {
namespace {

// Measures a glyph in two independent ways and compares edges with it. LoadTrueGlyph reads the
// outline unscaled and has FreeType walk it through the four callbacks, which append points in em
// to the glyph's contours through a shared Sampler. Area and length come from those polylines,
// while the holes come from a second load of the same glyph, rendered to a bitmap and
// flood-filled. LargestDistance then works on the stored contours alone, without FreeType.
constexpr int kSamplesPerCurve = 48;
// At 400 pixels per em one pixel covers 1/160000 em², the smallest hole that can be counted.
constexpr int kCounterPixelsPerEm = 400;

// State carried from one outline callback to the next. FreeType passes a curve's control and end
// points but not its start, so current keeps the last point added.
struct Sampler {
  double scale;
  std::vector<std::vector<Point2>>* contours;  // not owned: the glyph being sampled
  Point2 current{};

  Point2 P(const FT_Vector* v) const { return {v->x * scale, v->y * scale}; }
  void Add(Point2 p) {
    contours->back().push_back(p);
    current = p;
  }
};

Sampler& S(void* user) { return *static_cast<Sampler*>(user); }

// Opens a new contour, which has to happen before any Add because Add appends to the last one.
// Returning 0 tells FreeType to go on; any other value would stop the walk.
int MoveTo(const FT_Vector* to, void* user) {
  S(user).contours->emplace_back();
  S(user).Add(S(user).P(to));
  return 0;
}
int LineTo(const FT_Vector* to, void* user) {
  S(user).Add(S(user).P(to));
  return 0;
}
// Samples the quadratic curve at t = 1/48, 2/48, …, 1. It skips t = 0 because the start point is
// already in the contour, and ends exactly on p2 because u is then 0. The start is copied first,
// since Add overwrites current.
int ConicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
  Sampler& s = S(user);
  const Point2 p0 = s.current, p1 = s.P(c), p2 = s.P(to);
  for (int i = 1; i <= kSamplesPerCurve; ++i) {
    const double t = double(i) / kSamplesPerCurve, u = 1 - t;
    s.Add({u * u * p0[0] + 2 * u * t * p1[0] + t * t * p2[0], u * u * p0[1] + 2 * u * t * p1[1] + t * t * p2[1]});
  }
  return 0;
}
// Same scheme as ConicTo with the cubic weights; at i = 24 they are 0.125, 0.375, 0.375 and 0.125.
int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  Sampler& s = S(user);
  const Point2 p0 = s.current, p1 = s.P(c1), p2 = s.P(c2), p3 = s.P(to);
  for (int i = 1; i <= kSamplesPerCurve; ++i) {
    const double t = double(i) / kSamplesPerCurve, u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    s.Add({a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0], a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1]});
  }
  return 0;
}

// Projects p onto the line through a and b and clamps to the segment. For a = (0,0), b = (2,0), p
// = (5,4), t is 2.5, clamped to 1, and the distance is hypot(3, 4) = 5. A segment of zero length
// gives the distance to a.
double PointSegmentDistance(Point2 p, Point2 a, Point2 b) {
  const double dx = b[0] - a[0], dy = b[1] - a[1];
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy);
}

// Areas (em²) of the enclosed background of FreeType's own one-bit rendering of the glyph at
// kCounterPixelsPerEm: regions of unset pixels (joined along sides) that do not reach the edge.
std::vector<double> CounterAreas(FT_Face face, unsigned glyphIndex) {
  // Loading again replaces the glyph in the face's slot, so the caller must have finished with the
  // unscaled outline. A glyph that is not an outline yields no areas.
  if (FT_Set_Pixel_Sizes(face, 0, kCounterPixelsPerEm) != 0 ||
      FT_Load_Glyph(face, glyphIndex, FT_LOAD_NO_HINTING | FT_LOAD_TARGET_MONO) != 0 ||
      face->glyph->format != FT_GLYPH_FORMAT_OUTLINE || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) {
    return {};
  }
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  // One extra pixel on each side lets the outside fill run around ink that touches the bitmap's
  // border.
  const int w = static_cast<int>(bitmap.width) + 2, h = static_cast<int>(bitmap.rows) + 2;
  std::vector<char> state(static_cast<size_t>(w) * h, 0);  // 0 background, 1 ink, 2 reached
  for (int y = 0; y + 2 < h; ++y) {
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    // Pixels are packed with the leftmost in the highest bit: x = 10 is bit 5 of byte 1.
    for (int x = 0; x + 2 < w; ++x) state[(y + 1) * w + x + 1] = (row[x >> 3] >> (7 - (x & 7))) & 1;
  }
  std::vector<int> stack;
  auto flood = [&](int start) {
    int pixels = 0;
    stack.assign(1, start);
    state[start] = 2;
    while (!stack.empty()) {
      const int at = stack.back();
      stack.pop_back();
      ++pixels;
      const int x = at % w, y = at / w;
      for (const int next : {x > 0 ? at - 1 : -1, x + 1 < w ? at + 1 : -1, y > 0 ? at - w : -1, y + 1 < h ? at + w : -1}) {
        if (next >= 0 && state[next] == 0) {
          // Marked when pushed, not when popped, so a pixel reached from two neighbours is still
          // counted once.
          state[next] = 2;
          stack.push_back(next);
        }
      }
    }
    return pixels;
  };
  flood(0);  // the outside, through the frame of background around the bitmap
  std::vector<double> areas;
  const double pixelArea = 1.0 / (double(kCounterPixelsPerEm) * kCounterPixelsPerEm);
  for (int i = 0; i < w * h; ++i) {
    // After the outside fill, a pixel still 0 lies in a hole. The fill marks the whole hole, so it
    // gives one entry; 1600 pixels make 0.01 em².
    if (state[i] == 0) areas.push_back(flood(i) * pixelArea);
  }
  return areas;
}

}  // namespace

TrueGlyph LoadTrueGlyph(const std::string& fontPath, int faceIndex, char32_t codePoint) {
  TrueGlyph glyph;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return glyph;
  FT_Face face = nullptr;
  if (FT_New_Face(library, fontPath.c_str(), faceIndex, &face) == 0) {
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    glyph.glyphIndex = FT_Get_Char_Index(face, codePoint);
    if (FT_Load_Glyph(face, glyph.glyphIndex, FT_LOAD_NO_SCALE) == 0) {
      // FT_LOAD_NO_SCALE leaves coordinates in font units: with 2048 units per em, 1024 becomes
      // 0.5.
      const double scale = 1.0 / face->units_per_EM;
      glyph.advance = face->glyph->metrics.horiAdvance * scale;
      Sampler sampler{scale, &glyph.contours};
      FT_Outline_Funcs funcs{};
      funcs.move_to = &MoveTo;
      funcs.line_to = &LineTo;
      funcs.conic_to = &ConicTo;
      funcs.cubic_to = &CubicTo;
      // A glyph that is not an outline counts as loaded, with no contours.
      glyph.loaded = face->glyph->format != FT_GLYPH_FORMAT_OUTLINE ||
                     FT_Outline_Decompose(&face->glyph->outline, &funcs, &sampler) == 0;
      for (auto& contour : glyph.contours) {
        // The loops below join the last point to the first themselves, so a repeated start point
        // would add an edge of zero length.
        if (contour.size() > 1 && contour.front() == contour.back()) contour.pop_back();
      }
      // Contours of one or two points (some faces keep such marks) enclose nothing.
      std::erase_if(glyph.contours, [](const std::vector<Point2>& c) { return c.size() < 3; });
      // Sums twice the signed area over the contours, so a hole wound the other way subtracts. A
      // unit square with a 0.5 square hole gives 2 − 0.5 = 1.5, halved to 0.75. Taking the
      // absolute value last makes the font's winding direction irrelevant.
      double signedArea = 0;
      for (auto& contour : glyph.contours) {
        for (size_t i = 0; i < contour.size(); ++i) {
          const Point2 a = contour[i], b = contour[(i + 1) % contour.size()];
          signedArea += a[0] * b[1] - b[0] * a[1];
          glyph.length += std::hypot(b[0] - a[0], b[1] - a[1]);
        }
      }
      glyph.area = std::abs(signedArea) / 2;
      glyph.counterAreas = CounterAreas(face, glyph.glyphIndex);
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return glyph;
}

// Returns infinity when just one of the two sides is empty, and 0 when both are.
double LargestDistance(const std::vector<Segment2>& edges, const TrueGlyph& glyph) {
  double largest = 0;
  // Edge points to the outline.
  for (const Segment2& e : edges) {
    // Tests nine points per edge, both ends included.
    constexpr int kSteps = 8;
    for (int k = 0; k <= kSteps; ++k) {
      const double t = double(k) / kSteps;
      const Point2 p{e.a[0] + t * (e.b[0] - e.a[0]), e.a[1] + t * (e.b[1] - e.a[1])};
      double nearest = std::numeric_limits<double>::infinity();
      for (const auto& contour : glyph.contours) {
        for (size_t i = 0; i < contour.size(); ++i) {
          nearest = std::min(nearest, PointSegmentDistance(p, contour[i], contour[(i + 1) % contour.size()]));
        }
      }
      largest = std::max(largest, nearest);
    }
  }
  // Outline points to the edges.
  for (const auto& contour : glyph.contours) {
    // This direction finds parts of the outline that no edge comes near, which the first pass
    // cannot notice.
    for (const Point2& p : contour) {
      double nearest = std::numeric_limits<double>::infinity();
      for (const Segment2& e : edges) nearest = std::min(nearest, PointSegmentDistance(p, e.a, e.b));
      largest = std::max(largest, nearest);
    }
  }
  return largest;
}

}  // namespace glintara::test
