// Every settings row of every page, applied through the "&Apply" button (and "&RENDER" where
// the row is read only when the scene is built), changes the picture the way the row says.
#include "frame_fixture.h"
#include "picture_measures.h"

#include "render/mode_defaults.h"

#include <wx/notebook.h>

#include <functional>
#include <string>

namespace glintara::test {
namespace {

class SettingsRowsTest : public FrameDrawingTest {
 protected:
  // A click as it reaches the button through the toolkit's event path.
  void Press(wxButton* button) {
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
    PumpEvents();
  }
  void Enter(int page) {
    form->PageControl1->ChangeSelection(page == kOutlinePage ? kFoamPage : kOutlinePage);
    form->PageControl1->SetSelection(page);  // raises the page-changed notification
    PumpEvents();
  }
  // Types the three values into the boxes for the page's selected row and applies them.
  void ApplyRow(int page, int row, float x, float y, float z, bool render = false) {
    TRadioGroup* lists[] = {form->RadioGroup1, form->RadioGroup3, form->RadioGroup5};
    lists[page]->SetItemIndex(row);
    form->Edit2->ChangeValue(FloatToFixedText(x));
    form->Edit3->ChangeValue(FloatToFixedText(y));
    form->Edit4->ChangeValue(FloatToFixedText(z));
    Press(render ? form->Button1 : form->Button3);
  }
  RGBImage Picture() {
    PumpEvents();
    return Shown();
  }
};

TEST_F(SettingsRowsTest, EveryRowMovesThePictureAsItSays) {
  using Check = std::function<void(const PictureMeasures& before, const PictureMeasures& after)>;
  struct Case {
    const char* what;  // what moves
    int page, row;
    float x, y, z;
    bool render;  // the row is read when the scene is built
    Check check;
  };
  // The mean of red minus green: reddish highlights on grey balls.
  const auto redness = [](const PictureMeasures& m) { return m.r - m.g; };
  const Case cases[] = {
      {"outline Position: the letters move right and up", kOutlinePage, 0, 1.5f, 1, 0, false,
       [](auto& b, auto& a) {
         EXPECT_GT(a.cx, b.cx + 30);
         EXPECT_LT(a.cy, b.cy - 20);
       }},
      {"outline Move vector: the trail runs left", kOutlinePage, 1, -2, 0, 0, false,
       [](auto& b, auto& a) {
         EXPECT_LT(a.x0, b.x0 - 50);
         EXPECT_NEAR(a.x1, b.x1, 6);
       }},
      {"outline Rotation vector: the trail sweeps up", kOutlinePage, 2, 0, 0, 45, false,
       [](auto& b, auto& a) {
         EXPECT_LT(a.y0, b.y0 - 50);
         EXPECT_NEAR(a.y1, b.y1, 6);
       }},
      {"outline Jump vector: the letters hop up", kOutlinePage, 3, 0, 1.5f, 0, false,
       [](auto& b, auto& a) {
         EXPECT_LT(a.y0, b.y0 - 30);
         EXPECT_NEAR(a.y1, b.y1, 6);
       }},
      {"outline Letter scale: the letters grow at RENDER", kOutlinePage, 4, 3, 3, 3, true,
       [](auto& b, auto& a) { EXPECT_GT(a.Height(), b.Height() * 1.6); }},
      {"outline Texture color: the letters turn red at RENDER", kOutlinePage, 5, 1, 0, 0, true,
       [](auto&, auto& a) {
         EXPECT_GT(a.r, 1.5 * a.g);
         EXPECT_GT(a.r, 1.5 * a.b);
       }},
      {"outline Object color: the letters turn blue", kOutlinePage, 6, 0, 0, 1, false,
       [](auto&, auto& a) { EXPECT_GT(a.b, 1.5 * a.r); }},
      {"foam Position: the balls move left and up", kFoamPage, 0, -1.5f, 1, 0, false,
       [](auto& b, auto& a) {
         EXPECT_LT(a.cx, b.cx - 30);
         EXPECT_LT(a.cy, b.cy - 20);
       }},
      {"foam Balls deviation: the balls scatter", kFoamPage, 1, 1, 1, 0, false,
       [](auto& b, auto& a) { EXPECT_GT(a.Height(), b.Height() * 1.15); }},
      {"foam Min and max radius: the balls swell", kFoamPage, 2, 0.2f, 0.25f, 0, false,
       [](auto& b, auto& a) { EXPECT_GT(a.drawn, b.drawn * 1.5); }},
      {"foam Specular shininess: the highlights spread", kFoamPage, 3, 1, 0, 0, false,
       [&](auto& b, auto& a) { EXPECT_GT(redness(a), redness(b) + 10); }},
      {"foam Letter scale: the letters grow", kFoamPage, 4, 3, 3, 0, false,
       [](auto& b, auto& a) { EXPECT_GT(a.Height(), b.Height() * 1.6); }},
      {"foam Ambient&Diffuse color: the balls turn blue", kFoamPage, 5, 0, 0, 1, false,
       [](auto& b, auto& a) {
         EXPECT_NEAR(b.g, b.b, 6) << "grey before";
         EXPECT_GT(a.b, 1.5 * a.g);
       }},
      {"foam Specular color: the highlights turn green", kFoamPage, 6, 0, 1, 0, false,
       [&](auto& b, auto& a) {
         EXPECT_GT(redness(b), 3);
         EXPECT_LT(redness(a), -3);
       }},
  };
  ClickHide();  // the whole width for the picture
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Enter(c.page);
    const PictureMeasures before = Measure(Picture());
    ASSERT_GT(before.drawn, 1000);
    ApplyRow(c.page, c.row, c.x, c.y, c.z, c.render);
    const RGBImage after = Picture();
    WriteImageFile(after, TestOutputDir() + "/settings_row_" + std::to_string(c.page) + "_" + std::to_string(c.row) + ".png");
    c.check(before, Measure(after));
  }
}

// On the Background page only "Color" has a meaning: it becomes the whole picture; a
// "Reserved" row applied changes nothing.
TEST_F(SettingsRowsTest, BackgroundRowsColourThePictureOrLeaveIt) {
  const struct {
    RGB8 expected;
    int row;
  } cases[] = {{{0, 0, 0}, 0}, {{0, 0, 0}, 4}, {{51, 102, 153}, 5}, {{51, 102, 153}, 2}};
  ClickHide();
  Enter(kBackgroundPage);
  for (const auto& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row));
    ApplyRow(kBackgroundPage, c.row, 0.2f, 0.4f, 0.6f);
    EXPECT_EQ(0, CountDiffering(Picture(), c.expected[0], c.expected[1], c.expected[2]));
  }
}

}  // namespace
}  // namespace glintara::test
