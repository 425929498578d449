// The text as font codes: Windows-1252 for the outline font, Latin-1 for the vector font, one
// "?" for each character (or stray byte) the code page lacks.
#include "render/text_codes.h"

#include <gtest/gtest.h>

namespace glintara {
namespace {

TEST(TextCodesTest, EachCharacterBecomesItsCodeOrAQuestionMark) {
  const struct {
    const char* windows;
    const char* latin1;
    const char* utf8;
  } rows[] = {
      {"Glintara", "Glintara", "Glintara"},
      {"\xE9t\xE9", "\xE9t\xE9", "été"},
      {"\x80 5", "? 5", "€ 5"},                  // the euro sign is in Windows-1252 only
      {"\x84\x93", "??", "„“"},
      {"?a", "?a", "Āa"},                         // in neither
      {"?\xE4", "?\xE4", "日ä"},
      {"a?b", "a?b", "a\xFF" "b"},                // not UTF-8
      {"", "", ""},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(row.windows, WindowsCodes(row.utf8)) << row.utf8;
    EXPECT_EQ(row.latin1, Latin1Codes(row.utf8)) << row.utf8;
  }
}

}  // namespace
}  // namespace glintara
