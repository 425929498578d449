// Long frames and size changes on the real main window, with real input queued while a frame
// runs: progress in the status line, Esc stopping a frame that keeps the previous picture,
// input made during it dropped, and one frame per settled size change.
#include "frame_fixture.h"

#include "app/render_progress.h"

#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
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
  // From a quarter of a second on, the line changes at least every 100 ms of the frame.
  Clock::duration changed = seen.front().at, longest{};
  for (std::size_t i = 1; i < seen.size(); ++i) {
    if (seen[i].at < TRenderProgress::kQuietTime + std::chrono::milliseconds(100)) {
      changed = seen[i].at;
      continue;
    }
    if (seen[i].status != seen[i - 1].status) {
      longest = std::max(longest, seen[i].at - changed);
      changed = seen[i].at;
    }
  }
  longest = std::max(longest, seen.back().at - changed);
  EXPECT_GT(seen.back().at, TRenderProgress::kQuietTime * 2) << "a frame too short to show progress";
  const auto shown = std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return s.button == "STOP"; });
  ASSERT_NE(seen.end(), shown);
  EXPECT_EQ(ProgressText(static_cast<int>(shown - seen.begin()), 401), shown->status);
  EXPECT_LE(longest, std::chrono::milliseconds(100));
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
