// The true outline of one glyph straight from FreeType, densely sampled in em: the yardstick
// that flattened glyph lists are measured against.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace glintara::test {

using Point2 = std::array<double, 2>;

struct TrueGlyph {
  bool loaded = false;                      // false: the face file or glyph could not be read
  unsigned glyphIndex = 0;                  // 0 is the face's missing-glyph shape
  std::vector<std::vector<Point2>> contours;  // closed polylines in em, within 2e-4 em of the curves;
                                            // contours that enclose nothing are left out
  double area = 0;                          // enclosed area, em² (contours assumed not to overlap)
  double length = 0;                        // total outline length, em
  double advance = 0;                       // advance width, em
  std::vector<double> counterAreas;         // em², of the enclosed holes of FreeType's one-bit
                                            // rendering at 400 pixels per em
};

// Loads the glyph the face maps `codePoint` to (the missing-glyph shape when it has none).
TrueGlyph LoadTrueGlyph(const std::string& fontPath, int faceIndex, char32_t codePoint);

struct Segment2 {
  Point2 a, b;
};

// Largest distance, both ways, between a set of edges and the true outline: from any point
// of an edge to the outline, and from any point of the outline to the nearest edge.
double LargestDistance(const std::vector<Segment2>& edges, const TrueGlyph& glyph);

}  // namespace glintara::test
