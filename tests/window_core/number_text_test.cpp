// Number texts of the edit boxes, read and written in the user's locale: the C locale and a
// comma-decimal one.
#include "window_core/number_text.h"

#include "support/user_locale.h"

#include <gtest/gtest.h>

#include <cmath>

#include <cstdlib>
#include <string>

namespace glintara {
namespace {

using test::kCommaLocale;
using test::UserLocale;

// Pins down how edit-box numbers are parsed and formatted, mostly through tables whose rows name
// the locale to use. A UserLocale is set up before each conversion, because the code under test
// looks up the separator from the environment on every call. This first test checks the comma
// locale by itself: an unusable locale falls back to ".", which would make the comma rows fail for
// a reason unrelated to parsing.
TEST(NumberText, TheCommaLocaleIsInstalled) {
  UserLocale german(kCommaLocale);
  ASSERT_EQ(",", UserDecimalSeparator()) << "scripts/deps.sh generates " << kCommaLocale;
}

TEST(SafeStrToFloat, ReadsTheLocalesNumbersAndZeroForAnythingElse) {
  struct Case {
    double expected;
    const char* locale;
    const char* text;
  };
  // A text counts only if it is consumed to its end. "1.000,5" gives 0 because the "." stops the
  // digits after "1"; grouping is not supported. "inf" and "nan" have no digits, so they are
  // rejected before std::from_chars, which would accept them.
  const Case cases[] = {
      {0.5, "C", "0.5"},           {0.5, kCommaLocale, "0,5"},
      {0, kCommaLocale, "0.5"},    {0, "C", "0,5"},  // the other separator is no number
      {-12.25, "C", " -12.25 "},   {-12.25, kCommaLocale, "-12,25"},
      {1500, "C", "1.5e3"},        {1500, kCommaLocale, "1,5E+3"},
      {3, "C", "+3"},              {0.5, "C", ".5"},
      {5, kCommaLocale, "5,"},     {0, "C", ""},
      {0, "C", "abc"},             {0, kCommaLocale, "Glintara"},
      {0, "C", "12abc"},           {0, "C", "1.2.3"},
      {0, "C", "1e"},              {0, "C", "-"},
      {0, "C", "inf"},             {0, "C", "nan"},
      {0, "C", "0x10"},            {0, kCommaLocale, "1.000,5"},
  };
  for (const Case& c : cases) {
    UserLocale locale(c.locale);
    EXPECT_EQ(c.expected, SafeStrToFloat(c.text)) << '"' << c.text << "\" in " << c.locale;
  }
}

TEST(FloatToFixedText, FourSignificantDigitsWithTwoDecimals) {
  struct Case {
    const char* expected;
    const char* locale;
    double value;
  };
  // 12345.6 keeps the digits 1234, the following 5 rounds them to 1235, and zeros pad that to
  // 12350.00. In 9.9999 the carry runs through 999 and adds a digit, giving 10.00.
  const Case cases[] = {
      {"0.90", "C", 0.9},          {"0,90", kCommaLocale, 0.9},
      {"0.25", "C", 0.25},         {"0,25", kCommaLocale, 0.25},
      {"0.00", "C", 0},            {"0,00", kCommaLocale, 0},
      {"-50.00", "C", -50},        {"12.35", "C", 12.345},
      {"123.50", "C", 123.456},    {"12350.00", "C", 12345.6},
      {"10.00", "C", 9.9999},      {"0.01", "C", 0.005},
      {"0.00", "C", 0.004},        {"0.00", "C", -0.001},
      {"0.13", "C", 0.125},        {"-0.02", "C", -0.0196},
      {"0.18", "C", 0.18},         {"0.98", "C", 0.98},
      {"NAN", "C", std::nan("")},  {"-INF", "C", -HUGE_VAL},
  };
  for (const Case& c : cases) {
    UserLocale locale(c.locale);
    EXPECT_EQ(c.expected, FloatToFixedText(c.value)) << c.value << " in " << c.locale;
  }
}

TEST(NumberText, WrittenTextsReadBackInTheSameLocale) {
  for (const char* name : {"C", kCommaLocale}) {
    UserLocale locale(name);
    // Exact comparison works because these values need no more than two decimals and four
    // significant digits, so writing them loses nothing.
    for (double v : {0.0, 0.25, -3.5, 50.0, 12.5, 0.02})
      EXPECT_EQ(v, SafeStrToFloat(FloatToFixedText(v))) << v << " in " << name;
  }
}

}  // namespace
}  // namespace glintara
