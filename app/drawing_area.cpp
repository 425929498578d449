// The drawing area as the render core's client: the panel's set-up, resize, prepare and draw
// notifications passed to the window's TPicture with the input gathered from the controls.
#include "app/form1.h"

#include "window_core/number_text.h"
#include "app/radio_group.h"
#include "app/render_progress.h"
#include "app/scoped_flag.h"
#include "window_core/spin_text.h"
#include "render/accum_weights.h"
#include "render/frame_capture.h"
#include "render/mode_defaults.h"
#include "render/outline_text.h"
#include "scene/random.h"

#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace glintara {
namespace {

// Frames of at least this many samples (about 50 ms and more) show the busy cursor; below,
// putting it up and down would cost more than a tenth of the frame.
constexpr int kBusySamples = 500;
constexpr int kBusyBlurredSamples = 50;

// N: while the box is being edited, its text as it would be brought into range, so a value
// typed but not yet confirmed (0, negative, huge) neither divides by zero nor runs an endless
// series; otherwise its value, which its three characters cannot always show (1000).
int Subdivisions(const wxSpinCtrl* box) {
  const int least = box->GetMin(), most = box->GetMax();
  if (box->HasFocus()) return SpinBoxValue(box->GetTextValue().ToStdString(), least, most);
  return std::clamp(box->GetValue(), least, most);
}

// A spin box's value as its text says, while it may still hold an unconfirmed entry.
int SpinValue(const wxSpinCtrl* box) {
  return SpinBoxValue(box->GetTextValue().ToStdString(), box->GetMin(), box->GetMax());
}

// The seed every scene preparation takes: GLINTARA_SEED when it holds a decimal number (so a
// window's picture can be made again, by the command line's --seed), else the clock's.
std::uint32_t NextSceneSeed() {
  const char* fixed = std::getenv("GLINTARA_SEED");
  std::uint32_t seed = 0;
  if (fixed != nullptr) {
    const char* end = fixed + std::strlen(fixed);
    const auto [rest, error] = std::from_chars(fixed, end, seed);
    if (error == std::errc() && rest == end && rest != fixed) return seed;
  }
  return ClockSeed();
}

}  // namespace

void TForm1::CreateStatusLine() {
  StatusLine = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxSize(-1, kStatusLineHeight),
                                wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END, "StatusLine");
}

TPictureInput TForm1::PictureInput() {
  TPictureInput input;
  input.mode = PageControl1->GetSelection();
  input.text = Edit1->GetValue().utf8_string();
  input.settings = SceneSettings;
  input.outlineFace = FontDialog1.FaceName().utf8_string();
  input.fontFile = outlineFontFile;
  input.kerning = CheckBox3->GetValue();
  // The box is on the Glintara page: the foam page keeps the scene's placing.
  input.frame = input.mode == kOutlinePage && CheckBox4->GetValue() ? frameFit : frameScene;
  input.material = CheckBox5->GetValue() ? materialPlain : materialPlasma;
  input.bevel.width = static_cast<float>(SpinEdit4->GetValue());
  input.bevel.profile = static_cast<BevelProfile>(std::max(0, ComboBox1->GetSelection()));
  input.foamFontFile = foamFontFile;
  input.subdivisions = Subdivisions(SpinEdit1);
  input.accumulate = CheckBox1->GetValue();
  input.scheme = RadioGroup2->ItemIndex();
  input.firstWeight = ClampFirstWeight(SafeStrToFloat(Edit5->GetValue().ToStdString()));
  input.ballsPerUnit = SpinValue(SpinEdit2);
  input.ballQuality = SpinValue(SpinEdit3);
  input.kind = RadioGroup4->ItemIndex();
  input.multicolored = CheckBox2->IsChecked();
  input.background = backgroundColor;
  input.view = viewAngles;
  input.seed = sceneSeed;
  input.antialias = SaveDialog1.Choice.antialias;  // blurred samples jittered on screen too
  const wxSize size = DrawingAreaPixels();
  input.width = size.x;
  input.height = size.y;
  return input;
}

wxSize TForm1::DrawingAreaPixels() const {
  return GLPanel1->GetClientSize() * GLPanel1->GetContentScaleFactor();
}

