// The text as the vector font's codes: Latin-1 of the composed text, one "?" for each
// character (or stray byte) the code page lacks.
#include "render/text_codes.h"

#include <gtest/gtest.h>

namespace glintara {
namespace {

TEST(TextCodesTest, EachCharacterBecomesItsCodeOrAQuestionMark) {
  const struct {
    const char* latin1;
    const char* utf8;
  } rows[] = {
      {"Glintara", "Glintara"},
      {"\xE9t\xE9", "été"},
      {"\xE9t\xE9", "e\u0301te\u0301"},  // decomposed accents
      {"? 5", "€ 5"},
      {"??", "„“"},
      {"?a", "Āa"},
      {"?\xE4", "日ä"},
      {"a?b", "a\xFF" "b"},  // not UTF-8
      {"", ""},
  };
  for (const auto& row : rows) EXPECT_EQ(row.latin1, Latin1Codes(row.utf8)) << row.utf8;
}

}  // namespace
}  // namespace glintara
