// A compact look for the toolkit's controls, so that the side panel's controls keep their
// small design sizes (buttons 17 pixels high, 23-pixel edit boxes) without being clipped.
#pragma once

namespace glintara {

// Installs the style for the whole screen; later calls do nothing.
void UseCompactControls();

}  // namespace glintara