void TForm1::GLPanel1GLInit(wxObject*) { SetUpGL(backgroundColor); }

// A frame being drawn keeps its projection; a size change during it is applied after it. Every
// size change asks for a frame at the new size once the size has settled.
void TForm1::SetProjection(wxObject*) {
  if (frameRunning) {
    projectionStale = true;
    return;
  }
  projectionStale = false;
  const wxSize size = DrawingAreaPixels();
  TPicture::SetProjection(size.x, size.y);
  Refresh(false);
  if (GLPanel1->HasContext()) resizeRedraw.StartOnce(kResizeSettleMs);
}

// A frame at the drawing area's size unless the last frame already has it (a size change that
// drew at once, as HIDE>> does).
void TForm1::ResizeSettled() {
  if (frameRunning) {
    resizeRedraw.StartOnce(kResizeSettleMs);
    return;
  }
  if (!GLPanel1->HasContext() || DrawingAreaPixels() == drawnSize || DrawingAreaPixels() == stoppedSize) return;
  GLPanel1->Redraw();
}

// The shown frame's scene is kept apart from the one built here by its preparation's input, so
// that the picture shown can still be exported after a stopped or failed one (image_export.cpp).
void TForm1::GLPanel1GLPrep(wxObject*) {
  sceneSeed = NextSceneSeed();
  preparedInput = PictureInput();
  shownFromScene = false;
  sceneFailed = true;
  Prepare(preparedInput);
  sceneFailed = false;
}

bool TForm1::GLPanel1GLDraw(wxObject*) {
  // A long frame lets paint requests and the stop keys through (TRenderProgress), never
  // another frame: one asked for inside it is refused.
  if (frameRunning) return false;
  const TPictureInput input = PictureInput();
  if (sceneFailed && !keptFrame.Empty()) {
    // The shown picture stays until a scene can be built again (the message said why).
    DrawKeptFrame(input, keptFrame, input.width, input.height);
    StatusLine->SetLabel("The new picture could not be built: the previous picture is kept");
    return false;
  }
  TFrameReport report;
  bool closeRequested = false;
  {
    const TScopedFlag running(frameRunning);
    std::optional<wxBusyCursor> busy;
    const bool outlineSamples = input.mode == kOutlinePage && sceneRoot != nullptr && outlineText != nullptr;
    if (outlineSamples && input.subdivisions + 1 >= (input.accumulate ? kBusyBlurredSamples : kBusySamples))
      busy.emplace();
    TRenderProgress progress(StatusLine, Button1);
    onSample = [&progress](int drawn, int total) { return progress.Sample(drawn, total); };
    report = DrawFrame(input);
    onSample = nullptr;
    closeRequested = progress.CloseRequested();
  }
  if (report.stopped) {
    // The previous picture goes back where the stopped frame was drawn (stretched over an area
    // whose size changed since), and stays what the window exports.
    stoppedSize = DrawingAreaPixels();
    DrawKeptFrame(input, keptFrame, stoppedSize.x, stoppedSize.y);
    StatusLine->SetLabel(StoppedText(report.drawn, report.samples));
  } else {
    lastFrame = report;
    shownInput = input;
    shownPreparedInput = preparedInput;
    shownFromScene = true;
    stoppedSize = wxSize();
    drawnSize = wxSize(input.width, input.height);
    // The first weight the frame used is shown as it was clamped.
    if (lastFrame.kind == TFrameReport::outline && lastFrame.accumulated && lastFrame.scheme != accumNone)
      Edit5->ChangeValue(FloatToFixedText(input.firstWeight));
    // A face chosen and not installed is named with the one drawn instead.
    const bool noted = input.mode == kOutlinePage && !faceNote.empty() && FaceAskedFor(input);
    StatusLine->SetLabel(wxString::FromUTF8(RenderStatusText(lastFrame)) + (noted ? wxString::FromUTF8(" — " + faceNote) : wxString()));
  }
  if (projectionStale) {
    SetProjection(GLPanel1);
    resizeRedraw.StartOnce(kResizeSettleMs);
  }
  if (closeRequested) CallAfter([this] { Close(); });
  return !report.stopped;
}

}  // namespace glintara
