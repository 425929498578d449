// The outline mode's scene: extruded TrueType letters of the text under a plasma texture, with
// a recolourer and a jumper that animate them, all owned by the text.
#include "app/form1.h"

#include "fonts/ttfont.h"
#include "scene/movers.h"
#include "scene/recolorer.h"
#include "scene/texture.h"

#include <wx/strconv.h>
#include <wx/textctrl.h>

#include <string>

namespace glintara {
namespace {

constexpr float kExtrusion = 0.07f;       // depth of the letters
constexpr float kChordalDeviation = 0.05f;  // largest distance of a glyph's chords from its curves

// The text as the font's 8-bit codes (Windows-1252); a character the code page lacks becomes
// "?".
std::string FontCodes(const wxString& text) {
  static wxCSConv codePage(wxFONTENCODING_CP1252);
  std::string codes;
  for (const wxUniChar c : text) {
    char byte = '?';
    const wchar_t wide[2] = {static_cast<wchar_t>(c.GetValue()), 0};
    if (codePage.FromWChar(&byte, 1, wide, 1) != 1) byte = '?';
    codes += byte;
  }
  return codes;
}

}  // namespace

void TForm1::BuildOutlineBranch() {
  const TSceneSettings& s = SceneSettings;
  auto* texture = new tglPlasmatic(0, s.textureColor.r, s.textureColor.g, s.textureColor.b, s.textureColor.a);
  sceneRoot->Add(texture);
  plasmaTexture = texture;
  plasmaTexture->visible = true;

  // Throws "CANT CREATE TT FONT"; the prepare then ends with the root and the texture only.
  auto* font = new tglTTfont(0, kExtrusion, kChordalDeviation, FontDialog1.FaceName().utf8_string());
  sceneRoot->Add(font);

  auto* text = new tglTTString(0, s.position.x, s.position.y, s.position.z, s.letterScale.x, s.letterScale.y,
                               s.letterScale.z, FontCodes(Edit1->GetValue()), font);
  text->materialParts = MaterialPart::ambient | MaterialPart::diffuse | MaterialPart::specular;
  plasmaTexture->Add(text);
  outlineText = text;

  auto* recolorer = new tglrecolorer(1);
  recolorer->visible = false;
  outlineText->Add(recolorer);
  recolorer->StartRecolor(0.1f, 0.1f, 0.1f, 1.0f, animSecond);
  recolorer->Attach(outlineText);
  textRecolorer = recolorer;

  animTime = 0;
  auto* jumper = new tgljumper(0, 0, 0, 0);
  jumper->visible = false;
  outlineText->Add(jumper);
  jumper->Attach(outlineText);
  textJumper = jumper;
}

}  // namespace glintara
