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

// The controls' start values, which "Reset to defaults" brings back.
constexpr int kDefaultSubdivisions = 20;       // "Subdivisions:"
constexpr float kDefaultFirstWeight = 0.25f;  // "Weight of first pass"
constexpr int kDefaultBallsPerUnit = 10;
constexpr int kDefaultBallQuality = 8;
constexpr const char* kDefaultFoamFont = "electro.fnt";
constexpr TRGBA kDefaultBackground{0, 0, 0, 1};

// Loads the defaults of the mode on `page` into `settings`:
//   outline: every row to its outline default;
//   foam: every row to its foam default, except rotationVector.z, which keeps its value;
//   background: only textureColor, to a copy of `backgroundColor` (all four components).
// Any other page changes nothing.
void LoadModeDefaults(TSceneSettings& settings, int page, const TRGBA& backgroundColor);

}  // namespace glintara
