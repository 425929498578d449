// The drawing area as the render core's client: the panel's set-up, resize, prepare and draw
// notifications passed to the window's TPicture with the input gathered from the controls.
#include "app/form1.h"

#include "app/number_text.h"
#include "app/radio_group.h"
#include "app/scoped_flag.h"
#include "app/spin_text.h"
#include "render/accum_weights.h"
#include "render/mode_defaults.h"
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

constexpr int kMinSubdivisions = 1;  // the range of "Subdivisions:"
constexpr int kMaxSubdivisions = 1000;
// Frames of at least this many samples (about 50 ms and more) show the busy cursor; below,
// putting it up and down would cost more than a tenth of the frame.
constexpr int kBusySamples = 500;
constexpr int kBusyBlurredSamples = 50;

// N: while the box is being edited, its text as it would be brought into range, so a value
// typed but not yet confirmed (0, negative, huge) neither divides by zero nor runs an endless
// series; otherwise its value, which its three characters cannot always show (1000).
int Subdivisions(const wxSpinCtrl* box) {
  if (box->HasFocus()) return SpinBoxValue(box->GetTextValue().ToStdString(), kMinSubdivisions, kMaxSubdivisions);
  return std::clamp(box->GetValue(), kMinSubdivisions, kMaxSubdivisions);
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
  input.kerning = CheckBox3->GetValue();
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
  const wxSize size = GLPanel1->GetClientSize();
  input.width = size.x;
  input.height = size.y;
  return input;
}

void TForm1::GLPanel1GLInit(wxObject*) { SetUpGL(backgroundColor); }

void TForm1::SetProjection(wxObject*) {
  const wxSize size = GLPanel1->GetClientSize();
  TPicture::SetProjection(size.x, size.y);
  Refresh(false);
}

void TForm1::GLPanel1GLPrep(wxObject*) {
  sceneSeed = NextSceneSeed();
  Prepare(PictureInput());
}

void TForm1::GLPanel1GLDraw(wxObject*) {
  // Everything runs on the GUI thread and nothing in a frame dispatches events, so requests
  // made during a frame wait for its end; should a frame ever be asked for inside another,
  // it is refused rather than started in the middle of the first one's samples.
  if (frameRunning) return;
  const TScopedFlag running(frameRunning);
  const TPictureInput input = PictureInput();
  std::optional<wxBusyCursor> busy;
  const bool outlineSamples = input.mode == kOutlinePage && sceneRoot != nullptr && outlineText != nullptr;
  if (outlineSamples && input.subdivisions + 1 >= (input.accumulate ? kBusyBlurredSamples : kBusySamples))
    busy.emplace();
  lastFrame = DrawFrame(input);
  shownInput = input;
  // The first weight the frame used is shown as it was clamped.
  if (lastFrame.kind == TFrameReport::outline && lastFrame.accumulated && lastFrame.scheme != accumNone)
    Edit5->ChangeValue(FloatToFixedText(input.firstWeight));
  StatusLine->SetLabel(RenderStatusText(lastFrame));
}

}  // namespace glintara
