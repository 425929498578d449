// The main window's "Export animation…": the scene of the frame on screen drawn again offscreen
// frame after frame, each handed to the animation writer, which encodes on its own thread;
// progress in the status line, and Esc or STOP as for a long frame.
#include "app/form1.h"

#include "app/animation_dialog.h"
#include "app/application.h"
#include "app/dialogs.h"
#include "app/render_progress.h"
#include "app/scoped_flag.h"
#include "render/number_options.h"
#include "image/animation_writer.h"
#include "render/animation_frames.h"
#include "render/frame_sampling.h"
#include "render/offscreen_frame.h"
#include "render/parameters.h"
#include "render/render_status.h"
#include "scene/errors.h"

#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include <new>

namespace glintara {
namespace {

// The number typed for the table's row, or nothing after a message naming the box and value.
std::optional<double> RowNumber(const char* row, const char* box, const wxString& typed) {
  const TParameter& parameter = Parameter(row);
  const std::optional<double> number = ParseDouble(typed.utf8_string());
  if (number && *number >= parameter.least && *number <= parameter.most) return number;
  TParameterValue least, most;
  least.numbers[0] = parameter.least;
  most.numbers[0] = parameter.most;
  ShowException(std::string(box) + " \"" + typed.utf8_string() + "\" is not a number from " +
                ParameterText(parameter, least) + " to " + ParameterText(parameter, most) + ".");
  return std::nullopt;
}

// The animation the dialog asked for, of the shown frame's input; nothing after a message
// naming the bad value.
std::optional<TPictureInput> ChosenAnimation(const TPictureInput& shown, const TAnimationChoice& choice) {
  TPictureInput input = shown;
  const std::optional<TPixelSize> size = ParseSize(choice.size.utf8_string(), kLargestPictureSide);
  if (!size) {
    ShowException("The frame size \"" + choice.size.utf8_string() + "\" is not width × height with sides of 1 to " +
                  std::to_string(kLargestPictureSide) + " pixels, e.g. 640x360.");
    return std::nullopt;
  }
  input.width = size->width;
  input.height = size->height;
  const std::optional<double> fps = RowNumber("fps", "The frames per second", choice.fps);
  if (!fps) return std::nullopt;
  const std::optional<double> duration = RowNumber("duration", "The duration", choice.duration);
  if (!duration) return std::nullopt;
  const std::optional<double> shutter = RowNumber("shutter", "The shutter", choice.shutter);
  if (!shutter) return std::nullopt;
  input.animation.fps = *fps;
  input.duration = *duration;
  input.shutter = *shutter;
  return input;
}

}  // namespace

void TForm1::Button11Click(wxObject*) {
  if (keptFrame.Empty() || !GLPanel1->HasContext()) {
    const wxString why = panelFailure.empty() ? wxString("There is no picture yet: press RENDER first.")
                                              : wxString::FromUTF8("There is no picture: " + panelFailure);
    wxMessageBox(why, "Export animation", wxOK | wxICON_INFORMATION, this);
    return;
  }
  if (frameRunning) return;
  if (!AnimationDialog1.Execute(this, wxString::Format("%dx%d", shownInput.width, shownInput.height))) return;
  const std::optional<TPictureInput> input = ChosenAnimation(shownInput, AnimationDialog1.Choice);
  if (!input) return;
  const std::string path = AnimationDialog1.Path();
  const double fps = input->animation.fps;
  const int frames = FrameCount(fps, input->duration);
  int done = 0;
  bool stopped = false, closeRequested = false;
  try {
    TAnimationWriter writer(path, input->width, input->height, input->transparent, input->animation);
    {
      const TScopedFlag running(frameRunning);
      TRenderProgress progress(StatusLine, Button1);
      // The progress counts samples over the whole animation (a foam frame is one).
      int perFrame = 1;
      onSample = [&](int drawn, int total) {
        perFrame = total;
        return progress.Sample(done * total + drawn, frames * total);
      };
      const struct Unhook {
        TForm1& form;
        ~Unhook() { form.onSample = nullptr; }
      } unhook{*this};
      for (; done < frames && !stopped; ++done) {
        TFrameReport report;
        RGBImage frame = DrawOffscreen(*this, FrameInput(*input, fps, done), &report);
        stopped = report.stopped || !progress.Sample((done + 1) * perFrame, frames * perFrame);
        if (!report.stopped) writer.AddFrame(std::move(frame));
      }
      closeRequested = progress.CloseRequested();
    }
    if (stopped) {
      writer.Cancel();
      StatusLine->SetLabel(wxString::Format("Animation stopped at frame %d of %d: nothing written", done, frames));
    } else {
      writer.Finish();
      StatusLine->SetLabel(wxString::FromUTF8("Animation written: " + std::to_string(frames) + " frames to " + path));
    }
  } catch (const std::bad_alloc&) {
    StatusLine->SetLabel(wxString::FromUTF8(RenderStatusText(lastFrame)));
    ShowException("There is not enough memory for frames of " + std::to_string(input->width) + " × " +
                  std::to_string(input->height) + " pixels.");
  } catch (const Exception& e) {
    StatusLine->SetLabel(wxString::FromUTF8(RenderStatusText(lastFrame)));
    ShowException(WrappedMessage(e.what()));  // the writer's reason names the file
  }
  if (projectionStale) {
    SetProjection(GLPanel1);
    resizeRedraw.StartOnce(kResizeSettleMs);
  }
  if (closeRequested) CallAfter([this] { Close(); });
}

}  // namespace glintara
