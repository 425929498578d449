// The stroke-font compiler: turns an editable glyph source (see data/electro.vfs for the
// format) into a vector font file. Usage: vfontc <source> <output.fnt>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "vfont_writer.h"

namespace {

using glintara::tools::Point;
using glintara::tools::StrokeFont;

// Parses the source line by line and fills a font that main then writes out. The first word
// selects a setting or opens a glyph; any other line is a stroke added to the glyph opened last.
// Settings affect just the lines after them, so grid and pen-scale belong before the glyphs they
// scale. The first error ends the process with its line number, before any output is written.
struct Compiler {
  std::string path;
  int line = 0;
  float grid = 1;
  float penScale = 1;
  int code = -1;  // the glyph being filled, -1 before the first
  StrokeFont font;

  [[noreturn]] void Fail(const std::string& message) const {
    std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), line, message.c_str());
    std::exit(1);
  }

  float Number(const std::string& text) const {
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // strtof stops at the first character it cannot use, so "12x" is caught by what remains at
    // end.
    if (text.empty() || *end != '\0') Fail("not a number: '" + text + "'");
    return value;
  }

  // A character is written as itself, or as "space", or as a decimal code of 2 or 3 digits.
  int Code(const std::string& text) const {
    // Tested before the decimal form, so "5" is the digit character, code 53, not code 5. The cast
    // keeps bytes above 127 from becoming negative indices.
    if (text.size() == 1) return static_cast<unsigned char>(text[0]);
    if (text == "space") return ' ';
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || value < 0 || value > 255) Fail("not a character or code: '" + text + "'");
    return static_cast<int>(value);
  }

  void Glyph(std::istringstream& words) {
    std::string name, advance, rest;
    if (!(words >> name >> advance) || (words >> rest)) Fail("expected: glyph <char> <advance>");
    code = Code(name);
    if (font[code].defined) Fail("glyph " + name + " defined twice");
    font[code].defined = true;
    // Strokes are divided by grid alone, advances by the pen scale too: 30 with grid 20 and
    // pen-scale 1.5 gives 1.
    font[code].advance = Number(advance) / grid / penScale;
  }

  void Stroke(std::istringstream& words) {
    if (code < 0) Fail("stroke before the first glyph line");
    std::vector<Point> stroke;
    std::string pair;
    while (words >> pair) {
      const auto comma = pair.find(',');
      if (comma == std::string::npos) Fail("expected x,y: '" + pair + "'");
      // With grid 20, "10,-5" becomes (0.5, -0.25).
      stroke.push_back({Number(pair.substr(0, comma)) / grid, Number(pair.substr(comma + 1)) / grid});
    }
    if (stroke.size() < 2) Fail("a stroke needs at least two points");
    font[code].strokes.push_back(std::move(stroke));
  }

  void Run() {
    std::ifstream in(path);
    if (!in) {
      std::perror(path.c_str());
      std::exit(1);
    }
    std::string text;
    while (std::getline(in, text)) {
      // Counted before blank lines and comments are skipped, so messages match the source's
      // numbering.
      ++line;
      std::istringstream words(text);
      std::string first;
      if (!(words >> first) || first[0] == '#') continue;
      if (first == "grid") {
        std::string value;
        if (!(words >> value)) Fail("expected: grid <source units per font unit>");
        grid = Number(value);
        // Written as a negation so that "nan", which strtof accepts, is rejected as well.
        if (!(grid > 0)) Fail("grid must be positive");
      } else if (first == "pen-scale") {
        std::string value;
        if (!(words >> value)) Fail("expected: pen-scale <letter scale the advances are set for>");
        penScale = Number(value);
        if (!(penScale > 0)) Fail("pen-scale must be positive");
      } else if (first == "glyph") {
        Glyph(words);
      } else {
        // The first word is already taken from words and is itself the first point, so the line is
        // read afresh.
        std::istringstream all(text);
        Stroke(all);
      }
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <source.vfs> <output.fnt>\n", argv[0]);
    return 2;
  }
  Compiler compiler;
  compiler.path = argv[1];
  compiler.Run();
  return glintara::tools::WriteFont(compiler.font, argv[2]) ? 0 : 1;
}
