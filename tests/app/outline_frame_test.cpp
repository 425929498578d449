// The outline frames the main window draws on its real GL panel: the first picture, the sample
// times and poses, the weight box, motion blur of a scene that does not move, a request made
// during a frame, the busy cursor and status line, and the default pictures for people to see.
#include "frame_fixture.h"

#include "scene/errors.h"
#include "scene/movers.h"

#include <wx/utils.h>

#include <gtk/gtk.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace glintara::test {
namespace {

TEST_F(FrameDrawingTest, FirstRedrawByHideShowsPlasmaTexturedLetters) {
  ClickHide();
  ASSERT_EQ(1, panel->counts.draws);
  ASSERT_NE(nullptr, form->outlineText);
  const RGBImage shown = Shown();
  WriteImageFile(shown, TestOutputDir() + "/frame_first_redraw.png");
  // The letters stand in the middle of the picture: many pixels there are not background,
  // and the plasma and the light give them many different colours.
  std::set<std::uint32_t> colours;
  int lit = 0;
  for (int y = shown.height / 3; y < 2 * shown.height / 3; ++y) {
    for (int x = shown.width / 4; x < 3 * shown.width / 4; ++x) {
      const std::uint8_t* p = &shown.rgb[(static_cast<std::size_t>(y) * shown.width + x) * 3];
      if (p[0] != 0 || p[1] != 0 || p[2] != 0) {
        ++lit;
        colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
      }
    }
  }
  EXPECT_GT(lit, shown.width * shown.height / 120);
  EXPECT_GT(colours.size(), 100u);
}

TEST_F(FrameDrawingTest, SamplesRunOverOneSecondAndShowThePosesBeforeEachStep) {
  struct Row {
    int n;
    bool blur;
    int scheme;
  };
  const Row rows[] = {{4, false, 0}, {4, true, 2}, {1, true, 0}, {20, false, 0}};
  form->viewAngles = TVec3{0, 0, 0};
  ClickHide();
  for (const Row& row : rows) {
    SetSamples(row.n);
    SetBlur(row.blur, row.scheme, "0.25");
    TFrameProbe* probe = AddProbe();
    form->GLPanel1->Redraw();
    ASSERT_EQ(static_cast<std::size_t>(row.n + 1), probe->visits.size()) << "N " << row.n;
    for (int i = 0; i <= row.n; ++i) {
      const TFrameProbe::Visit& v = probe->visits[i];
      // Sample i + 1 runs at i / N seconds and shows the pose of the move at (i − 1) / N,
      // the first pose twice: move (0, 0, −1) and 20° about z over the second.
      EXPECT_NEAR(static_cast<double>(i) / row.n, v.animTime / animSecond, 1e-9) << "N " << row.n << " i " << i;
      const double pose = i == 0 ? 0.0 : static_cast<double>(i - 1) / row.n;
      EXPECT_NEAR(-15.0 - pose, v.matrix[14], 1e-4) << "N " << row.n << " i " << i;
      const double turn = 20.0 * pose * M_PI / 180.0;
      EXPECT_NEAR(std::cos(turn), v.matrix[0], 1e-4) << "N " << row.n << " i " << i;
      EXPECT_NEAR(std::sin(turn), v.matrix[1], 1e-4) << "N " << row.n << " i " << i;
    }
    form->outlineText->RemoveItem(77);
  }
}

TEST_F(FrameDrawingTest, WeightBoxIsReadClampedAndWrittenBackOnlyWhenUsed) {
  struct Row {
    std::string expected;
    std::string typed;
    bool blur;
    int scheme;
  };
  const Row rows[] = {
      {Decimal("0", "90"), Decimal("1", "5"), true, 1},
      {Decimal("0", "00"), "-3", true, 2},
      {Decimal("0", "00"), "letters", true, 3},
      {Decimal("0", "25"), Decimal("0", "25"), true, 1},
      {Decimal("1", "00"), "1", true, 3},
      {Decimal("1", "5"), Decimal("1", "5"), true, 0},
      {"letters", "letters", false, 1},
  };
  SetSamples(2);
  ClickHide();
  for (const Row& row : rows) {
    SetBlur(row.blur, row.scheme, row.typed);
    form->GLPanel1->Redraw();
    EXPECT_EQ(row.expected, form->Edit5->GetValue().ToStdString()) << row.typed << " scheme " << row.scheme;
  }
}

TEST_F(FrameDrawingTest, ExponentWithFirstWeightZeroWeighsEverySampleZero) {
  // q = 1 would divide 0 by 0; the weights' limit, 0 each, is used, so the picture is black
  // (the sum of nothing) rather than undefined.
  ClickHide();
  ASSERT_GT(CountDiffering(Shown(), 0, 0, 0), 0);
  SetBlur(true, 3, "0");
  form->GLPanel1->Redraw();
  EXPECT_EQ(0, CountDiffering(Shown(), 0, 0, 0));
  EXPECT_EQ(Decimal("0", "00"), form->Edit5->GetValue().ToStdString());
}

TEST_F(FrameDrawingTest, BlurOfAStillSceneIsItsSharpPicture) {
  // No move, no turn, no hop: every sample is the same picture, so every scheme whose weights
  // add up to 1 returns it, up to rounding. Antialiasing is off: its jitter moves each sample
  // by under a pixel, so the samples would not be the same picture.
  form->SaveDialog1.Choice.antialias = false;
  ClickHide();
  form->SceneSettings.moveVector = TVec3{0, 0, 0};
  form->SceneSettings.rotationVector = TVec3{0, 0, 0};
  SetSamples(20);
  SetBlur(true, 1, "1");  // the first sample alone
  form->GLPanel1->Redraw();
  const RGBImage sharp = Shown();
  ASSERT_GT(CountDiffering(sharp, 0, 0, 0), sharp.width * sharp.height / 200);
  const struct {
    const char* name;
    int scheme;
  } rows[] = {{"None", 0}, {"Selected first weight", 1}, {"Linear", 2}};
  for (const auto& row : rows) {
    SetBlur(true, row.scheme, "0.25");
    form->GLPanel1->Redraw();
    const RGBImage blurred = Shown();
    int worst = 0;
    for (std::size_t i = 0; i < blurred.rgb.size(); ++i) worst = std::max(worst, std::abs(blurred.rgb[i] - sharp.rgb[i]));
    EXPECT_LE(worst, 1) << row.name;
  }
}

TEST_F(FrameDrawingTest, RequestDuringAFrameStartsNoSecondFrameInsideIt) {
  ClickHide();
  SetSamples(4);
  SetBlur(true, 0, "0.25");
  TFrameProbe* probe = AddProbe();
  int nested = 0;
  probe->onVisit = [&] {
    if (nested++ == 0) form->GLPanel1->Redraw();
  };
  panel->counts.draws = 0;
  form->GLPanel1->Redraw();
  EXPECT_EQ(5u, probe->visits.size());
  EXPECT_EQ(2, panel->counts.draws);  // the outer frame and the refused nested one
  probe->onVisit = nullptr;
}

TEST_F(FrameDrawingTest, BusyCursorAndStatusLineTellWhatTheFrameDrew) {
  struct Row {
    bool busy;
    std::string status;  // the status line without its time
    int n;
    bool blur;
    int scheme;
  };
  const Row rows[] = {
      {false, "21 samples, drawn over each other", 20, false, 0},
      {true, "1000 samples, drawn over each other", 999, false, 0},
      {false, "3 samples, blurred (Linear)", 2, true, 2},
      {false, "21 samples, blurred (Exponent)", 20, true, 3},
      {true, "51 samples, blurred (None)", 50, true, 0},
  };
  ClickHide();
  for (const Row& row : rows) {
    SetSamples(row.n);
    SetBlur(row.blur, row.scheme, "0.25");
    TFrameProbe* probe = AddProbe();
    form->GLPanel1->Redraw();
    ASSERT_FALSE(probe->visits.empty());
    EXPECT_EQ(row.busy, probe->visits.front().busy) << row.status;
    EXPECT_FALSE(wxIsBusy()) << row.status;
    const std::string status = form->StatusLine->GetLabel().ToStdString();
    EXPECT_EQ(row.status, status.substr(0, status.rfind(" in "))) << status;
    form->outlineText->RemoveItem(77);
  }
}

TEST_F(FrameDrawingTest, SubdivisionsTypedButNotConfirmedCountAsTheBoxWouldTakeThem) {
  struct Row {
    int expectedSamples;
    const char* typed;
  };
  const Row rows[] = {{2, "0"}, {2, "-7"}, {2, "ab"}, {6, "5"}, {1000, "999"}};
  ClickHide();
  form->Raise();
  form->SpinEdit1->SetFocus();
  PumpEvents();
  ASSERT_TRUE(form->SpinEdit1->HasFocus());
  for (const Row& row : rows) {
    gtk_entry_set_text(GTK_ENTRY(form->SpinEdit1->GetHandle()), row.typed);
    TFrameProbe* probe = AddProbe();
    form->GLPanel1->Redraw();
    EXPECT_EQ(static_cast<std::size_t>(row.expectedSamples), probe->visits.size()) << row.typed;
    form->outlineText->RemoveItem(77);
  }
}

TEST_F(FrameDrawingTest, PrepareEndedByAnErrorLeavesNothingStaleForTheFrames) {
  ClickHide();
  // Without a current context the font gets no display lists and fails.
  Display* display = glXGetCurrentDisplay();
  const GLXDrawable drawable = glXGetCurrentDrawable();
  const GLXContext context = glXGetCurrentContext();
  glXMakeCurrent(display, None, nullptr);
  try {
    form->GLPanel1->Prepare();
    ADD_FAILURE() << "the prepare did not fail";
  } catch (const Exception& e) {
    EXPECT_EQ(0u, std::string(e.what()).rfind("CANT CREATE TT FONT: ", 0)) << e.what();
  }
  glXMakeCurrent(display, drawable, context);
  ASSERT_NE(nullptr, form->sceneRoot);
  EXPECT_NE(nullptr, form->plasmaTexture);
  EXPECT_EQ(nullptr, form->outlineText);
  EXPECT_EQ(nullptr, form->textRecolorer);
  EXPECT_EQ(nullptr, form->textJumper);
  // A frame of the incomplete scene (a drag) shows the previous picture, which stays the one
  // exported, instead of drawing a cleared area.
  const RawFrame previous = form->keptFrame;
  form->GLPanel1->Redraw();
  EXPECT_EQ(2, panel->counts.draws);
  const RGBImage shown = Shown();
  EXPECT_EQ(ToImage(previous).rgb, shown.rgb);
  EXPECT_GT(CountDiffering(shown, 0, 0, 0), 0);
  EXPECT_EQ(previous.rgba, form->keptFrame.rgba);
  EXPECT_EQ("The new picture could not be built: the previous picture is kept", form->StatusLine->GetLabel());
  // The next prepare with the context builds the whole tree again.
  form->GLPanel1->Prepare();
  form->GLPanel1->Redraw();
  EXPECT_NE(nullptr, form->outlineText);
  EXPECT_GT(CountDiffering(Shown(), 0, 0, 0), 0);
}

TEST_F(FrameDrawingTest, DefaultOutlinePicturesAreSavedForPeopleToSee) {
  struct Row {
    const char* file;
    bool blur;
    int scheme;
  };
  const Row rows[] = {
      {"outline_default_sharp.png", false, 0},
      {"outline_default_blur_none.png", true, 0},
      {"outline_default_blur_selected_first.png", true, 1},
      {"outline_default_blur_linear.png", true, 2},
      {"outline_default_blur_exponent.png", true, 3},
  };
  ClickHide();  // the whole word in sight
  for (const Row& row : rows) {
    SetBlur(row.blur, row.scheme, Decimal("0", "25"));
    form->GLPanel1->Redraw();
    PumpEvents();
    const RGBImage shown = Shown();
    EXPECT_GT(CountDiffering(shown, 0, 0, 0), shown.width * shown.height / 200) << row.file;
    WriteImageFile(shown, TestOutputDir() + "/" + row.file);
  }
}

}  // namespace
}  // namespace glintara::test
