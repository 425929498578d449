// What a person sees in a picture, as numbers: where the drawn pixels (those that stand out
// from the background) lie, how many there are, their mean colour, how flat their shading is.
#pragma once

#include "image/image_file.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <set>

namespace glintara::test {

using RGB8 = std::array<int, 3>;

// A pixel is drawn when one of its channels differs from the background's by more than this.
constexpr int kDrawnThreshold = 24;

inline bool Drawn(const RGBImage& image, int x, int y, const RGB8& background) {
  const std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
  for (int c = 0; c < 3; ++c)
    if (std::abs(p[c] - background[c]) > kDrawnThreshold) return true;
  return false;
}

struct PictureMeasures {
  long drawn = 0;                     // pixels
  int x0 = -1, y0 = -1, x1 = -1, y1 = -1;  // their box, top row 0
  double cx = 0, cy = 0;              // their centroid, pixels
  double r = 0, g = 0, b = 0;         // their mean colour, 0 … 255
  double flat = 0;                    // share of them whose right neighbour is drawn in the very same colour
  std::size_t colours = 0;            // distinct colours among them

  int Width() const { return drawn == 0 ? 0 : x1 - x0 + 1; }
  int Height() const { return drawn == 0 ? 0 : y1 - y0 + 1; }
};

inline PictureMeasures Measure(const RGBImage& image, const RGB8& background = {0, 0, 0}) {
  PictureMeasures m;
  long flatPairs = 0;
  std::set<std::uint32_t> colours;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (!Drawn(image, x, y, background)) continue;
      const std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
      if (m.drawn++ == 0) m.x0 = m.x1 = x, m.y0 = m.y1 = y;
      m.x0 = std::min(m.x0, x), m.x1 = std::max(m.x1, x), m.y0 = std::min(m.y0, y), m.y1 = std::max(m.y1, y);
      m.cx += x, m.cy += y, m.r += p[0], m.g += p[1], m.b += p[2];
      colours.insert(static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]));
      if (x + 1 < image.width && Drawn(image, x + 1, y, background) && p[0] == p[3] && p[1] == p[4] && p[2] == p[5])
        ++flatPairs;
    }
  }
  if (m.drawn > 0) {
    const double n = static_cast<double>(m.drawn);
    m.cx /= n, m.cy /= n, m.r /= n, m.g /= n, m.b /= n;
    m.flat = flatPairs / n;
  }
  m.colours = colours.size();
  return m;
}

// How much the drawn pixels of two pictures of one size coincide: shared / either, 1 when
// both draw exactly the same pixels, 0 when they share none.
inline double Overlap(const RGBImage& a, const RGBImage& b, const RGB8& background = {0, 0, 0}) {
  long both = 0, either = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const bool inA = Drawn(a, x, y, background), inB = Drawn(b, x, y, background);
      both += inA && inB;
      either += inA || inB;
    }
  }
  return either == 0 ? 1.0 : static_cast<double>(both) / either;
}

}  // namespace glintara::test
