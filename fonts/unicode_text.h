// Unicode text for the outline fonts: UTF-8 composed to NFC, as UTF-16 for bidi and shaping,
// and as the 8-bit codes of Windows-1252 that the 256 code lists draw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace glintara {

// The byte offset of the first byte that does not begin a well-formed UTF-8 character (an
// overlong form, a surrogate or a cut sequence); nothing when the whole text is UTF-8.
std::optional<std::size_t> FirstInvalidUtf8(const std::string& bytes);

// The text in UTF-16, composed (NFC: "e" + U+0301 becomes "é"). Bytes that are no UTF-8 become
// U+FFFD each.
std::u16string ComposedUtf16(const std::string& utf8);

// The text in UTF-8, composed as ComposedUtf16 composes it.
std::string ComposedUtf8(const std::string& utf8);

// Unicode code point of a Windows-1252 code: 0x80-0x9F are the page's own (0x80 is U+20AC),
// every other code is Latin-1. The five codes the page leaves undefined give 0.
char32_t Windows1252ToUnicode(std::uint8_t code);

// The Windows-1252 codes of a composed text, or nothing when one of its characters is not in
// that code page.
std::optional<std::string> Windows1252Codes(const std::u16string& text);

}  // namespace glintara
