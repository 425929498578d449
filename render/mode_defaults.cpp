// The per-mode defaults of the seven settings rows: outline, foam (rotation z kept) and the
// Background page's borrowed colour.
#include "render/mode_defaults.h"

#include "render/parameters.h"

namespace glintara {

void LoadModeDefaults(TSceneSettings& settings, int page, const TRGBA& backgroundColor) {
  switch (page) {
    case kOutlinePage:
      settings = TSceneSettings{};
      break;
    case kFoamPage: {
      const float rotationZ = settings.rotationVector.z;
      for (int row = 0; row < TSceneSettings::kRowCount; ++row) {
        const TParameterValue& value = *SettingsRowParameter(row).foamDefault;
        float* components = settings.Row(row);
        for (int i = 0; i < 3; ++i) components[i] = static_cast<float>(value.numbers[i]);
        if (TSceneSettings::ComponentCount(row) == 4) components[3] = 1;
      }
      settings.rotationVector.z = rotationZ;
      break;
    }
    case kBackgroundPage:
      settings.textureColor = backgroundColor;
      break;
  }
}

}  // namespace glintara
