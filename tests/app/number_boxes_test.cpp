// The number boxes start with their defaults in the user's number format, so that each reads
// back as its number in a comma-decimal locale too, and the picture they make is the same.
#include "frame_fixture.h"
#include "support/user_locale.h"

namespace glintara::test {
namespace {

// The window made while the user's locale writes numbers with a decimal comma.
class CommaLocaleTest : public FrameDrawingTest {
 protected:
  UserLocale german{kCommaLocale};  // made before the window, which SetUp makes
};

TEST_F(CommaLocaleTest, EveryNumberBoxStartsWithItsDefaultInTheUsersFormat) {
  const struct {
    const char* expected;
    double value;
    const char* box;
    wxTextCtrl* control;
  } rows[] = {
      {"0,00", 0, "Edit2", form->Edit2},
      {"0,00", 0, "Edit3", form->Edit3},
      {"0,00", 0, "Edit4", form->Edit4},
      {"0,25", 0.25, "Edit5 (first weight)", form->Edit5},
  };
  for (const auto& row : rows) {
    const std::string text = row.control->GetValue().ToStdString();
    EXPECT_EQ(row.expected, text) << row.box;
    EXPECT_EQ(row.value, SafeStrToFloat(text)) << row.box;
  }
}

// "Exponent" with the first weight the box starts with blurs the letters instead of weighing
// every sample 0 (a black picture).
TEST_F(CommaLocaleTest, ExponentWithTheDefaultFirstWeightDrawsTheLetters) {
  ClickHide();
  const int sharp = CountDiffering(Shown(), 0, 0, 0);
  ASSERT_GT(sharp, 0);
  SetBlur(true, 3, form->Edit5->GetValue().ToStdString());
  form->GLPanel1->Redraw();
  PumpEvents();
  EXPECT_GT(CountDiffering(Shown(), 0, 0, 0), sharp / 2);
}

}  // namespace
}  // namespace glintara::test
