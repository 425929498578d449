// Page changes (the render mode is the active page), the "&RENDER" button and the "Accu&m"
// check box: which user actions rebuild the scene and which only redraw it, the report of a
// rendering context that could not be made, and Reset to defaults.
#include "render/accum_weights.h"
#include "app/form1.h"
#include "window_core/number_text.h"
#include "render/mode_defaults.h"
#include "render/parameters.h"
#include "window_core/panel_failure.h"
#include "app/radio_group.h"
#include "app/scoped_flag.h"
#include "scene/errors.h"

#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace glintara {

// Loads the new mode's defaults, shows the page's settings row, then rebuilds and draws the
// scene for the new page. A rendering context that cannot be made is reported by the Redraw
// that tried to make it (ReportPanelFailure), once, whichever action that was.
void TForm1::PageControl1Change(wxObject*) {
  const int page = PageControl1->GetSelection();
  LoadModeDefaults(SceneSettings, page, backgroundColor);
  if (page == kOutlinePage) RadioGroup1Click(RadioGroup1);
  if (page == kFoamPage) RadioGroup1Click(RadioGroup3);
  if (page == kBackgroundPage) RadioGroup1Click(RadioGroup5);
  RebuildAndRedraw();
}

void TForm1::RebuildAndRedraw() {
  wxBusyCursor busy;
  if (GLPanel1->HasContext()) GLPanel1->Prepare();
  GLPanel1->Redraw();
}

void TForm1::ReportPanelFailure() {
  panelFailure = PanelFailureMessage(GLPanel1->errorCode(), LastSystemError()) + ": " + GLPanel1->errorText();
  StatusLine->SetLabel(wxString::FromUTF8(panelFailure));
  throw Exception(panelFailure);
}

// Applies the edited boxes to the selected row without a redraw of its own, then rebuilds
// and draws the scene once.
void TForm1::Button1Click(wxObject*) {
  {
    // Cleared however Apply ends, so that a failed Apply cannot silence later ones.
    const TScopedFlag request(renderRequested);
    Button3Click(Button3);
  }
  RebuildAndRedraw();
}

// The attenuation choice and the first-pass weight are usable exactly when blending is on.
// Neither rebuilds nor redraws: the next frame reads the box.
void TForm1::CheckBox1Click(wxObject*) {
  const bool accumulate = CheckBox1->IsChecked();
  RadioGroup2->Enable(accumulate);
  Edit5->Enable(accumulate);
}

// The page shown back to how the program starts it: its settings rows and its own controls
// (outline: subdivisions, Accum with its scheme and weight, kerning, the bevel, the face; foam: balls per unit,
// multicolour, quality, kind, the font file; background: black). Rebuilds and draws when there
// is a picture.
void TForm1::Button10Click(wxObject*) {
  const int page = PageControl1->GetSelection();
  TRadioGroup* list = RadioGroup5;
  const TPictureInput defaults;
  if (page == kOutlinePage) {
    SpinEdit1->SetValue(defaults.subdivisions);
    CheckBox1->SetValue(defaults.accumulate);
    CheckBox1Click(CheckBox1);
    RadioGroup2->SetItemIndex(defaults.scheme);
    Edit5->ChangeValue(FloatToFixedText(Parameter("first-weight").defaultValue.numbers[0]));
    CheckBox3->SetValue(defaults.kerning);
    CheckBox4->SetValue(defaults.frame == frameFit);
    CheckBox5->SetValue(defaults.material == materialPlain);
    SpinEdit4->SetValue(defaults.bevel.width);
    ComboBox1->SetSelection(static_cast<int>(defaults.bevel.profile));
    FontDialog1 = TFontDialog();
    outlineFontFile.clear();
    list = RadioGroup1;
  } else if (page == kFoamPage) {
    SpinEdit2->SetValue(defaults.ballsPerUnit);
    CheckBox2->SetValue(defaults.multicolored);
    SpinEdit3->SetValue(defaults.ballQuality);
    RadioGroup4->SetItemIndex(defaults.kind);
    foamFontFile = defaults.foamFontFile;
    list = RadioGroup3;
  } else {
    backgroundColor = defaults.background;
  }
  LoadModeDefaults(SceneSettings, page, backgroundColor);
  RadioGroup1Click(list);
  if (GLPanel1->needsInit()) return;
  wxBusyCursor busy;
  GLPanel1->Prepare();
  GLPanel1->Redraw();
}

}  // namespace glintara
