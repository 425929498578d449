// The main window's picture export: the frame capture, "Save to &file" and "Copy to c&lipboard".
#include "app/form1.h"

#include "app/clipboard_image.h"
#include "app/frame_capture.h"
#include "app/image_file.h"

#include <wx/glcanvas.h>
#include <wx/msgdlg.h>

namespace glintara {

namespace {
const char* const kNoPictureYet = "There is no picture yet: press RENDER first.";
}  // namespace

// The frame is read from the back buffer: on GLX the front buffer shows whatever covers the
// window (a dialog that has just closed, or nothing at all on some servers), while the back
// buffer keeps the last frame rendered until the next frame, which the panel's paint handling
// relies on as well.
std::optional<RGBImage> TForm1::CaptureFrame() {
  if (GLPanel1->needsInit() || GLPanel1->Canvas() == nullptr) return std::nullopt;
  const std::uint32_t code = GLPanel1->errorCode();
  if (code == 1 || code == 2) return std::nullopt;  // no usable context
  const wxSize size = GLPanel1->GetClientSize();
  if (size.x <= 0 || size.y <= 0) return std::nullopt;
  return ReadFrame(size.x, size.y, GL_BACK);
}

void TForm1::Button5Click(wxObject*) {
  if (!CaptureFrame()) {
    wxMessageBox(kNoPictureYet, "Save to file", wxOK | wxICON_INFORMATION, this);
    return;
  }
  if (!SaveDialog1.Execute(this)) return;
  const std::optional<RGBImage> frame = CaptureFrame();
  if (!frame) return;
  WriteImageFile(*frame, ExportFileName(SaveDialog1.FileName.utf8_string()));
}

void TForm1::Button6Click(wxObject*) {
  const std::optional<RGBImage> frame = CaptureFrame();
  if (!frame) {
    wxMessageBox(kNoPictureYet, "Copy to clipboard", wxOK | wxICON_INFORMATION, this);
    return;
  }
  CopyImageToClipboard(*frame);
}

}  // namespace glintara
