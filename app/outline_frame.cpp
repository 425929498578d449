// One outline frame: the text, jumper and recolourer reset, then N + 1 samples of the
// one-second animation, drawn over each other or summed with the weights of "Accum attenuation".
#include "app/form1.h"

#include "app/accum_weights.h"
#include "app/number_text.h"
#include "app/spin_text.h"
#include "fonts/ttfont.h"
#include "scene/movers.h"
#include "scene/recolorer.h"

#include <wx/checkbox.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <GL/gl.h>

#include <algorithm>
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

}  // namespace

// Needs outlineText, textJumper and textRecolorer set.
void TForm1::DrawOutlineSamples(TFrameReport& report) {
  const TSceneSettings& s = SceneSettings;
  outlineText->SetColorV(s.objectColor);
  outlineText->SetPosition(s.position.x, s.position.y, s.position.z);
  outlineText->SetRotation(0, 0, 0);
  animTime = 0;
  textJumper->SetRotation(0, 0, 0);
  textJumper->SetPosition(0, 0, 0);
  textJumper->StartMove(s.moveVector.x, s.moveVector.y, s.moveVector.z, s.rotationVector.x,
                        s.rotationVector.y, s.rotationVector.z, animSecond);
  textJumper->SetJump(s.jumpVector.x, s.jumpVector.y, s.jumpVector.z);

  const bool accumulate = CheckBox1->GetValue();
  const int n = Subdivisions(SpinEdit1);
  if (accumulate) {
    textRecolorer->StartRecolor(s.objectColor.r, s.objectColor.g, s.objectColor.b, s.objectColor.a, animSecond);
  } else {
    textRecolorer->StartRecolor(0.1f, 0.1f, 0.0f, 1.0f, animSecond);
  }

  int scheme = 0;
  float w = 0;
  if (accumulate) {
    scheme = RadioGroup2->ItemIndex();
    if (scheme != accumNone) {
      w = ClampFirstWeight(SafeStrToFloat(Edit5->GetValue().ToStdString()));
      Edit5->ChangeValue(FloatToFixedText(w));
    }
  }
  TAccumWeights weights(scheme, n, w);
  if (accumulate) {
    accumBuffer.Clear();
    glReadBuffer(GL_BACK);
    accumBuffer.BeginSeries();
  }

  report.kind = TFrameReport::outline;
  report.samples = n + 1;
  report.accumulated = accumulate;
  report.scheme = scheme;
  std::optional<wxBusyCursor> busy;
  if (n + 1 >= (accumulate ? kBusyBlurredSamples : kBusySamples)) busy.emplace();

  for (int i = 1; i <= n + 1; ++i) {
    animTime = (static_cast<double>(i - 1) / n) * animSecond;
    if (accumulate) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    sceneRoot->Draw();
    if (accumulate) {
      const TAccumStep step = weights.Next();
      if (step.op == TAccumStep::load) accumBuffer.Load(step.weight);
      if (step.op == TAccumStep::accum) accumBuffer.Accum(step.weight);
    }
  }
  if (accumulate) {
    accumBuffer.EndSeries();
    accumBuffer.Return(1.0f);
    accumBuffer.Clear();
  }
}

}  // namespace glintara
