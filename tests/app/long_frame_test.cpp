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
#include <fstream>
#include <functional>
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

  // Handles input until the toolkit has drawn the given number of frames and none runs.
  void PumpUntilDrawn(int draws) {
    EXPECT_TRUE(PumpUntil([&] { return panel->counts.draws >= draws && !form->frameRunning; }))
        << "frame " << draws << " drawn";
  }

  // The first frame, by a click on Apply (which leaves the side panel where it is).
  void FirstFrame() {
    QueueClick(form->Button3);
    PumpUntilDrawn(1);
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
  PumpUntilDrawn(2);
  PumpEvents();  // the dropped click, had it been kept, would be handled now

  EXPECT_EQ(2, panel->counts.draws);
  ASSERT_FALSE(seen.empty());
  EXPECT_LT(seen.size(), 1001u);  // stopped on the way
  EXPECT_EQ(StoppedText(static_cast<int>(seen.size()), 1001), form->StatusLine->GetLabel());
  EXPECT_EQ("&RENDER", form->Button1->GetLabel());
  EXPECT_EQ(previous.rgba, form->keptFrame.rgba);  // the picture shown and exported
  EXPECT_EQ(previousReport.samples, form->lastFrame.samples);
  EXPECT_EQ(329, form->Panel3->GetSize().x);       // HIDE>> was dropped, not carried out after
}

// The progress is shown between samples, so its rule is told in samples: once the frame has
// run the quiet time, each sample that ends a show interval or more after the line last
// changed shows its own number, whatever a sample takes on the machine.
TEST_F(LongFrameTest, ProgressIsShownAfterEverySampleEndingAShowIntervalAfterTheLast) {
  FirstFrame();
  SetSamples(400);
  SetBlur(true, 2, "0.25");
  Watch(AddProbe());
  QueueClick(form->Button3);
  PumpUntilDrawn(2);
  ASSERT_EQ(401u, seen.size());
  EXPECT_EQ(RenderStatusText(form->lastFrame), form->StatusLine->GetLabel());
  // Visit i is drawn before sample i + 1 ends, and the line a visit sees was set before it:
  // at the end of sample i + 1 the frame has run at least seen[i].at - seen[0].at, and the
  // line stood at least seen[i].at - changed. Every change shows the number of its sample.
  Clock::duration changed = seen.front().at;
  int updates = 0;
  for (std::size_t i = 0; i + 1 < seen.size(); ++i) {
    if (i > 0 && seen[i].status != seen[i - 1].status) changed = seen[i].at;
    if (seen[i + 1].status != seen[i].status) {
      ++updates;
      EXPECT_EQ(ProgressText(static_cast<int>(i) + 1, 401), seen[i + 1].status) << "after sample " << i + 1;
      EXPECT_EQ("STOP", seen[i + 1].button) << "after sample " << i + 1;
    } else if (seen[i].at - seen.front().at >= TRenderProgress::kQuietTime &&
               seen[i].at - changed >= TRenderProgress::kShowInterval) {
      ADD_FAILURE() << "no progress after sample " << i + 1 << ", "
                    << std::chrono::duration_cast<std::chrono::milliseconds>(seen[i].at - changed).count()
                    << " ms after the last";
    }
  }
  EXPECT_GT(updates, 1) << "a frame too short to show progress";
  const auto first = std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return s.button == "STOP"; });
  ASSERT_NE(seen.end(), first);
  EXPECT_EQ(ProgressText(static_cast<int>(first - seen.begin()), 401), first->status);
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
    EXPECT_TRUE(PumpUntil([&] { return !seen.empty(); })) << "the export runs";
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

