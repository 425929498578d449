// The per-mode defaults of the seven settings rows: outline, foam (rotation z kept) and the
// Background page's borrowed colour.
#include "render/mode_defaults.h"

namespace glintara {

void LoadModeDefaults(TSceneSettings& settings, int page, const TRGBA& backgroundColor) {
  switch (page) {
    case kOutlinePage:
      settings = TSceneSettings{};
      break;
    case kFoamPage:
      settings.position = {0, 0, 0};
      settings.moveVector = {0.05f, 0.05f, 0.05f};          // balls deviation
      settings.rotationVector.x = 0.08f;                    // smallest ball radius
      settings.rotationVector.y = 0.13f;                    // largest ball radius
      settings.jumpVector = {10, 0, 0};                     // specular shininess
      settings.letterScale = {1.5f, 1.5f, 1.5f};
      settings.textureColor = {0.5f, 0.5f, 0.5f, 1};        // ambient and diffuse colour
      settings.objectColor = {0.8f, 0.2f, 0.2f, 1};         // specular colour
      break;
    case kBackgroundPage:
      settings.textureColor = backgroundColor;
      break;
  }
}

}  // namespace glintara
