// Fuzz target: arbitrary bytes as the picture's text, through the UTF-8 check, decoding and NFC
// composition the outline fonts take and the 8-bit codes the code lists and the vector fonts
// draw, each checked against what its declaration promises.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "fonts/unicode_text.h"
#include "render/text_codes.h"

#include <unicode/unorm2.h>
#include <unicode/utf16.h>
#include <unicode/ustring.h>

namespace {

[[noreturn]] void Fail(const char* why) {
  std::fprintf(stderr, "unicode fuzz: %s\n", why);
  __builtin_trap();
}

// True when the UTF-16 text has no lone surrogate.
bool IsWellFormed(const std::u16string& text) {
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = 0;
    U16_NEXT(text.data(), i, text.size(), c);
    if (U_IS_SURROGATE(c)) return false;
  }
  return true;
}

// True when the text is composed (NFC) as ICU's normaliser reads it.
bool IsComposed(const std::u16string& text) {
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
  if (U_FAILURE(status)) Fail("no NFC normaliser");
  const bool composed = unorm2_isNormalized(nfc, text.data(), static_cast<std::int32_t>(text.size()), &status);
  return U_SUCCESS(status) && composed;
}

// True when ICU converts the bytes from UTF-8 without finding an ill-formed sequence.
bool ConvertsStrictly(const std::string& text) {
  std::u16string out(text.size() + 1, u'\0');
  std::int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8(out.data(), static_cast<std::int32_t>(out.size()), &length, text.data(),
                static_cast<std::int32_t>(text.size()), &status);
  return U_SUCCESS(status);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  const std::u16string composed = glintara::ComposedUtf16(bytes);
  if (!IsWellFormed(composed)) Fail("the composed text has a lone surrogate");
  if (!bytes.empty() && composed.empty()) Fail("a text of bytes composed to nothing");
  if (!IsComposed(composed)) Fail("the composed text is not in NFC");
  // Composing is done once: the composed text composes to itself.
  const std::string composedUtf8 = glintara::ComposedUtf8(bytes);
  // The first bad byte: none exactly when ICU converts the bytes strictly, and none before it.
  const std::optional<std::size_t> bad = glintara::FirstInvalidUtf8(bytes);
  if (bad.has_value() == ConvertsStrictly(bytes)) Fail("FirstInvalidUtf8 disagrees with ICU's strict conversion");
  if (bad && (*bad >= bytes.size() || !ConvertsStrictly(bytes.substr(0, *bad))))
    Fail("FirstInvalidUtf8 names a byte after a bad one, or none of the text's");
  if (glintara::FirstInvalidUtf8(composedUtf8)) Fail("the composed UTF-8 is no UTF-8");
  if (glintara::ComposedUtf16(composedUtf8) != composed) Fail("composing twice differs from composing once");
  if (glintara::ComposedUtf8(composedUtf8) != composedUtf8) Fail("the composed UTF-8 composes to another text");
  // A text that is UTF-8 already keeps its characters' count within the normaliser's bound.
  if (composed.size() > 3 * bytes.size()) Fail("the composed text is longer than three units a byte");

  // The Windows-1252 codes stand for the text's characters one by one.
  if (const std::optional<std::string> codes = glintara::Windows1252Codes(composed)) {
    std::u16string back;
    for (const char code : *codes) {
      const char32_t c = glintara::Windows1252ToUnicode(static_cast<std::uint8_t>(code));
      if (c == 0 && code != 0) Fail("a Windows-1252 code the page leaves undefined");
      back += static_cast<char16_t>(c);  // every character of the page is in the BMP
    }
    if (back != composed) Fail("the Windows-1252 codes stand for another text");
  }

  // Latin-1 codes: one code per character of the composed text, '?' beyond U+00FF.
  const std::string latin1 = glintara::Latin1Codes(bytes);
  std::size_t characters = 0;
  for (std::size_t i = 0; i < composed.size(); ++characters) {
    char32_t c = 0;
    U16_NEXT(composed.data(), i, composed.size(), c);
    if (characters >= latin1.size()) Fail("fewer Latin-1 codes than characters");
    const auto code = static_cast<std::uint8_t>(latin1[characters]);
    if (c <= 0xFF ? code != c : code != '?') Fail("a Latin-1 code that is not its character");
  }
  if (characters != latin1.size()) Fail("more Latin-1 codes than characters");
  return 0;
}
