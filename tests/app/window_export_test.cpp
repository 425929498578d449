// "Export animation…" and "Export mesh…" on the real main window, clicked with the real
// pointer, their file dialogs answered by the toolkit's testing hook: the files written as
// independent readers see them, and Esc stopping a long animation or mesh with nothing written.
#include "dialog_script.h"
#include "frame_fixture.h"
#include "support/user_input.h"

#include "app/render_progress.h"

#include <wx/timer.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace glintara::test {
namespace {

namespace fs = std::filesystem;

std::string Output(const std::string& command) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  std::string out;
  char buffer[4096];
  while (pipe != nullptr && fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  if (pipe != nullptr) pclose(pipe);
  return out;
}

class WindowExportTest : public FrameDrawingTest {
 protected:
  void SetUp() override {
    FrameDrawingTest::SetUp();
    form->Raise();
    PumpEvents();
  }
  void Click(wxWindow* window) {
    input.MoveTo(window->ClientToScreen(wxPoint(window->GetSize().x / 2, window->GetSize().y / 2)));
    input.Click();
  }
  // The first frame, by a click on RENDER.
  void FirstFrame() {
    Click(form->Button1);
    ASSERT_TRUE(PumpUntil([&] { return !form->keptFrame.Empty() && !form->frameRunning; })) << "a frame drawn";
  }
  // The button clicked, its file dialog answered with `path`; done when the status line
  // starts with `done`.
  void Export(wxButton* button, const fs::path& path, const wxString& done) {
    DialogScript script;
    AnswerSaveDialog answer(path.string());
    script.AddExpectation(answer);
    Click(button);
    EXPECT_TRUE(PumpUntil([&] { return form->StatusLine->GetLabel().StartsWith(done); }))
        << form->StatusLine->GetLabel();
  }

  UserInput input;
};

TEST_F(WindowExportTest, EachExportWritesTheFileItsDialogNamed) {
  FirstFrame();
  const fs::path folder = fs::path(TestOutputDir()) / "window-export";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const struct {
    const char* name;
    bool animation;
    const char* expected;  // as the reader prints it: width, height, frames
    const char* reader;
  } rows[] = {
      {"motion.gif", true, "64,48,5", "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                      "stream=nb_read_frames,width,height -of csv=p=0:s=, "},
      {"motion.mp4", true, "64,48,5", "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                      "stream=nb_read_frames,width,height -of csv=p=0:s=, "},
      {"letters.stl", false, "", "admesh "},
  };
  for (const auto& row : rows) {
    const fs::path path = folder / row.name;
    form->AnimationDialog1.Choice = {"64x48", "10", "0.5", "0.5"};  // as typed in an earlier export
    Export(row.animation ? form->Button11 : form->Button12, path, row.animation ? "Animation written" : "Mesh written");
    ASSERT_TRUE(fs::exists(path)) << row.name;
    const std::string out = Output(std::string(row.reader) + "'" + path.string() + "'");
    if (row.animation) {
      EXPECT_EQ(std::string(row.expected) + "\n", out) << row.name;
    } else {
      // admesh's count after "Key   :", -1 when it printed none.
      auto count = [&](const std::string& key) {
        const auto at = out.find(key);
        return at == std::string::npos ? -1 : std::atoi(out.c_str() + out.find(':', at) + 1);
      };
      EXPECT_GT(count("Number of facets"), 100) << out;
      for (const char* fault : {"Edges fixed", "Backwards edges", "Facets reversed", "Degenerate facets"})
        EXPECT_EQ(0, count(fault)) << fault << "\n" << out;
    }
  }
}

// A long animation (many blurred samples) shows its progress; Esc stops it, nothing is written
// and the picture on screen stays.
TEST_F(WindowExportTest, EscapeStopsALongAnimationWhichWritesNothing) {
  SetSamples(200);
  FirstFrame();
  const RawFrame shown = form->keptFrame;
  const fs::path path = fs::path(TestOutputDir()) / "stopped-animation.mp4";
  fs::remove(path);
  form->AnimationDialog1.Choice = {"320x240", "30", "10", "0.5"};
  auto* probe = new TFrameProbe(77);
  form->outlineText->Add(probe);  // owned by the text
  wxUIActionSimulator keys;
  bool escaped = false;
  probe->onVisit = [&] {
    if (!escaped && form->Button1->GetLabel() == "STOP") {  // handled where progress shows next
      keys.Char(WXK_ESCAPE);
      escaped = true;
    }
  };
  Export(form->Button11, path, "Animation stopped");
  EXPECT_TRUE(escaped) << "no progress shown";
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(fs::is_empty(path.parent_path()) || !fs::exists(path)) << "no temporary file";
  EXPECT_EQ("&RENDER", form->Button1->GetLabel());
  EXPECT_EQ(shown.rgba, form->keptFrame.rgba);
}

// A long bevelled text's mesh shows its progress; Esc stops it, nothing is written, and the
// window takes input again.
TEST_F(WindowExportTest, EscapeStopsALongMeshWhichWritesNothing) {
  std::string text;
  while (text.size() < 4000) text += "Sphinx of black quartz, judge my vow.\n";
  form->Edit1->ChangeValue(text);
  form->SpinEdit4->SetValue(0.02);  // the bevel's width
  FirstFrame();
  const fs::path path = fs::path(TestOutputDir()) / "stopped-mesh.stl";
  fs::remove(path);
  wxUIActionSimulator keys;
  bool escaped = false;
  wxString progress;
  // Timers run while the export lets the toolkit handle what is pending.
  wxTimer watch;
  watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (!escaped && form->Button1->GetLabel() == "STOP") {
      progress = form->StatusLine->GetLabel();
      keys.Char(WXK_ESCAPE);
      escaped = true;
    }
  });
  watch.Start(10);
  Export(form->Button12, path, "Mesh stopped");
  watch.Stop();
  EXPECT_TRUE(escaped) << "no progress shown";
  EXPECT_TRUE(progress.StartsWith("Making the mesh: letter")) << progress;
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ("&RENDER", form->Button1->GetLabel());
  EXPECT_FALSE(form->frameRunning);
}

}  // namespace
}  // namespace glintara::test
