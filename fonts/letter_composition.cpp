// Accented Latin-1 letters a vector font lacks, made from its base letters and spacing accents
// by ICU's canonical decomposition, and the characters of a text that stay undrawn.
#include "fonts/letter_composition.h"

#include "fonts/unicode_text.h"

#include <unicode/normalizer2.h>
#include <unicode/utf16.h>


namespace glintara {
namespace {

// The codes of the spacing glyphs that stand for a combining accent, best first; "" for
// another mark.
const char* SpacingAccents(char32_t mark) {
  switch (mark) {
    case 0x0300: return "\x60";      // grave
    case 0x0301: return "\xB4\x27";  // acute, else the apostrophe
    case 0x0302: return "\x5E";      // circumflex
    case 0x0303: return "\x7E";      // tilde
    case 0x0304: return "\xAF";      // macron
    case 0x0308: return "\xA8\x22";  // diaeresis, else the quotation mark
    case 0x030A: return "\xB0";      // ring, as the degree sign
    case 0x0327: return "\xB8\x2C";  // cedilla, else the comma
    default: return "";
  }
}

// The base letter and the one accent of a Latin-1 letter's canonical decomposition; false for
// a character that is not one base letter with one accent.
bool Decompose(char32_t c, char32_t& base, char32_t& mark) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  if (U_FAILURE(status)) return false;
  icu::UnicodeString parts;
  if (!nfd->getDecomposition(static_cast<UChar32>(c), parts) || parts.countChar32() != 2) return false;
  base = static_cast<char32_t>(parts.char32At(0));
  mark = static_cast<char32_t>(parts.char32At(parts.moveIndex32(0, 1)));
  return base < 0x80;
}

}  // namespace

void ComposeMissingLetters(tglFont& font) {
  for (int code = 0xC0; code <= 0xFF; ++code) {
    char32_t base = 0, mark = 0;
    if (font.Draws(static_cast<unsigned char>(code)) || !Decompose(static_cast<char32_t>(code), base, mark) ||
        !font.Draws(static_cast<unsigned char>(base))) {
      continue;
    }
    tglFont::Composed& made = font.composed[code];
    made.base = static_cast<unsigned char>(base);
    for (const char* accent = SpacingAccents(mark); *accent != 0; ++accent) {
      if (font.Draws(static_cast<unsigned char>(*accent))) {
        made.accent = static_cast<unsigned char>(*accent);
        break;
      }
    }
  }
}

std::string CharactersNotDrawn(const tglFont& font, const std::string& utf8) {
  const std::u16string text = ComposedUtf16(utf8);
  std::u16string missing;
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    char32_t c = 0;
    U16_NEXT(text.data(), i, text.size(), c);
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    const bool space = c == 0x20 || c == 0xA0;
    bool drawn = control || space;
    if (!drawn && c <= 0xFF) {
      const auto code = static_cast<unsigned char>(c);
      drawn = font.Draws(code) || (font.composed[code].base != 0 && font.composed[code].accent != 0);
    }
    const std::u16string character = text.substr(start, i - start);
    if (!drawn && missing.find(character) == std::u16string::npos) missing += character;
  }
  std::string out;
  icu::UnicodeString(missing.data(), static_cast<int32_t>(missing.size())).toUTF8String(out);
  return out;
}

}  // namespace glintara
