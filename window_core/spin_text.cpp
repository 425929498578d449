// Spin-box texts to values: decimal integers only (anything else is the box's minimum),
// limited to the box's range.
#include "window_core/spin_text.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstdint>

namespace glintara {
namespace {

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

int SpinBoxValue(std::string_view text, int minimum, int maximum) {
  assert(minimum <= maximum);
  text = Trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return minimum;
  return std::clamp<int>(value, minimum, maximum);
}

}  // namespace glintara
