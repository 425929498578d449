// The main window's picture export: the frame capture, "Save to &file" (the picture drawn
// again offscreen by the render core) and "Copy to c&lipboard" (the frame on screen).
#include "app/form1.h"

#include "app/application.h"
#include "app/clipboard_image.h"
#include "app/dialogs.h"
#include "app/render_progress.h"
#include "app/scoped_flag.h"
#include "render/number_options.h"
#include "image/image_file.h"
#include "render/frame_capture.h"
#include "render/offscreen_frame.h"
#include "render/render_status.h"
#include "scene/errors.h"

#include <wx/glcanvas.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <new>

namespace glintara {

namespace {

// Why there is no picture to export: the rendering context's failure, when there is one.
wxString NoPictureText(const TForm1& form) {
  if (!form.panelFailure.empty()) return wxString::FromUTF8("There is no picture: " + form.panelFailure);
  return "There is no picture yet: press RENDER first.";
}

std::string SizeText(int width, int height) { return std::to_string(width) + " × " + std::to_string(height); }

// The picture the save dialog asked for, of the shown frame's input: its size from the choice,
// its options, written to `path`. Nothing, after a message naming the bad value, when the size
// is not one the program can draw or transparency is asked of a format without it.
std::optional<TPictureInput> ChosenPicture(const TPictureInput& shown, const TPictureChoice& choice,
                                           const std::string& path) {
  TPictureInput input = shown;
  const int factor = choice.size == TPictureChoice::fourTimes ? 4 : choice.size == TPictureChoice::twice ? 2 : 1;
  input.width = shown.width * factor;
  input.height = shown.height * factor;
  if (choice.size == TPictureChoice::typed) {
    const std::optional<TPixelSize> size = ParseSize(choice.typedSize.utf8_string(), kLargestPictureSide);
    if (!size) {
      ShowException("The picture size \"" + choice.typedSize.utf8_string() + "\" is not width × height with sides of 1 to " +
                    std::to_string(kLargestPictureSide) + " pixels, e.g. 3840x2160.");
      return std::nullopt;
    }
    input.width = size->width;
    input.height = size->height;
  }
  if (input.width > kLargestPictureSide || input.height > kLargestPictureSide) {
    ShowException("A picture of " + SizeText(input.width, input.height) + " pixels is larger than " +
                  SizeText(kLargestPictureSide, kLargestPictureSide) + ".");
    return std::nullopt;
  }
  input.antialias = choice.antialias;
  input.transparent = choice.transparent;
  const std::optional<ImageFormat> format = FormatOfName(path);
  if (input.transparent && format && *format != ImageFormat::png && *format != ImageFormat::tiff) {
    ShowException(WrappedMessage("\"" + path + "\" cannot have a transparent background: only PNG and TIFF keep one."));
    return std::nullopt;
  }
  return input;
}

}  // namespace

// The frame is kept as it is drawn, before the panel presents it: afterwards neither GLX
// buffer is sure to hold it. The front buffer shows whatever covers the window (a dialog that
// has just closed, or nothing at all on some servers), and the back buffer is undefined after
// a swap and is made anew when the window's size changes.
void TForm1::KeepFrame() {
  keptFrame.width = keptFrame.height = 0;
  if (!GLPanel1->HasContext()) return;
  const wxSize size = DrawingAreaPixels();
  if (size.x <= 0 || size.y <= 0) return;
  const auto& format = GLPanel1->ChosenFormat();
  const bool doubleBuffered = format ? (format->dwFlags & PFD_DOUBLEBUFFER) != 0
                                     : GLPanel1->GetGLFlags().Contains(GLf_DOUBLEBUFFER);
  ReadRawFrame(size.x, size.y, doubleBuffered ? GL_BACK : GL_FRONT, keptFrame);
}

std::optional<RGBImage> TForm1::CaptureFrame() {
  if (keptFrame.Empty()) return std::nullopt;
  return ToImage(keptFrame);
}

void TForm1::Button5Click(wxObject*) {
  if (keptFrame.Empty()) {
    wxMessageBox(NoPictureText(*this), "Save to file", wxOK | wxICON_INFORMATION, this);
    return;
  }
  // A size or an option that cannot be written is reported, and the dialog opens again with
  // the name and the choice as they were given, until they can be or the user cancels.
  std::string path;
  std::optional<TPictureInput> input;
  while (!input) {
    if (!SaveDialog1.Execute(this, wxString::FromUTF8(SizeText(shownInput.width, shownInput.height)))) return;
    path = ExportFileName(SaveDialog1.FileName.utf8_string(), SaveDialog1.ChosenFormat());
    input = ChosenPicture(shownInput, SaveDialog1.Choice, path);
  }
  std::optional<RGBImage> picture;
  try {
    const wxBusyCursor busy;  // the frame is drawn again: long with many blurred samples or pixels
    picture = RenderExport(*input);
  } catch (const std::bad_alloc&) {
    ShowException("There is not enough memory for a picture of " + SizeText(input->width, input->height) + " pixels.");
    return;
  }
  if (!picture) return;  // no picture, or the export was stopped
  try {
    WriteImageFile(*picture, path);
  } catch (const Exception& e) {
    // The reason names the file, whose name may be longer than the screen is wide.
    ShowException(WrappedMessage(e.what()));
  }
}

std::optional<RGBImage> TForm1::RenderExport(const TPictureInput& input, bool copying) {
  if (!GLPanel1->HasContext() || keptFrame.Empty() || frameRunning) return std::nullopt;
  TFrameReport report;
  std::optional<RGBImage> picture;
  bool closeRequested = false;
  {
    // A long export shows its progress and stops on Esc or STOP as a long frame does.
    const TScopedFlag running(frameRunning);
    // The scene is prepared anew for the picture shown when it has been rebuilt since (a
    // frame stopped or a scene that failed after it); the window's own scene stays as it is.
    std::optional<TPicture> shownScene;
    if (!shownFromScene) shownScene.emplace().Prepare(shownPreparedInput);
    TPicture& source = shownScene ? *shownScene : *this;
    TRenderProgress progress(StatusLine, Button1);
    source.onSample = [&progress](int drawn, int total) { return progress.Sample(drawn, total); };
    const struct Unhook {
      TPicture& picture;
      ~Unhook() { picture.onSample = nullptr; }
    } unhook{source};
    picture = DrawOffscreen(source, input, &report);
    closeRequested = progress.CloseRequested();
  }
  const auto stoppedText = copying ? CopyStoppedText : ExportStoppedText;
  StatusLine->SetLabel(report.stopped ? stoppedText(report.drawn, report.samples)
                                      : wxString::FromUTF8(RenderStatusText(lastFrame)));
  if (report.stopped) picture.reset();
  if (projectionStale) {
    SetProjection(GLPanel1);
    resizeRedraw.StartOnce(kResizeSettleMs);
  }
  if (closeRequested) CallAfter([this] { Close(); });
  return picture;
}

// The copy is the picture Save writes at the drawing area's size, drawn again offscreen the
// same way (its edges antialiased as the save dialog's choice says), not the frame read from
// the screen, whose edges differ.
void TForm1::Button6Click(wxObject*) {
  if (keptFrame.Empty()) {
    wxMessageBox(NoPictureText(*this), "Copy to clipboard", wxOK | wxICON_INFORMATION, this);
    return;
  }
  std::optional<RGBImage> picture;
  {
    const wxBusyCursor busy;
    picture = RenderExport(shownInput, true);
  }
  if (picture) CopyImageToClipboard(*picture);
}

}  // namespace glintara
