// UTF-8 text as 8-bit font codes: composed, then read character by character with the C
// library's iconv, so one character the target lacks becomes "?" and the rest survive.
#include "render/text_codes.h"

#include "fonts/unicode_text.h"

#include <iconv.h>

#include <cassert>
#include <cstdint>
#include <vector>

namespace glintara {
namespace {

// The text's characters as code points; an ill-formed sequence gives one U+FFFD (which no
// 8-bit target holds) and the conversion goes on after it.
std::vector<char32_t> CodePoints(const std::string& utf8) {
  iconv_t toUtf32 = iconv_open("UTF-32LE", "UTF-8");
  assert(toUtf32 != reinterpret_cast<iconv_t>(-1));
  std::vector<char32_t> points;
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  while (inLeft > 0) {
    std::uint8_t out[4];
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t outLeft = sizeof out;
    const std::size_t done = iconv(toUtf32, &in, &inLeft, &outPtr, &outLeft);
    if (outLeft == 0) {
      points.push_back(out[0] | out[1] << 8 | out[2] << 16 | static_cast<char32_t>(out[3]) << 24);
    } else if (done == static_cast<std::size_t>(-1)) {  // not UTF-8: skip one byte
      points.push_back(0xFFFD);
      ++in;
      --inLeft;
    }
  }
  iconv_close(toUtf32);
  return points;
}

}  // namespace

std::string Latin1Codes(const std::string& utf8) {
  std::string codes;
  for (const char32_t point : CodePoints(ComposedUtf8(utf8))) codes.push_back(point < 256 ? static_cast<char>(point) : '?');
  return codes;
}

}  // namespace glintara
