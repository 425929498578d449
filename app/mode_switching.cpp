// Page changes (the render mode is the active page), the "&RENDER" button and the "Accu&m"
// check box: which user actions rebuild the scene and which only redraw it.
#include "render/accum_weights.h"
#include "app/form1.h"
#include "app/number_text.h"
#include "render/mode_defaults.h"
#include "app/panel_failure.h"
#include "app/radio_group.h"
#include "app/scoped_flag.h"
#include "scene/errors.h"

#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace glintara {

// Loads the new mode's defaults, shows the page's settings row, rebuilds and draws the scene
// for the new page, then reports a rendering context that could not be made (also when the
// build failed for want of it). The report quotes errno as the system's last error.
//
// The rebuild before the draw runs only when a context exists: without one the first Redraw
// creates it and builds the scene itself, and a tree built before would need display lists
// that no context can give.
void TForm1::PageControl1Change(wxObject*) {
  const int page = PageControl1->GetSelection();
  LoadModeDefaults(SceneSettings, page, backgroundColor);
  if (page == kOutlinePage) RadioGroup1Click(RadioGroup1);
  if (page == kFoamPage) RadioGroup1Click(RadioGroup3);
  if (page == kBackgroundPage) RadioGroup1Click(RadioGroup5);
  try {
    wxBusyCursor busy;
    if (!GLPanel1->needsInit()) GLPanel1->Prepare();
    GLPanel1->Redraw();
  } catch (const std::exception&) {
    // Without a usable context the scene cannot be built; the context's failure is the news.
    if (GLPanel1->errorCode() == 0) throw;
  }
  if (GLPanel1->errorCode() != 0) throw Exception(PanelFailureMessage(GLPanel1->errorCode(), LastSystemError()));
}

// Applies the edited boxes to the selected row without a redraw of its own, rebuilds the
// scene (only when a context exists: the first Redraw builds it) and draws it once.
void TForm1::Button1Click(wxObject*) {
  {
    // Cleared however Apply ends, so that a failed Apply cannot silence later ones.
    const TScopedFlag request(renderRequested);
    Button3Click(Button3);
  }
  wxBusyCursor busy;
  if (!GLPanel1->needsInit()) GLPanel1->Prepare();
  GLPanel1->Redraw();
}

// The attenuation choice and the first-pass weight are usable exactly when blending is on.
// Neither rebuilds nor redraws: the next frame reads the box.
void TForm1::CheckBox1Click(wxObject*) {
  const bool accumulate = CheckBox1->IsChecked();
  RadioGroup2->Enable(accumulate);
  Edit5->Enable(accumulate);
}

// The page shown back to how the program starts it: its settings rows and its own controls
// (outline: subdivisions, Accum with its scheme and weight, kerning, the face; foam: balls per unit,
// multicolour, quality, kind, the font file; background: black). Rebuilds and draws when there
// is a picture.
void TForm1::Button10Click(wxObject*) {
  const int page = PageControl1->GetSelection();
  TRadioGroup* list = RadioGroup5;
  if (page == kOutlinePage) {
    SpinEdit1->SetValue(kDefaultSubdivisions);
    CheckBox1->SetValue(false);
    CheckBox1Click(CheckBox1);
    RadioGroup2->SetItemIndex(accumNone);
    Edit5->ChangeValue(FloatToFixedText(kDefaultFirstWeight));
    CheckBox3->SetValue(true);
    FontDialog1 = TFontDialog();
    outlineFontFile.clear();
    list = RadioGroup1;
  } else if (page == kFoamPage) {
    SpinEdit2->SetValue(kDefaultBallsPerUnit);
    CheckBox2->SetValue(false);
    SpinEdit3->SetValue(kDefaultBallQuality);
    RadioGroup4->SetItemIndex(0);
    foamFontFile = kDefaultFoamFont;
    list = RadioGroup3;
  } else {
    backgroundColor = kDefaultBackground;
    SetClearColor(backgroundColor.r, backgroundColor.g, backgroundColor.b);
  }
  LoadModeDefaults(SceneSettings, page, backgroundColor);
  RadioGroup1Click(list);
  if (GLPanel1->needsInit()) return;
  wxBusyCursor busy;
  GLPanel1->Prepare();
  GLPanel1->Redraw();
}

}  // namespace glintara
