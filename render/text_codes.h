// The text of a picture (UTF-8) as the 8-bit character codes its font has glyphs for: the
// outline font's Windows-1252, the vector font's Latin-1.
#pragma once

#include <string>

namespace glintara {

// Windows-1252 codes; a character the code page lacks (or a byte that is not UTF-8) is "?".
std::string WindowsCodes(const std::string& utf8);
// Latin-1 codes; a character beyond U+00FF (or a byte that is not UTF-8) is "?".
std::string Latin1Codes(const std::string& utf8);

}  // namespace glintara
