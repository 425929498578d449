// The settings editor: one row of the settings at a time in three edit boxes, a quadratic
// slider under each box, and "&Apply", which stores the boxes and shows the change.
#include "app/form1.h"
#include "render/mode_defaults.h"
#include "window_core/number_text.h"
#include "app/radio_group.h"
#include "window_core/slider_law.h"
#include "fonts/foamfont.h"
#include "fonts/vfstring.h"
#include "scene/enhcol.h"

#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cassert>
#include <cmath>

namespace glintara {
namespace {

// A box's number as the row stores it: the text read in the user's number format (0 for a
// text that is not a number), as a single. A number a single cannot hold (beyond about
// ±3.4e38) counts as 0 too, so that no infinity reaches the picture.
float BoxValue(const wxTextCtrl* box) {
  const float value = static_cast<float>(SafeStrToFloat(box->GetValue().ToStdString()));
  return std::isfinite(value) ? value : 0.0f;
}

// Stores x, y, z into row `index`; for the colour rows only r, g, b. Nothing outside 0 … 6.
void StoreRow(TSceneSettings& settings, int index, float x, float y, float z) {
  if (index < 0 || index >= TSceneSettings::kRowCount) return;
  float* row = settings.Row(index);
  row[0] = x;
  row[1] = y;
  row[2] = z;
}

}  // namespace

// Shows row `index` of the sender's list in the three boxes and moves the sliders to match;
// the click handler of all three lists. With no item selected nothing changes. The row is the
// same for every list: a "Reserved" item of the Background list shows rows 0 … 4, its "Color"
// the borrowed textureColor, which holds the current background colour on that page.
void TForm1::RadioGroup1Click(wxObject* Sender) {
  const auto* group = dynamic_cast<const TRadioGroup*>(Sender);
  assert(group != nullptr);
  const int index = group->ItemIndex();
  if (index < 0 || index >= TSceneSettings::kRowCount) return;
  const float* row = SceneSettings.Row(index);
  Edit2->ChangeValue(FloatToFixedText(row[0]));
  Edit3->ChangeValue(FloatToFixedText(row[1]));
  Edit4->ChangeValue(FloatToFixedText(row[2]));
  SyncSliders();
}

// Moves each slider to the position that stands for its box's value, truncated; the boxes
// keep their exact text (the sliders' change reports are ignored meanwhile).
void TForm1::SyncSliders() {
  syncingSliders = true;
  TrackBar1->SetValue(SliderPosition(SafeStrToFloat(Edit2->GetValue().ToStdString())));
  TrackBar2->SetValue(SliderPosition(SafeStrToFloat(Edit3->GetValue().ToStdString())));
  TrackBar3->SetValue(SliderPosition(SafeStrToFloat(Edit4->GetValue().ToStdString())));
  syncingSliders = false;
}

// Writes the value the moved slider stands for into its box; the row keeps its value until
// Apply.
void TForm1::TrackBar1Change(wxObject* Sender) {
  if (syncingSliders) return;
  const auto* slider = dynamic_cast<const wxSlider*>(Sender);
  assert(slider != nullptr);
  const std::string text = FloatToFixedText(SliderValue(slider->GetValue()));
  wxTextCtrl* box = Sender == TrackBar1 ? Edit2 : (Sender == TrackBar2 ? Edit3 : Edit4);
  box->ChangeValue(text);
}

// Stores the three boxes into the selected row of the active page; on the Foam page also
// pushes them into the living foam scene, on the Background page ("Color") makes them the
// clear colour. Then draws one frame, unless "&RENDER" runs it.
void TForm1::Button3Click(wxObject*) {
  const float x = BoxValue(Edit2), y = BoxValue(Edit3), z = BoxValue(Edit4);
  switch (PageControl1->GetSelection()) {
    case kOutlinePage:
      StoreRow(SceneSettings, RadioGroup1->ItemIndex(), x, y, z);
      break;
    case kFoamPage: {
      const int index = RadioGroup3->ItemIndex();
      StoreRow(SceneSettings, index, x, y, z);
      ApplyToFoamScene(index, x, y, z);
      break;
    }
    case kBackgroundPage:
      if (RadioGroup5->ItemIndex() == 5) {
        SceneSettings.textureColor.r = x;
        SceneSettings.textureColor.g = y;
        SceneSettings.textureColor.b = z;
        backgroundColor = SceneSettings.textureColor;  // the next frame's clear colour
      }
      break;
  }
  if (!renderRequested) GLPanel1->Redraw();
}

// Row `index` of the foam meanings, just stored, pushed into the foam objects that exist;
// the rows the geometry depends on rebuild the text.
void TForm1::ApplyToFoamScene(int index, float x, float y, float z) {
  const auto rebuild = [this] {
    if (foamText == nullptr) return;
    wxBusyCursor busy;
    foamText->Rebuild();
  };
  switch (index) {
    case 1:  // "Balls deviation"
      if (foamFont != nullptr) foamFont->deviation = {x, y, z};
      rebuild();
      break;
    case 2:  // "Min and max radius"
      if (foamFont != nullptr) {
        foamFont->minRadius = x;
        foamFont->maxRadius = y;
      }
      rebuild();
      break;
    case 3:  // "Specular shininess"
      if (foamMaterial != nullptr) foamMaterial->shininess = x;
      break;
    case 4:  // "Letter scale"
      if (foamText != nullptr) {
        foamText->scale.x = x;
        foamText->scale.y = y;
      }
      rebuild();
      break;
    case 5:  // "Ambient&&Diffuse color"
      if (foamMaterial != nullptr) foamMaterial->SetMaterialColor(MaterialPart::ambient | MaterialPart::diffuse, x, y, z, 1);
      break;
    case 6:  // "Specular color"
      if (foamMaterial != nullptr) foamMaterial->SetMaterialColor(MaterialPart::specular, x, y, z, 1);
      break;
  }
}

}  // namespace glintara