// During a long frame a click on STOP (the render button) stops it; a click on any other
// control neither stops it nor is carried out after it.
TEST_F(LongFrameTest, AClickOnStopStopsTheFrameAndOtherClicksAreDropped) {
  struct Row {
    const char* control;
    bool expectedStop;
    std::function<wxWindow*()> clicked;
  };
  const Row rows[] = {
      {"STOP", true, [&] { return form->Button1; }},
      {"Apply", false, [&] { return form->Button3; }},
      {"HIDE>>", false, [&] { return form->Button4; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.control);
    TearDown();
    SetUp();
    FirstFrame();
    SetSamples(300);
    SetBlur(true, 0, "0.25");
    TFrameProbe* probe = AddProbe();
    Watch(probe);
    const auto watch = probe->onVisit;
    bool clicked = false;
    probe->onVisit = [&, watch] {
      watch();
      if (!clicked && seen.back().button == "STOP") {  // the click is read where progress shows next
        QueueClick(row.clicked());
        clicked = true;
      }
    };
    QueueClick(form->Button3);  // Apply: draws the 301 samples
    PumpUntilDrawn(2);
    PumpEvents();  // a kept click would be handled now
    ASSERT_TRUE(clicked) << "no progress shown";
    EXPECT_EQ(2, panel->counts.draws) << "no frame after it";
    EXPECT_EQ(row.expectedStop, seen.size() < 301u) << seen.size() << " samples";
    EXPECT_EQ(row.expectedStop, form->StatusLine->GetLabel().StartsWith("Stopped at sample")) << form->StatusLine->GetLabel();
    EXPECT_EQ(329, form->Panel3->GetSize().x) << "HIDE>> not carried out";
    EXPECT_EQ("&RENDER", form->Button1->GetLabel());
  }
}

// The bytes of a file, to compare two saved pictures.
std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// After a frame that the user stopped, what Save and Copy give is the picture shown, however
// the scene was rebuilt for the stopped frame: Save writes the very file it wrote before.
TEST_F(LongFrameTest, SaveAndCopyAfterAStoppedFrameGiveThePictureShown) {
  struct Row {
    const char* change;
    int firstPage;  // the page of the shown picture
    std::function<void()> startLongFrame;
  };
  const Row rows[] = {
      {"a new text, RENDER", kOutlinePage,
       [&] {
         form->Edit1->ChangeValue("XYZ");
         QueueClick(form->Button1);
       }},
      {"the outline tab clicked on the Foam page", kFoamPage,
       [&] {
         sim.MouseMove(form->Panel3->GetScreenPosition() + wxPoint(184, 22));
         sim.MouseClick();
       }},
  };
  const std::filesystem::path folder = std::filesystem::path(TestOutputDir()) / "stopped-save";
  std::filesystem::create_directories(folder);
  const auto save = [&](const std::filesystem::path& path) {
    std::filesystem::remove(path);
    DialogScript script;
    AnswerSaveDialog answer(path.string());
    script.AddExpectation(answer);
    QueueClick(form->Button5);
    EXPECT_TRUE(PumpUntil([&] { return std::filesystem::exists(path) && !form->frameRunning; })) << path;
    return FileBytes(path);
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.change);
    TearDown();
    SetUp();
    form->PageControl1->ChangeSelection(row.firstPage);
    SetSamples(1000);
    SetBlur(true, 0, "0.25");
    form->CheckBox1->SetValue(row.firstPage != kOutlinePage);  // the first picture a short one
    FirstFrame();
    form->CheckBox1->SetValue(true);
    const RawFrame shown = form->keptFrame;
    const std::string before = save(folder / "before.png");
    row.startLongFrame();
    sim.Char(WXK_ESCAPE);  // read while the frame runs, once it shows its progress
    PumpUntilDrawn(2);
    ASSERT_EQ(0u, form->StatusLine->GetLabel().find("Stopped at sample")) << form->StatusLine->GetLabel();
    EXPECT_EQ(shown.rgba, form->keptFrame.rgba) << "Copy gives the picture shown";
    EXPECT_EQ(ToImage(shown).rgb, Shown().rgb) << "the screen shows it";
    EXPECT_TRUE(before == save(folder / "after.png")) << "Save writes the picture shown";
  }
}

