// Numbers in the edit boxes, in the user's number format: read leniently (0 for what is not
// a number) and written with two decimals.
#include "window_core/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <langinfo.h>
#include <locale.h>

namespace glintara {

std::string UserDecimalSeparator() {
  locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (user == static_cast<locale_t>(nullptr)) return ".";
  std::string separator = nl_langinfo_l(RADIXCHAR, user);
  freelocale(user);
  return separator.empty() ? "." : separator;
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text in C notation ("." separator, no blanks, no "+"), or "" when it is not a number.
std::string CNotation(const std::string& text, const std::string& separator) {
  std::size_t i = 0, n = text.size();
  while (i < n && IsBlank(text[i])) ++i;
  while (n > i && IsBlank(text[n - 1])) --n;
  std::string out;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') out += '-';
    ++i;
  }
  int mantissaDigits = 0;
  bool separatorSeen = false;
  while (i < n) {
    if (IsDigit(text[i])) {
      out += text[i++];
      ++mantissaDigits;
    } else if (!separatorSeen && text.compare(i, separator.size(), separator) == 0) {
      out += '.';
      i += separator.size();
      separatorSeen = true;
    } else {
      break;
    }
  }
  if (mantissaDigits == 0) return "";
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    out += 'e';
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) out += text[i++];
    int exponentDigits = 0;
    while (i < n && IsDigit(text[i])) {
      out += text[i++];
      ++exponentDigits;
    }
    if (exponentDigits == 0) return "";
  }
  return i == n ? out : "";
}

}  // namespace

double SafeStrToFloat(const std::string& text) {
  const std::string c = CNotation(text, UserDecimalSeparator());
  if (c.empty()) return 0;
  double value = 0;
  const auto [end, error] = std::from_chars(c.data(), c.data() + c.size(), value);
  if (error != std::errc() || end != c.data() + c.size()) return 0;
  return value;
}

std::string FloatToFixedText(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  // The decimal digits of |value|: 0.d1d2…d18 × 10^(exponent + 1).
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17e", std::fabs(value));
  std::string digits;
  for (const char* p = buffer; *p != 'e'; ++p)
    if (IsDigit(*p)) digits += *p;
  const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
  // Keep four significant digits, and none below the second decimal.
  const int keep = std::min(4, exponent + 1 + 2);
  std::string kept;  // digits of the rounded magnitude, scaled by 10^2
  int scale = exponent + 1 + 2;  // how many digits of `digits` lie at or above 10^-2
  if (keep > 0) {
    kept = digits.substr(0, static_cast<std::size_t>(keep));
    if (digits[static_cast<std::size_t>(keep)] >= '5') {
      int k = keep - 1;
      while (k >= 0 && kept[static_cast<std::size_t>(k)] == '9') kept[static_cast<std::size_t>(k--)] = '0';
      if (k >= 0) {
        ++kept[static_cast<std::size_t>(k)];
      } else {
        kept.insert(kept.begin(), '1');
        ++scale;
      }
    }
  } else if (keep == 0 && digits[0] >= '5') {
    kept = "1";  // rounds up to 0.01
    scale = 1;
  }
  // Pad the kept digits down to the 10^-2 place.
  while (static_cast<int>(kept.size()) < scale) kept += '0';
  if (kept.find_first_not_of('0') == std::string::npos) kept.clear();
  const bool negative = value < 0 && !kept.empty();
  while (kept.size() < 3) kept.insert(kept.begin(), '0');
  const std::string whole = kept.substr(0, kept.size() - 2);
  const std::string fraction = kept.substr(kept.size() - 2);
  return (negative ? "-" : "") + whole + UserDecimalSeparator() + fraction;
}

}  // namespace glintara
