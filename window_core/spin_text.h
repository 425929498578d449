// Reading a spin box from its text, which holds whatever the user typed until the box loses
// the focus and brings its value back into range.
#pragma once

#include <string_view>

namespace glintara {

// The box's value from its text: the text as a decimal integer (surrounding blanks and a sign
// allowed), limited to minimum … maximum; the minimum when the text is not an integer
// (empty, letters, a fraction, an exponent, or beyond the 32-bit range). The limit keeps a
// value typed but not yet confirmed from building a scene the box would never accept.
int SpinBoxValue(std::string_view text, int minimum, int maximum);

}  // namespace glintara
