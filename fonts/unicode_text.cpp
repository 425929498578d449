// UTF-8 to composed UTF-16 and back through ICU's normaliser, and the Windows-1252 encoder
// that inverts the code lists' own code table.
#include "fonts/unicode_text.h"

#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>

namespace glintara {
namespace {

std::u16string Utf16Of(const std::string& utf8) {
  std::u16string out(utf8.size(), u'\0');  // UTF-16 never needs more units than UTF-8 bytes
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, utf8.data(),
                       static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
  out.resize(U_SUCCESS(status) ? length : 0);
  return out;
}

}  // namespace

char32_t Windows1252ToUnicode(std::uint8_t code) {
  // 0x80 … 0x9F; 0 marks the codes the page leaves undefined.
  static constexpr char32_t kHighControls[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  if (code >= 0x80 && code <= 0x9F) return kHighControls[code - 0x80];
  return code;
}

std::optional<std::size_t> FirstInvalidUtf8(const std::string& bytes) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const auto length = static_cast<int32_t>(bytes.size());
  for (int32_t i = 0; i < length;) {
    const int32_t at = i;
    UChar32 c = 0;
    U8_NEXT(data, i, length, c);
    if (c < 0) return static_cast<std::size_t>(at);
  }
  return std::nullopt;
}

std::u16string ComposedUtf16(const std::string& utf8) {
  const std::u16string text = Utf16Of(utf8);
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
  if (U_FAILURE(status) || text.empty()) return text;
  if (unorm2_isNormalized(nfc, text.data(), static_cast<int32_t>(text.size()), &status) && U_SUCCESS(status)) {
    return text;
  }
  status = U_ZERO_ERROR;
  // Composition never lengthens a text by more than a factor of 3 (the normaliser's own bound).
  std::u16string out(text.size() * 3, u'\0');
  const int32_t length = unorm2_normalize(nfc, text.data(), static_cast<int32_t>(text.size()), out.data(),
                                          static_cast<int32_t>(out.size()), &status);
  if (U_FAILURE(status)) return text;
  out.resize(length);
  return out;
}

std::string ComposedUtf8(const std::string& utf8) {
  const std::u16string text = ComposedUtf16(utf8);
  std::string out(text.size() * 3, '\0');  // at most three bytes per UTF-16 unit
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
              static_cast<int32_t>(text.size()), &status);
  out.resize(U_SUCCESS(status) ? length : 0);
  return out;
}

std::optional<std::string> Windows1252Codes(const std::u16string& text) {
  // The page's own characters at 0x80 … 0x9F, the rest of 0x00 … 0xFF being Latin-1.
  static const std::array<char32_t, 32> high = [] {
    std::array<char32_t, 32> h{};
    for (int code = 0x80; code <= 0x9F; ++code) h[code - 0x80] = Windows1252ToUnicode(code);
    return h;
  }();
  std::string codes;
  codes.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t c = 0;
    U16_NEXT(text.data(), i, text.size(), c);
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      codes += static_cast<char>(c);
      continue;
    }
    const auto at = std::find(high.begin(), high.end(), c);
    if (at == high.end()) return std::nullopt;
    codes += static_cast<char>(0x80 + (at - high.begin()));
  }
  return codes;
}

}  // namespace glintara
