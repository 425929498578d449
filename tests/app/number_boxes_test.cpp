// The number boxes start with their defaults in the user's number format, so that each reads
// back as its number in a comma-decimal locale too, and the picture they make is the same; and
// their numbers read as they are, the decimal point apart from the digits beside it.
#include "frame_fixture.h"
#include "support/user_locale.h"

#include <wx/dcmemory.h>
#include <wx/spinctrl.h>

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

// The runs of columns with ink of `text` drawn in `font`, black on white: each separate mark
// (a digit, the point) is a run of its own, unless two marks touch or overlap.
int InkRuns(const wxFont& font, const wxString& text) {
  wxBitmap bitmap(200, 60, 24);
  wxMemoryDC dc(bitmap);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  dc.SetFont(font);
  dc.SetTextForeground(*wxBLACK);
  dc.DrawText(text, 10, 10);
  dc.SelectObject(wxNullBitmap);
  const wxImage image = bitmap.ConvertToImage();
  int runs = 0;
  bool inInk = false;
  for (int x = 0; x < image.GetWidth(); ++x) {
    bool ink = false;
    for (int y = 0; y < image.GetHeight() && !ink; ++y) ink = image.GetRed(x, y) < 160;
    if (ink && !inInk) ++runs;
    inInk = ink;
  }
  return runs;
}

// Every number box of the side panel draws "1.50", "21.5" and "1.25" with the point standing
// apart: one mark more than the same digits without it. (In the text's own face at the panel's
// size, the foot of a "1" covered the point: "1.50" read "150".)
TEST_F(FormTest, TheNumberBoxesShowTheDecimalPointApartFromItsDigits) {
  const struct {
    const char* name;
    wxWindow* box;
  } boxes[] = {{"Edit2", form->Edit2}, {"Edit3", form->Edit3}, {"Edit4", form->Edit4}, {"Edit5", form->Edit5},
               {"SpinEdit1", form->SpinEdit1}, {"SpinEdit2", form->SpinEdit2}, {"SpinEdit3", form->SpinEdit3},
               {"SpinEdit4", form->SpinEdit4}};
  for (const auto& b : boxes) {
    for (const char* number : {"1.50", "21.5", "1.25", "11.1"}) {
      wxString digits(number);
      digits.Replace(".", "");
      EXPECT_EQ(InkRuns(b.box->GetFont(), digits) + 1, InkRuns(b.box->GetFont(), number))
          << b.name << " in " << b.box->GetFont().GetFaceName() << " shows \"" << number << "\" as it shows \""
          << digits << "\"";
    }
  }
}

}  // namespace
}  // namespace glintara::test
