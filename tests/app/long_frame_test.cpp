// Long frames and size changes on the real main window, with real input queued while a frame
// runs: progress in the status line, Esc stopping a frame that keeps the previous picture,
// input made during it dropped, and one frame per settled size change.
#include "frame_fixture.h"

#include "app/render_progress.h"
#include "dialog_script.h"

#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace glintara::test {
namespace {

using Clock = std::chrono::steady_clock;

class LongFrameTest : public FrameDrawingTest {
 protected:
  // Queues a click on the control; it is handled when the toolkit next looks at its input.
  void QueueClick(wxWindow* control) {
    sim.MouseMove(control->GetScreenRect().GetPosition() + wxPoint(20, 8));
    sim.MouseClick();
  }
  // Pumps events for at least the given time.
  void PumpFor(std::chrono::milliseconds time) {
    const auto end = Clock::now() + time;
    while (Clock::now() < end) {
      PumpEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  struct Seen {
    Clock::duration at;
    wxString status, button;
  };
  // What the status line and RENDER show at each sample of the next frames.
  std::vector<Seen> Watch(TFrameProbe* probe) {
    seen.clear();
    const auto start = Clock::now();
    probe->onVisit = [this, start] {
      seen.push_back({Clock::now() - start, form->StatusLine->GetLabel(), form->Button1->GetLabel()});
    };
    return {};
  }

  // The first frame, by a click on Apply (which leaves the side panel where it is).
  void FirstFrame() {
    QueueClick(form->Button3);
    PumpFor(std::chrono::milliseconds(200));
    ASSERT_EQ(1, panel->counts.draws);
  }

  wxUIActionSimulator sim;
  std::vector<Seen> seen;
};

TEST_F(LongFrameTest, EscapeStopsALongFrameWhichKeepsThePreviousPictureAndDropsOtherInput) {
  FirstFrame();
  const RawFrame previous = form->keptFrame;
  const TFrameReport previousReport = form->lastFrame;
  SetSamples(1000);
  SetBlur(true, 0, "0.25");
  TFrameProbe* probe = AddProbe();
  Watch(probe);
  // Input made during the frame, once it runs: a click on HIDE>>, then Esc.
  const auto watch = probe->onVisit;
  probe->onVisit = [&, watch] {
    watch();
    if (seen.size() == 5) QueueClick(form->Button4);
    if (seen.size() == 6) sim.Char(WXK_ESCAPE);
  };
  QueueClick(form->Button3);  // Apply: draws the 1001 samples
  PumpFor(std::chrono::milliseconds(500));

  EXPECT_EQ(2, panel->counts.draws);
  ASSERT_FALSE(seen.empty());
  EXPECT_LT(seen.size(), 1001u);  // stopped on the way
  EXPECT_EQ(StoppedText(static_cast<int>(seen.size()), 1001), form->StatusLine->GetLabel());
  EXPECT_EQ("&RENDER", form->Button1->GetLabel());
  EXPECT_EQ(previous.rgba, form->keptFrame.rgba);  // the picture shown and exported
  EXPECT_EQ(previousReport.samples, form->lastFrame.samples);
  EXPECT_EQ(329, form->Panel3->GetSize().x);       // HIDE>> was dropped, not carried out after
}

TEST_F(LongFrameTest, ProgressIsShownAtLeastEveryTenthOfASecond) {
  FirstFrame();
  SetSamples(400);
  SetBlur(true, 2, "0.25");
  Watch(AddProbe());
  QueueClick(form->Button3);
  PumpFor(std::chrono::milliseconds(100));
  ASSERT_EQ(401u, seen.size());
  EXPECT_EQ(RenderStatusText(form->lastFrame), form->StatusLine->GetLabel());
  // The line changes at the first sample drawn a quarter of a second into the frame and then
  // at the first one drawn a twentieth of a second after the last change: at least every
  // tenth of a second while samples take less, and after a slow one (a busy machine) at once.
  // Visit i shows what the sample hook made of the line after the sample before it, which
  // ran later than visit i - 1; the frame started before visit 0.
  std::size_t late = 0;  // the first visit that should show a change and does not
  Clock::duration changed{};
  bool showing = false;
  for (std::size_t i = 1; i < seen.size() && late == 0; ++i) {
    const bool changes = seen[i].status != seen[i - 1].status;
    const bool due = showing ? seen[i - 1].at - changed >= TRenderProgress::kShowInterval
                             : seen[i - 1].at - seen.front().at >= TRenderProgress::kQuietTime;
    if (due && !changes) late = i;
    if (changes) {
      showing = true;
      changed = seen[i].at;
    }
  }
  EXPECT_GT(seen.back().at, TRenderProgress::kQuietTime * 2) << "a frame too short to show progress";
  const auto shown = std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return s.button == "STOP"; });
  ASSERT_NE(seen.end(), shown);
  EXPECT_EQ(ProgressText(static_cast<int>(shown - seen.begin()), 401), shown->status);
  EXPECT_EQ(0u, late) << "no change at sample " << late << ", "
                      << std::chrono::duration_cast<std::chrono::milliseconds>(seen[late].at).count() << " ms in";
}

// Save to file draws the picture again offscreen: a long one (four times the drawing area,
// antialiased and blurred) shows its progress and Esc stops it; nothing is written and the
// picture on screen stays.
TEST_F(LongFrameTest, EscapeStopsALongSaveWhichWritesNothing) {
  SetSamples(40);
  SetBlur(true, 0, "0.25");
  FirstFrame();
  const RawFrame shown = form->keptFrame;
  form->SaveDialog1.Choice.size = TPictureChoice::fourTimes;  // as chosen in an earlier save
  const std::filesystem::path saved = std::filesystem::path(TestOutputDir()) / "stopped-export.png";
  std::filesystem::remove(saved);
  TFrameProbe* probe = AddProbe();
  Watch(probe);
  const auto watch = probe->onVisit;
  bool escaped = false;
  probe->onVisit = [&, watch] {
    watch();
    if (!escaped && seen.back().button == "STOP") {  // handled where the progress is shown next
      sim.Char(WXK_ESCAPE);
      escaped = true;
    }
  };
  {
    DialogScript script;
    AnswerSaveDialog answer(saved.string());
    script.AddExpectation(answer);
    QueueClick(form->Button5);
    // The click is handled, dialog and export included, within one round of events.
    for (int round = 0; round < 1000 && seen.empty(); ++round) PumpFor(std::chrono::milliseconds(20));
    PumpEvents();
  }
  ASSERT_FALSE(seen.empty()) << "no export";
  EXPECT_TRUE(escaped) << "no progress shown";
  const wxString status = form->StatusLine->GetLabel();
  int drawn = 0, total = 0;
  EXPECT_EQ(2, std::sscanf(status.utf8_str(), "Save stopped at sample %d of %d", &drawn, &total)) << status;
  EXPECT_EQ(ExportStoppedText(drawn, total), status);
  EXPECT_EQ(static_cast<std::size_t>(drawn), seen.size());
  EXPECT_LT(drawn, total);
  EXPECT_EQ(0, total % 41) << "the samples of every tile";
  EXPECT_FALSE(std::filesystem::exists(saved));
  EXPECT_EQ("&RENDER", form->Button1->GetLabel());
  EXPECT_EQ(1, panel->counts.draws);
  EXPECT_EQ(shown.rgba, form->keptFrame.rgba);
}

TEST_F(LongFrameTest, ADragResizeDrawsOnceWhenTheSizeHasSettled) {
  ClickHide();
  ASSERT_EQ(1, panel->counts.draws);
  const wxSize start = form->GetClientSize();
  for (int step = 1; step <= 10; ++step) {
    form->SetClientSize(start - wxSize(20 * step, 5 * step));
    PumpEvents();
  }
  EXPECT_EQ(1, panel->counts.draws);  // not one per step
  PumpFor(std::chrono::milliseconds(TForm1::kResizeSettleMs * 3));
  EXPECT_EQ(2, panel->counts.draws);
  EXPECT_EQ(form->DrawingAreaPixels(), wxSize(form->keptFrame.width, form->keptFrame.height));
  // A size change that drew at once (the side panel restored, then HIDE>>) draws no more.
  PumpFor(std::chrono::milliseconds(TForm1::kResizeSettleMs * 3));
  EXPECT_EQ(2, panel->counts.draws);
}

}  // namespace
}  // namespace glintara::test
