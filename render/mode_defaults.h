// The settings each render mode starts from when its page is selected, and the page indices
// that are the render modes.
#pragma once

#include "render/scene_settings.h"
#include "scene/globj.h"

namespace glintara {

// The render modes, by page index of the page control.
constexpr int kOutlinePage = 0;
constexpr int kFoamPage = 1;
constexpr int kBackgroundPage = 2;

// Loads the defaults of the mode on `page` into `settings`:
//   outline: every row to its outline default (the parameter table's defaultValue);
//   foam: every row to its foam default (foamDefault), except rotationVector.z, which keeps
//   its value;
//   background: only textureColor, to a copy of `backgroundColor` (all four components).
// Any other page changes nothing.
void LoadModeDefaults(TSceneSettings& settings, int page, const TRGBA& backgroundColor);

}  // namespace glintara
