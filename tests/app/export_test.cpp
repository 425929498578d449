// Picture export from the real main window: what the capture holds before and after frames,
// its size as the side panel hides, a window covering the drawing area, and the clipboard as
// another program (xclip) reads it.
#include "support/gl_fixture.h"  // before the window header, which undoes X11's ButtonN macros
#include "form_fixture.h"

#include "dialog_script.h"
#include "render/frame_capture.h"
#include "render/mode_defaults.h"
#include "support/user_input.h"

#include <wx/checkbox.h>
#include <wx/spinctrl.h>

#include <GL/gl.h>
#include <wx/frame.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

namespace glintara::test {
namespace {

using ExportTest = FormTest;

// Every pixel of the image, as a set of distinct colours.
std::set<std::array<int, 3>> Colours(const RGBImage& image) {
  std::set<std::array<int, 3>> colours;
  for (std::size_t i = 0; i + 2 < image.rgb.size(); i += 3)
    colours.insert({image.rgb[i], image.rgb[i + 1], image.rgb[i + 2]});
  return colours;
}

// Draws one frame of the Background page, which only clears, with the colour as the window's
// background.
void RenderCleared(TForm1* form, float r, float g, float b) {
  if (form->PageControl1->GetSelection() != kBackgroundPage) {
    form->PageControl1->SetSelection(kBackgroundPage);  // prepares and draws, creating the context
    PumpEvents();
  }
  form->backgroundColor = TRGBA{r, g, b, 1};
  form->GLPanel1->Redraw();
  PumpEvents();
}

// Runs a command while this process keeps serving its windows and the clipboard, as another
// program would run beside it; returns what it printed, or "" when it failed.
std::string RunBeside(const std::string& command) {
  int fds[2];
  if (pipe(fds) != 0) return "";
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) PumpEvents();
  std::string out;
  char buffer[65536];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, n);
  close(fds[0]);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : "";
}

TEST_F(ExportTest, NothingToCaptureBeforeTheFirstFrame) {
  EXPECT_FALSE(form->CaptureFrame().has_value());
}

TEST_F(ExportTest, CaptureHoldsTheFrameColoursAtThePanelSize) {
  const struct {
    std::array<int, 3> expected;
    float r, g, b;
  } rows[] = {
      {{0, 0, 0}, 0, 0, 0},
      {{255, 255, 255}, 1, 1, 1},
      {{51, 101, 255}, 51 / 255.f, 101 / 255.f, 1},
  };
  for (const auto& row : rows) {
    RenderCleared(form, row.r, row.g, row.b);
    const std::optional<RGBImage> frame = form->CaptureFrame();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(form->GLPanel1->GetClientSize(), wxSize(frame->width, frame->height));
    EXPECT_EQ((std::set<std::array<int, 3>>{row.expected}), Colours(*frame));
  }
}

TEST_F(ExportTest, CapturedSizeFollowsThePanelWhenTheSidePanelHides) {
  RenderCleared(form, 1, 1, 1);
  const int before = form->CaptureFrame()->width;
  form->Button4Click(form->Button4);  // "&HIDE>>" resizes the panel and redraws
  PumpEvents();
  const std::optional<RGBImage> frame = form->CaptureFrame();
  ASSERT_TRUE(frame.has_value());
  EXPECT_EQ(form->GLPanel1->GetClientSize(), wxSize(frame->width, frame->height));
  EXPECT_EQ(before + 329 - 10, frame->width);
  EXPECT_EQ((std::set<std::array<int, 3>>{{255, 255, 255}}), Colours(*frame));
}

