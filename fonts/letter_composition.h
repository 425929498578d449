// Latin-1 letters a vector font has no glyph for, drawn from glyphs it has (the base letter with
// its accent over it, or the base letter alone), and the characters of a text it cannot draw.
#pragma once

#include "fonts/vectorfont.h"

#include <string>

namespace glintara {

// Fills font.composed for every code 0xC0 … 0xFF the font draws nothing for whose canonical
// decomposition is a base letter the font draws and one accent: the base with the accent's
// spacing glyph over it (` ´ ^ ~ ¨ ° ¸ ¯, or ' " , for the acute, diaeresis and cedilla where
// the font lacks those) when the font draws one, else the base letter alone.
void ComposeMissingLetters(tglFont& font);

// The characters of the UTF-8 text (composed to NFC) the font draws neither as a glyph of its
// own nor with its accent, each once, in the order they first come: those beyond Latin-1 and
// those drawn as their base letter alone. Spaces and control characters count as drawn.
// Empty when the font draws the whole text.
std::string CharactersNotDrawn(const tglFont& font, const std::string& utf8);

}  // namespace glintara
