// Font fallback: the installed face fontconfig names for a character the chosen face lacks,
// as every text editor finds one.
#pragma once

#include "fonts/face_lookup.h"

#include <string>

namespace glintara {

// The first scalable outline face, in fontconfig's order of preference for `faceName` and the
// fontconfig language `lang` (none when empty), that has a glyph for `c`. The path is empty
// when no installed face has one. Answers are kept for the life of the program (fontconfig
// sees fonts installed later only after a restart).
FaceFile FallbackFace(const std::string& faceName, char32_t c, const std::string& lang = {});

// The fontconfig language a fallback for `c` should support: the language most written in
// c's script ("hi" for Devanagari, "ar" for Arabic); for Han, `hanLanguage` when given, else
// the user's locale when it is Chinese, Japanese or Korean, else "zh-cn". Empty for Latin and
// for characters of no one script, whose fallback asks for no language.
std::string FallbackLanguage(char32_t c, const std::string& hanLanguage);

}  // namespace glintara
