// The outline mode's scene: extruded TrueType letters of the text under a plasma texture (or in
// a plain material), with a recolourer and a jumper that animate them, all owned by the text.
#include "render/picture.h"

#include "fonts/ttfont.h"
#include "render/outline_text.h"
#include "scene/enhcol.h"
#include "render/font_cache.h"
#include "scene/movers.h"
#include "scene/recolorer.h"
#include "scene/errors.h"
#include "scene/texture.h"

#include <cmath>

namespace glintara {
namespace {

// The plain material's parts for a colour c under light 0 and the GL's global ambient (each
// 0.2) and light 0's diffuse (0.75): a face turned straight to the light shows
// 0.2·a + 0.2·a + 0.75·d = c with a = c / 2, and no highlight.
constexpr float kPlainAmbient = 0.5f;
constexpr float kPlainDiffuse = 0.8f / 0.75f;

}  // namespace

void TPicture::BuildOutlineBranch(const TPictureInput& input) {
  const TSceneSettings& s = input.settings;
  const bool plain = input.material == materialPlain;
  tglobj* holder = sceneRoot;  // what the text hangs under: the texture, or the root when plain
  tglenhcol* plainMaterial = nullptr;
  if (!plain) {
    auto* texture = new tglPlasmatic(0, s.textureColor.r, s.textureColor.g, s.textureColor.b, s.textureColor.a);
    sceneRoot->Add(texture);
    plasmaTexture = texture;
    plasmaTexture->visible = true;
    holder = texture;
  } else {
    plainMaterial = new tglenhcol(0, 0, 0, 0);
    sceneRoot->Add(plainMaterial);
    const TRGBA& c = s.objectColor;
    plainMaterial->SetMaterialColor(MaterialPart::ambient, c.r * kPlainAmbient, c.g * kPlainAmbient,
                                    c.b * kPlainAmbient, 1);
    plainMaterial->SetMaterialColor(MaterialPart::diffuse, c.r * kPlainDiffuse, c.g * kPlainDiffuse,
                                    c.b * kPlainDiffuse, 1);
    plainMaterial->SetMaterialColor(MaterialPart::specular, 0, 0, 0, 1);
  }

  // Throws "CANT CREATE TT FONT: …"; the prepare then ends with the root and the texture only.
  const FaceFile face = OutlineFace(input);
  faceNote = SubstituteNote(face);
  // A font of the cache is borrowed; otherwise the tree owns it.
  tglTTfont* font = nullptr;
  if (fontCache != nullptr) {
    font = &fontCache->Font(face, OutlineFaceQuery(input), input.depth, OutlineDeviation(input), input.bevel,
                            input.lang);
  } else {
    font = new tglTTfont(0, input.depth, OutlineDeviation(input), face, OutlineFaceQuery(input), input.bevel);
    font->hanLanguage = input.lang;
    sceneRoot->Add(font);
  }

  auto* text = new tglTTString(0, s.position.x, s.position.y, s.position.z, s.letterScale.x, s.letterScale.y,
                               s.letterScale.z, input.text, font);
  text->kerning = input.kerning;
  text->layout = OutlineTextLayout(input);
  text->materialParts = MaterialPart::ambient | MaterialPart::diffuse | MaterialPart::specular;
  text->enhancedColor = plainMaterial;
  holder->Add(text);
  outlineText = text;
  preparedFont_ = font;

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

void TPicture::FollowDeviation(const TPictureInput& input, const LaidOutText* laid) {
  if (outlineText == nullptr || preparedFont_ == nullptr || input.deviation > 0) return;
  const float wanted = OutlineDeviation(input, laid);
  const auto drawsAt = [wanted](const tglTTfont* font) {
    return font != nullptr && std::abs(font->Deviation() - wanted) <= 1e-3f * wanted;
  };
  if (drawsAt(outlineText->font)) return;
  if (drawsAt(preparedFont_)) {
    outlineText->font = preparedFont_;
    return;
  }
  if (!drawsAt(sizedFont_.get())) {
    outlineText->font = preparedFont_;  // sizedFont_ may be the text's font
    sizedFont_.reset();
    try {
      Owned<tglTTfont> font(new tglTTfont(0, input.depth, wanted, OutlineFace(input), OutlineFaceQuery(input),
                                          input.bevel));
      font->hanLanguage = input.lang;
      sizedFont_ = std::move(font);
    } catch (const Exception&) {
      return;  // drawn with the prepared font's curves
    }
  }
  outlineText->font = sizedFont_.get();
}

}  // namespace glintara
