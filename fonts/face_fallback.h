// Font fallback: the installed face fontconfig names for a character the chosen face lacks,
// as every text editor finds one.
#pragma once

#include "fonts/face_lookup.h"

#include <string>

namespace glintara {

// The first scalable outline face, in fontconfig's order of preference for `faceName`, that
// has a glyph for `c`. The path is empty when no installed face has one. Answers are kept for
// the life of the program (fontconfig sees fonts installed later only after a restart).
FaceFile FallbackFace(const std::string& faceName, char32_t c);

}  // namespace glintara