// A stop lasts until the user asks for a new picture: a size change during the frame, or the
// one HIDE>> makes before its frame, draws no frame after the stop. The area shows the kept
// picture (stretched over a new size), which stays what Copy gives; Esc stops the frame with
// the side panel and its STOP hidden too.
TEST_F(LongFrameTest, AStoppedFrameIsNotStartedAgainByTheSizeChangeAroundIt) {
  struct Row {
    const char* how;
    bool hide;
  };
  for (const Row& row : {Row{"resized during the frame", false}, Row{"HIDE>>", true}}) {
    SCOPED_TRACE(row.how);
    TearDown();
    SetUp();
    FirstFrame();
    const RawFrame shown = form->keptFrame;
    SetSamples(1000);
    SetBlur(true, 0, "0.25");
    TFrameProbe* probe = AddProbe();
    Watch(probe);
    const auto watch = probe->onVisit;
    const wxSize start = form->GetClientSize();
    probe->onVisit = [&, watch] {
      watch();
      if (!row.hide && seen.size() == 3) form->SetClientSize(start + wxSize(60, 40));
      if (seen.size() == 6) sim.Char(WXK_ESCAPE);
    };
    QueueClick(row.hide ? form->Button4 : form->Button3);
    PumpUntilDrawn(2);
    ASSERT_EQ(0u, form->StatusLine->GetLabel().find("Stopped at sample")) << form->StatusLine->GetLabel();
    EXPECT_LT(seen.size(), 1001u);
    // The size has changed since the first frame; its timer runs out without a frame.
    EXPECT_NE(form->drawnSize, form->DrawingAreaPixels());
    EXPECT_TRUE(PumpUntil([&] { return !form->resizeRedraw.IsRunning() && !form->frameRunning; }));
    EXPECT_EQ(2, panel->counts.draws) << "no frame after the stop";
    EXPECT_EQ(shown.rgba, form->keptFrame.rgba) << "Copy gives the picture shown";
    EXPECT_GT(CountDiffering(Shown(), 0, 0, 0), form->DrawingAreaPixels().x * 10) << "the area shows the picture";
    EXPECT_EQ(0u, form->StatusLine->GetLabel().find("Stopped at sample"));
  }
}

TEST_F(LongFrameTest, ADragResizeDrawsOnceWhenTheSizeHasSettled) {
  ClickHide();
  ASSERT_EQ(1, panel->counts.draws);
  const wxSize start = form->GetClientSize();
  // The steps follow each other faster than the size settles, unless the machine stalls the
  // test between two of them: such a pause lets the size settle and may draw once.
  const auto settle = std::chrono::milliseconds(TForm1::kResizeSettleMs);
  int pauses = 0;
  auto previous = Clock::now();
  for (int step = 1; step <= 10; ++step) {
    const auto begun = Clock::now();
    form->SetClientSize(start - wxSize(20 * step, 5 * step));
    PumpEvents();
    if (Clock::now() - previous >= settle) ++pauses;
    previous = begun;
  }
  EXPECT_LE(panel->counts.draws, 1 + pauses) << "not one per step";
  const int drawn = panel->counts.draws;
  // (A pause in the last steps may have drawn the last size already.)
  EXPECT_TRUE(PumpUntil([&] {
    return (panel->counts.draws > drawn || pauses > 0) && !form->resizeRedraw.IsRunning() && !form->frameRunning &&
           form->drawnSize == form->DrawingAreaPixels();
  })) << "a frame once the size has settled";
  if (pauses == 0) {
    EXPECT_EQ(2, panel->counts.draws);
  }
  EXPECT_EQ(form->DrawingAreaPixels(), wxSize(form->keptFrame.width, form->keptFrame.height));
  // A size change that drew at once (the side panel restored, then HIDE>>) draws no more.
  const int settled = panel->counts.draws;
  PumpFor(std::chrono::milliseconds(TForm1::kResizeSettleMs * 3));
  EXPECT_EQ(settled, panel->counts.draws);
}

}  // namespace
}  // namespace glintara::test
