// The settings editor on the real main window: rows shown in the boxes, the sliders' law both
// ways, Apply on every page, and whatever text the user typed.
#include "form_fixture.h"
#include "panel_observer.h"

#include "render/mode_defaults.h"
#include "app/radio_group.h"
#include "fonts/foamfont.h"
#include "fonts/vfstring.h"
#include "scene/enhcol.h"

#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include <cmath>

namespace glintara::test {
namespace {

// Moves a slider as the user does: position, then its change notification.
void MoveSlider(wxSlider* slider, int position) {
  slider->SetValue(position);
  // SetValue moves a wxSlider without raising an event, so the notification is built by hand.
  // ProcessWindowEvent runs the handler before it returns, and the box can be checked straight
  // away.
  wxCommandEvent moved(wxEVT_SLIDER, slider->GetId());
  moved.SetEventObject(slider);
  moved.SetInt(position);
  slider->ProcessWindowEvent(moved);
}

// ChangeValue, unlike SetValue, raises no text event, so the sliders do not follow these texts
// until something synchronises them.
void TypeBoxes(TForm1* form, const char* x, const char* y, const char* z) {
  form->Edit2->ChangeValue(x);
  form->Edit3->ChangeValue(y);
  form->Edit4->ChangeValue(z);
}

TEST_F(FormTest, SliderPositionsWriteTheirValueIntoTheirBox) {
  struct Case {
    const char* expected;
    int position;
  };
  // The values follow a signed square around the middle, (p - 50)² / 50: position 57 gives 49 / 50
  // = 0.98 and position 25 gives -625 / 50 = -12.50. Steps are therefore fine near zero and coarse
  // at the ends.
  const Case cases[] = {{"-50.00", 0}, {"-12.50", 25}, {"-0.02", 49}, {"0.00", 50},
                        {"0.02", 51},  {"0.98", 57},   {"12.50", 75}, {"50.00", 100}};
  const std::pair<wxSlider*, wxTextCtrl*> pairs[] = {
      {form->TrackBar1, form->Edit2}, {form->TrackBar2, form->Edit3}, {form->TrackBar3, form->Edit4}};
  for (const auto& [slider, box] : pairs) {
    for (const Case& c : cases) {
      MoveSlider(slider, c.position);
      EXPECT_EQ(c.expected, box->GetValue()) << "position " << c.position;
    }
  }
  EXPECT_EQ(TSceneSettings{}.position, form->SceneSettings.position) << "the row waits for Apply";
}

TEST_F(FormTest, BoxValuesPutTheSlidersAtTheTruncatedPosition) {
  struct Case {
    int expected;
    const char* text;
  };
  // The inverse law is 50 ± sqrt(50·|v|), held within 0 … 100 and truncated as a whole: 1 gives
  // 57.07 and so 57, while -1 gives 42.93 and so 42, not 43. Text that is no number counts as 0
  // and lands on 50. 1e39 goes to the end of the slider here, although Apply stores it as 0.
  const Case cases[] = {{50, "0"},   {57, "1"},   {42, "-1"},  {56, "0.8"}, {81, "20"},
                        {100, "50"}, {100, "100"}, {0, "-50"}, {0, "-100"}, {53, "0.3"},
                        {50, "abc"}, {50, ""},    {100, "1e39"}, {50, "NaN"}, {50, "-"}};
  for (const Case& c : cases) {
    TypeBoxes(form, c.text, c.text, c.text);
    form->SyncSliders();
    EXPECT_EQ(c.expected, form->TrackBar1->GetValue()) << '"' << c.text << '"';
    EXPECT_EQ(c.expected, form->TrackBar2->GetValue()) << '"' << c.text << '"';
    EXPECT_EQ(c.expected, form->TrackBar3->GetValue()) << '"' << c.text << '"';
    // Setting a slider from a box must not write back: 0.3 puts the slider at 53, whose own value
    // is 9 / 50 = 0.18, and the typed number would be lost.
    EXPECT_EQ(c.text, form->Edit2->GetValue()) << "the box keeps its exact text";
  }
}

TEST_F(FormTest, SelectingARowShowsItAndMovesTheSliders) {
  form->SceneSettings.rotationVector = {12.5f, -0.9f, 20};
  form->RadioGroup1->SetItemIndex(2);
  form->RadioGroup1Click(form->RadioGroup1);
  EXPECT_EQ("12.50", form->Edit2->GetValue());
  EXPECT_EQ("-0.90", form->Edit3->GetValue());
  EXPECT_EQ("20.00", form->Edit4->GetValue());
  // By the same law 12.5 gives 50 + 25 = 75, -0.9 gives 43.29 and so 43, and 20 gives 81.62 and so
  // 81.
  EXPECT_EQ(75, form->TrackBar1->GetValue());
  EXPECT_EQ(43, form->TrackBar2->GetValue());
  EXPECT_EQ(81, form->TrackBar3->GetValue());
  // The Background list with nothing selected shows nothing new.
  form->RadioGroup5->SetItemIndex(-1);
  form->RadioGroup1Click(form->RadioGroup5);
  EXPECT_EQ("12.50", form->Edit2->GetValue());
}

TEST_F(FormTest, ApplyStoresWhatTheBoxesReadAsNumbers) {
  struct Case {
    TVec3 expected;
    const char* x;
    const char* y;
    const char* z;
  };
  // Each box is read on its own, so one bad text zeroes its component and leaves the other two
  // alone. 1e39 and -1e39 lie beyond the range of a float and read as 0, whereas 1e30 still fits
  // and is kept.
  const Case cases[] = {
      {{0, 1, 2}, "abc", "1", "2"},        {{0, 0, 0}, "", "-", "NaN"},
      {{0, 0, -3}, "1e39", "-1e39", "-3"}, {{1e30f, -0.5f, 0.25f}, "1e30", "-0.5", "0.25"},
  };
  PanelObserver panel(form->GLPanel1);
  for (const Case& c : cases) {
    TypeBoxes(form, c.x, c.y, c.z);
    form->Button3Click(form->Button3);
    EXPECT_EQ(c.expected, form->SceneSettings.position) << c.x << ' ' << c.y << ' ' << c.z;
  }
  EXPECT_EQ(4, panel.counts.draws) << "Apply draws one frame";
}

TEST_F(FormTest, TextureColourKeepsItsAlphaAndShowsOnlyAfterRender) {
  PanelObserver panel(form->GLPanel1);
  std::vector<std::uint8_t> frame;
  panel.afterDraw = [&] { frame = panel.FramePixels(); };
  form->GLPanel1->Redraw();
  const std::vector<std::uint8_t> first = frame;
  // The boxes hold three components and a colour has four. An alpha other than 1 shows whether
  // Apply leaves the fourth untouched.
  form->SceneSettings.textureColor.a = 0.5f;
  form->RadioGroup1->SetItemIndex(5);
  TypeBoxes(form, "1", "0", "0");
  frame.clear();  // so that only a frame drawn by the action under test is compared
  form->Button3Click(form->Button3);
  EXPECT_EQ((TRGBA{1, 0, 0, 0.5f}), form->SceneSettings.textureColor);
  ASSERT_FALSE(frame.empty()) << "Apply draws a frame";
  EXPECT_TRUE(first == frame) << "the texture is made only by a prepare";
  frame.clear();
  form->Button1Click(form->Button1);
  ASSERT_FALSE(frame.empty()) << "\"&RENDER\" draws a frame";
  EXPECT_FALSE(first == frame) << "\"&RENDER\" makes the texture anew, in red";
}

TEST_F(FormTest, BackgroundColourReachesTheNextFramesClear) {
  PanelObserver panel(form->GLPanel1);
  std::vector<std::uint8_t> frame;
  panel.afterDraw = [&] { frame = panel.FramePixels(); };
  form->GLPanel1->Redraw();  // a context first
  form->PageControl1->ChangeSelection(kBackgroundPage);
  // ChangeSelection raises no page-changed event, so the handler is called by hand.
  form->PageControl1Change(form->PageControl1);
  form->RadioGroup5->SetItemIndex(5);
  TypeBoxes(form, "0.2", "0.3", "0.4");
  frame.clear();
  form->Button3Click(form->Button3);
  ASSERT_FALSE(frame.empty());
  // The first pixel read is the bottom left one, where the clear colour shows. 0.2, 0.3 and 0.4
  // times 255 are 51, 76.5 and 102; the tolerance of 1 lets the middle one round either way.
  EXPECT_NEAR(51, frame[0], 1);
  EXPECT_NEAR(77, frame[1], 1);
  EXPECT_NEAR(102, frame[2], 1);
  EXPECT_EQ((TRGBA{0.2f, 0.3f, 0.4f, 1}), form->backgroundColor);
  // The Color row of this page goes to two places, the window's background and the texture colour
  // in the scene settings.
  EXPECT_EQ(form->backgroundColor, form->SceneSettings.textureColor);
}

TEST_F(FormTest, BackgroundColourAppliedBeforeAnyContextStillClearsTheFirstFrame) {
  PanelObserver panel(form->GLPanel1);
  std::vector<std::uint8_t> frame;
  panel.afterDraw = [&] { frame = panel.FramePixels(); };
  form->PageControl1->ChangeSelection(kBackgroundPage);
  form->RadioGroup5->SetItemIndex(5);
  TypeBoxes(form, "0.2", "0.3", "0.4");
  form->Button3Click(form->Button3);
  // Nothing has drawn before, so this single Apply must create the context, prepare the scene and
  // draw, each once. The colour is stored while no context exists and still has to reach the first
  // clear.
  EXPECT_EQ((PanelCounts{1, 1, 1}), panel.counts);
  ASSERT_FALSE(frame.empty());
  EXPECT_NEAR(51, frame[0], 1);
  EXPECT_NEAR(102, frame[2], 1);
}

TEST_F(FormTest, ApplyOnTheBackgroundPageWithoutColourOnlyRedraws) {
  PanelObserver panel(form->GLPanel1);
  form->PageControl1->ChangeSelection(kBackgroundPage);
  // No selection and two rows other than Color: Apply must leave the settings as they were, yet it
  // still draws a frame each time, which makes the three draws counted at the end.
  for (int item : {-1, 0, 4}) {
    form->RadioGroup5->SetItemIndex(item);
    TypeBoxes(form, "0.2", "0.3", "0.4");
    const TSceneSettings before = form->SceneSettings;
    form->Button3Click(form->Button3);
    EXPECT_EQ(before.textureColor, form->SceneSettings.textureColor);
    EXPECT_EQ(before.position, form->SceneSettings.position);
    EXPECT_EQ((TRGBA{0, 0, 0, 1}), form->backgroundColor);
  }
  EXPECT_EQ(3, panel.counts.draws);
}

TEST_F(FormTest, ApplyOnTheFoamPageBeforeAnyFoamSceneWritesTheRowsOnly) {
  form->PageControl1->ChangeSelection(kFoamPage);  // no notification: no foam scene is built
  form->renderRequested = true;                     // and Apply draws no frame that would build one
  for (int row = 0; row < TSceneSettings::kRowCount; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    form->RadioGroup3->SetItemIndex(row);
    TypeBoxes(form, "0.11", "0.22", "0.33");
    form->Button3Click(form->Button3);
    // The foam text stays null throughout, so Apply has to store every row without relying on a
    // scene object.
    EXPECT_EQ(nullptr, form->foamText);
    const float* values = form->SceneSettings.Row(row);
    // Exact equality works because the typed decimal and the literal both become the nearest
    // float. Only the first three components are compared; a fourth, where a row has one, has no
    // box.
    EXPECT_EQ(0.11f, values[0]);
    EXPECT_EQ(0.22f, values[1]);
    EXPECT_EQ(0.33f, values[2]);
  }
}

}  // namespace
}  // namespace glintara::test
