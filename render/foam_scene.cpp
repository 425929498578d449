// The foam mode's scene: the text written with the vector font of foamFontFile, every stroke
// a row of jittered balls (or cubes or tetrahedrons), compiled once into the text's list.
#include "render/data_files.h"
#include "app/form1.h"
#include "app/radio_group.h"
#include "app/spin_text.h"
#include "fonts/foamfont.h"
#include "fonts/vfstring.h"
#include "scene/enhcol.h"

#include <wx/checkbox.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <GL/gl.h>

#include <string>

namespace glintara {
namespace {

// A spin box's value as its text says, while it may still hold an unconfirmed entry.
int SpinValue(const wxSpinCtrl* box) {
  return SpinBoxValue(box->GetTextValue().ToStdString(), box->GetMin(), box->GetMax());
}

// The text as the 8-bit character codes the vector font has glyphs for: Latin-1, and "?" for
// a character beyond it.
std::string EightBitText(const wxString& text) {
  std::string codes;
  codes.reserve(text.length());
  for (const wxUniChar c : text) codes.push_back(c.GetValue() < 256 ? static_cast<char>(c.GetValue()) : '?');
  return codes;
}

}  // namespace

// Builds the foam branch under sceneRoot, which the caller has just made with every reference
// cleared. The foam references are set as their objects join the tree, so that after a build
// that ended with an error they name nothing of a freed tree.
//
// Order: font with its settings and callbacks, material (added), the specular switch, font
// (added), text built with the letter scale and the walk started from textureColor, its
// colour and material link, text (added).
void TForm1::BuildFoamBranch() {
  const TSceneSettings& s = SceneSettings;

  glDisable(GL_TEXTURE_2D);
  Owned<tglFoamFont> font(new tglFoamFont(1, FindDataFile(foamFontFile)));
  font->ballsPerUnit = SpinValue(SpinEdit2);
  font->minRadius = s.rotationVector.x;
  font->maxRadius = s.rotationVector.y;
  font->ballQuality = SpinValue(SpinEdit3);
  font->deviation = s.moveVector;
  if (RadioGroup4->ItemIndex() == 1) font->onDrawBall = [this](const TVec3& p, float size) { Cube(p, size); };
  if (RadioGroup4->ItemIndex() == 2) font->onDrawBall = [this](const TVec3& p, float size) { Tetra(p, size); };
  if (CheckBox2->IsChecked()) font->onBallColor = [this](tglFoamFont& f) { multicolor(f); };

  auto* material = new tglenhcol(5, 0, 0, 0);
  sceneRoot->Add(material);
  foamMaterial = material;
  // The colour rows' alpha is not the material's: both parts are opaque.
  material->SetMaterialColor(MaterialPart::ambient | MaterialPart::diffuse, s.textureColor.r, s.textureColor.g,
                             s.textureColor.b, 1);
  material->SetMaterialColor(MaterialPart::specular, s.objectColor.r, s.objectColor.g, s.objectColor.b, 1);
  // The material's specular must carry over to the balls drawn after it.
  resetSpecularAfterDraw = false;
  material->shininess = s.jumpVector.x;

  tglFoamFont* fontInTree = font.release();
  sceneRoot->Add(fontInTree);
  foamFont = fontInTree;

  // Made empty and given its text before the one build that counts: a build at the creation
  // scale would only be thrown away, and with many balls it costs as much as the real one.
  Owned<tglString> text(tglString::Create(2, s.position.x, s.position.y, s.position.z, "", fontInTree));
  text->text = EightBitText(Edit1->GetValue());
  text->scale.x = s.letterScale.x;
  text->scale.y = s.letterScale.y;
  ballColor = s.textureColor;
  text->Rebuild();
  text->SetColor(0.2f, 0.8f, 0.2f, 1);
  text->enhancedColor = material;
  tglString* textInTree = text.release();
  sceneRoot->Add(textInTree);
  foamText = textInTree;
}

}  // namespace glintara
