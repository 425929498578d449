// The outline mode's scene: extruded TrueType letters of the text under a plasma texture, with
// a recolourer and a jumper that animate them, all owned by the text.
#include "render/picture.h"

#include "fonts/ttfont.h"
#include "scene/movers.h"
#include "scene/recolorer.h"
#include "scene/texture.h"

namespace glintara {
namespace {

constexpr float kExtrusion = 0.07f;       // depth of the letters
constexpr float kChordalDeviation = 0.05f;  // largest distance of a glyph's chords from its curves

}  // namespace

void TPicture::BuildOutlineBranch(const TPictureInput& input) {
  const TSceneSettings& s = input.settings;
  auto* texture = new tglPlasmatic(0, s.textureColor.r, s.textureColor.g, s.textureColor.b, s.textureColor.a);
  sceneRoot->Add(texture);
  plasmaTexture = texture;
  plasmaTexture->visible = true;

  // Throws "CANT CREATE TT FONT: …"; the prepare then ends with the root and the texture only.
  auto* font =
      new tglTTfont(0, kExtrusion, kChordalDeviation, input.outlineFace, input.bevel, input.outlineFontFile);
  sceneRoot->Add(font);

  auto* text = new tglTTString(0, s.position.x, s.position.y, s.position.z, s.letterScale.x, s.letterScale.y,
                               s.letterScale.z, input.text, font);
  text->kerning = input.kerning;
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
