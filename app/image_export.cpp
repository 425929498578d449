// The main window's picture export: the frame capture, "Save to &file" (the picture drawn
// again offscreen by the render core) and "Copy to c&lipboard" (the frame on screen).
#include "app/form1.h"

#include "app/application.h"
#include "app/clipboard_image.h"
#include "app/dialogs.h"
#include "image/image_file.h"
#include "render/frame_capture.h"
#include "render/offscreen_frame.h"
#include "scene/errors.h"

#include <wx/glcanvas.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

namespace glintara {

namespace {

// Why there is no picture to export: the rendering context's failure, when there is one.
wxString NoPictureText(const TForm1& form) {
  if (!form.panelFailure.empty()) return wxString::FromUTF8("There is no picture: " + form.panelFailure);
  return "There is no picture yet: press RENDER first.";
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
  if (!SaveDialog1.Execute(this)) return;
  std::optional<RGBImage> picture;
  {
    const wxBusyCursor busy;  // the frame is drawn again: long with many blurred samples
    picture = RenderExport();
  }
  if (!picture) return;
  const std::string name = ExportFileName(SaveDialog1.FileName.utf8_string(), SaveDialog1.ChosenFormat());
  try {
    WriteImageFile(*picture, name);
  } catch (const Exception& e) {
    // The reason names the file, whose name may be longer than the screen is wide.
    ShowException(WrappedMessage(e.what()));
  }
}

std::optional<RGBImage> TForm1::RenderExport() {
  if (!GLPanel1->HasContext() || keptFrame.Empty()) return std::nullopt;
  RawFrame frame;
  DrawOffscreen(*this, shownInput, frame);
  return ToImage(frame);
}

void TForm1::Button6Click(wxObject*) {
  const std::optional<RGBImage> frame = CaptureFrame();
  if (!frame) {
    wxMessageBox(NoPictureText(*this), "Copy to clipboard", wxOK | wxICON_INFORMATION, this);
    return;
  }
  CopyImageToClipboard(*frame);
}

}  // namespace glintara
