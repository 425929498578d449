// The text of a picture (UTF-8) as the 8-bit character codes the vector font has glyphs for
// (Latin-1). The outline font takes the text itself and shapes it.
#pragma once

#include <string>

namespace glintara {

// Latin-1 codes of the text composed to NFC ("e" + U+0301 is "é"); a character beyond U+00FF
// (or a byte that is not UTF-8) is "?".
std::string Latin1Codes(const std::string& utf8);

}  // namespace glintara
