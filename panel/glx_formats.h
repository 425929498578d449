// The GLX side of pixel formats: the formats a screen offers, described in descriptor terms,
// and the X colormap that installs a logical palette on a window.
#pragma once

#include "panel/palette.h"
#include "panel/pixelformat.h"

#include <optional>
#include <vector>

struct _XDisplay;

namespace glintara {

// Every window-capable GLX framebuffer configuration of the display's default screen that has
// an X visual.
std::vector<TFormatDescription> AvailableFormats(_XDisplay* display);

// The full description of the configuration with this id, or nothing when it cannot be read.
std::optional<TFormatDescription> DescribeFormat(_XDisplay* display, int configId);

// Creates an X colormap for the configuration's visual holding the palette entries, installs
// it on the window and returns it (0 when the visual takes no writable colormap). The caller
// owns the colormap and frees it with FreePalette.
unsigned long InstallPalette(_XDisplay* display, unsigned long window, int configId,
                             const std::vector<TPaletteEntry>& entries);
void FreePalette(_XDisplay* display, unsigned long colormap);

}  // namespace glintara
