// Option numbers in the C locale, with std::from_chars (which no locale affects): whole-text
// matches only, so "1,2" is not a triple and "0x10" not a size.
#include "render/number_options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace glintara {
namespace {

// Reads one side of a size. A minus sign parses, so "-5" gets as far as the range check and is
// refused there; a number too big for int already fails with an error.
std::optional<int> ParseSide(std::string_view text, int largest) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  if (value < 1 || value > largest) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> ParseDouble(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);  // from_chars takes no '+'
  if (text.empty() || text.front() == '+' || text.front() == ' ') return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // On a range error from_chars still returns the end of the number, so "1e999x" is refused here,
  // before the range is looked at.
  if (end != text.data() + text.size()) return std::nullopt;
  if (error == std::errc::result_out_of_range) {
    // Too small or too large: strtod in the C locale tells the two apart (0 or ±HUGE_VAL).
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    // The view need not end in a null character, which strtod_l relies on, hence the string copy.
    value = strtod_l(std::string(text).c_str(), nullptr, cLocale);
  } else if (error != std::errc()) {
    return std::nullopt;
  }
  // Refuses the ±HUGE_VAL of a number too large, and also "inf" and "nan", which from_chars
  // accepts.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<float> ParseNumber(std::string_view text) {
  const std::optional<double> value = ParseDouble(text);
  // 1e39 is a finite double but infinite as a float, so the narrowed value is tested too.
  if (!value || !std::isfinite(static_cast<float>(*value))) return std::nullopt;
  return static_cast<float>(*value);
}

std::optional<long long> ParseWhole(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<TVec3> ParseTriple(std::string_view text) {
  float parts[3];
  for (int i = 0; i < 3; ++i) {
    // The third part takes all that is left, so "1,2,3,4" hands "3,4" to ParseNumber, which
    // refuses it.
    const std::size_t comma = i < 2 ? text.find(',') : text.size();
    if (comma == std::string_view::npos) return std::nullopt;
    const std::optional<float> part = ParseNumber(text.substr(0, comma));
    if (!part) return std::nullopt;
    parts[i] = *part;
    text.remove_prefix(i < 2 ? comma + 1 : comma);
  }
  return TVec3{parts[0], parts[1], parts[2]};
}

std::optional<TPixelSize> ParseSize(std::string_view text, int largest) {
  std::size_t cross = text.find('x');
  std::size_t crossLength = 1;
  if (cross == std::string_view::npos) {
    cross = text.find("×");
    // Measured, since "×" may take more than one byte.
    crossLength = std::string_view("×").size();
  }
  if (cross == std::string_view::npos) return std::nullopt;
  // Only the first cross splits: "10x20x30" leaves "20x30" as the height, which ParseSide refuses.
  const std::optional<int> width = ParseSide(text.substr(0, cross), largest);
  const std::optional<int> height = ParseSide(text.substr(cross + crossLength), largest);
  if (!width || !height) return std::nullopt;
  return TPixelSize{*width, *height};
}

}  // namespace glintara
