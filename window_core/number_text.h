// Numbers in the edit boxes, in the user's number format (the decimal separator of the
// locale the environment selects: LC_ALL, LC_NUMERIC, LANG).
#pragma once

#include <string>

namespace glintara {

// The user's decimal separator, "." when the environment names no usable locale.
std::string UserDecimalSeparator();

// The text read as a decimal number with the user's separator: optional blanks, sign,
// digits with at most one separator, optional exponent (e or E), blanks. 0 for anything
// else, the empty text included; never fails.
double SafeStrToFloat(const std::string& text);

// The value rounded to four significant digits, written with exactly two decimals and the
// user's separator: 0.9 → "0.90", 0.25 → "0.25", 12.345 → "12.35", 123.456 → "123.50".
// Halves round away from zero; a value that rounds to zero is "0.00"; NAN, INF, -INF for
// values that are not finite.
std::string FloatToFixedText(double value);

}  // namespace glintara
