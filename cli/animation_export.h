// `glintara --animate OUT`: the scene's frames drawn on the headless context while the
// animation writer encodes them on its own thread, with progress and a clean stop.
#pragma once

#include "render/picture_input.h"

#include <string>

namespace glintara {

// Draws FrameCount(fps, duration) frames of the checked input and writes them to `path` (WebP,
// GIF, MP4 or numbered PNG frames, by the name), showing progress on stderr when it is a
// terminal and input.quiet is off. Returns 0 written, or 1 with the reason on stderr when the
// GL, the encoder or the file failed; nothing is written then. SIGINT or SIGTERM stops it
// between samples: the writer is cancelled, nothing is written, and the process ends as that
// signal ends it.
int RunAnimation(const TPictureInput& input, const std::string& path);

}  // namespace glintara