// A window laid over the drawing area and closed again (as the save dialog is) leaves the
// captured picture as it was rendered.
TEST_F(ExportTest, WindowThatCoveredTheDrawingAreaLeavesNoTrace) {
  RenderCleared(form, 1, 1, 1);
  auto* cover = new wxFrame(nullptr, wxID_ANY, "cover", form->GLPanel1->GetScreenPosition(),
                            wxSize(200, 150));
  cover->SetBackgroundColour(*wxRED);
  ASSERT_TRUE(ShowAndWait(cover));
  cover->Destroy();
  PumpEvents();
  const std::optional<RGBImage> frame = form->CaptureFrame();
  ASSERT_TRUE(frame.has_value());
  EXPECT_EQ((std::set<std::array<int, 3>>{{255, 255, 255}}), Colours(*frame));
}

TEST_F(ExportTest, ClipboardHoldsTheFrameForOtherPrograms) {
  RenderCleared(form, 51 / 255.f, 101 / 255.f, 1);
  form->Button6Click(form->Button6);
  const std::string targets = RunBeside("timeout 20 xclip -selection clipboard -t TARGETS -o");
  const wxSize size = form->GLPanel1->GetClientSize();
  const struct {
    const char* format;
    const char* target;
    ImageFormat encoding;
  } rows[] = {
      {"PNG", "image/png", ImageFormat::png},
      {"BMP", "image/bmp", ImageFormat::bmp},
  };
  for (const auto& row : rows) {
    EXPECT_NE(std::string::npos, targets.find(row.target)) << targets;
    const std::string file = TestOutputDir() + "/export_clipboard." + row.format;
    ASSERT_FALSE(RunBeside(std::string("timeout 20 xclip -selection clipboard -t ") + row.target +
                           " -o > '" + file + "' && echo ok")
                     .empty());
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<std::uint8_t> fileBytes = EncodeImage(*form->CaptureFrame(), row.encoding);
    EXPECT_TRUE(std::string(fileBytes.begin(), fileBytes.end()) == bytes)
        << row.target << " does not hold exactly the picture's file";
    const std::string decoded = RunBeside(std::string("/usr/bin/python3 ") + GLINTARA_DECODE_IMAGE +
                                          " '" + file + "' 0,0 10,10");
    std::ostringstream expected;
    expected << row.format << " " << size.x << " " << size.y << " RGB\n51 101 255\n51 101 255\n";
    EXPECT_EQ(expected.str(), decoded) << row.target;
  }
}

// Copy gives the very picture Save writes at the drawing area's size, antialiased edges and
// blurred samples included: the clipboard's PNG has the saved file's bytes.
TEST_F(ExportTest, CopyGivesThePictureSaveWritesAtTheDrawingAreasSize) {
  struct Row {
    const char* name;
    bool accum;
    int samples;
  };
  UserInput input;
  const auto click = [&](wxWindow* button) {
    input.MoveTo(button->GetScreenRect().GetPosition() + wxPoint(20, 8));
    input.Click();
    PumpEvents();
  };
  for (const Row& row : {Row{"sharp", false, 1}, Row{"blurred", true, 20}}) {
    SCOPED_TRACE(row.name);
    form->CheckBox1->SetValue(row.accum);
    form->SpinEdit1->SetValue(row.samples);
    click(form->Button1);  // RENDER
    ASSERT_FALSE(form->keptFrame.Empty());
    const std::string saved = TestOutputDir() + "/copy_equals_save_" + row.name + ".png";
    std::remove(saved.c_str());
    {
      DialogScript script;
      AnswerSaveDialog answer(saved);
      script.AddExpectation(answer);
      click(form->Button5);
    }
    click(form->Button6);
    const std::string copied = TestOutputDir() + "/copy_equals_save_" + row.name + "_clipboard.png";
    ASSERT_FALSE(RunBeside("timeout 20 xclip -selection clipboard -t image/png -o > '" + copied + "' && echo ok").empty());
    const auto bytes = [](const std::string& path) {
      std::ifstream in(path, std::ios::binary);
      return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string savedBytes = bytes(saved);
    ASSERT_FALSE(savedBytes.empty());
    EXPECT_TRUE(savedBytes == bytes(copied)) << "the clipboard holds another picture than " << saved;
  }
}

}  // namespace
}  // namespace glintara::test
