// Converts a Hershey font in the James Hurt text format (.jhf) into a vector font file: the
// glyphs in file order become codes 32, 33, …, 126, one font unit = the 21-unit cap height.
// Usage: hershey2vf <font.jhf> <output.fnt>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "vfont_writer.h"

namespace {

using glintara::tools::Point;
using glintara::tools::StrokeFont;

constexpr float kUnitsPerFontUnit = 21;  // cap line at −12, baseline at 9, y pointing down
constexpr int kBaseline = 9;
// The foam font moves the pen by advance × scale.x and then scales the points by scale.x
// again; the advances are set so that at the foam mode's default letter scale 1.5 the
// letters stand as far apart as designed, plus room for the balls of neighbouring strokes.
constexpr float kPenScale = 1.5f;
constexpr float kBallRoom = 0.15f;  // font units added to every advance

// The format's characters with line breaks removed: a glyph may be wrapped over lines.
std::string ReadJoined(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::perror(path.c_str());
    std::exit(1);
  }
  std::string joined;
  for (char c : std::string(std::istreambuf_iterator<char>(in), {}))
    if (c != '\n' && c != '\r') joined.push_back(c);
  return joined;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <font.jhf> <output.fnt>\n", argv[0]);
    return 2;
  }
  const std::string path = argv[1];
  const std::string text = ReadJoined(path);
  const auto fail = [&](const std::string& what, int glyph) {
    std::fprintf(stderr, "%s: glyph %d: %s\n", path.c_str(), glyph, what.c_str());
    std::exit(1);
  };
  StrokeFont font;
  std::size_t at = 0;
  for (int code = 32; code <= 126 && at < text.size(); ++code) {
    // Five characters of glyph number, three of pair count (the bounds pair included).
    if (at + 8 > text.size()) fail("truncated header", code - 32);
    const std::string count = text.substr(at + 5, 3);
    const int pairs = std::atoi(count.c_str());
    at += 8;
    if (pairs < 1 || at + 2 * std::size_t(pairs) > text.size())
      fail("bad pair count '" + count + "' (1 or more, within the file)", code - 32);
    const int left = text[at] - 'R';
    const int right = text[at + 1] - 'R';
    auto& glyph = font[code];
    glyph.defined = true;
    glyph.advance = ((right - left) / kUnitsPerFontUnit + kBallRoom) / kPenScale;
    std::vector<Point> stroke;
    const auto flush = [&] {
      if (stroke.size() >= 2) glyph.strokes.push_back(stroke);
      stroke.clear();
    };
    for (int i = 1; i < pairs; ++i) {
      const char cx = text[at + 2 * i], cy = text[at + 2 * i + 1];
      if (cx == ' ' && cy == 'R') {
        flush();
        continue;
      }
      stroke.push_back({(cx - 'R' - left) / kUnitsPerFontUnit,
                        (kBaseline - (cy - 'R')) / kUnitsPerFontUnit});
    }
    flush();
    at += 2 * std::size_t(pairs);
  }
  return glintara::tools::WriteFont(font, argv[2]) ? 0 : 1;
}
