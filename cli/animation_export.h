// `glintara --animate OUT`: the scene's frames drawn on the headless context while the
// animation writer encodes them on its own thread, with progress and a clean stop.
#pragma once

#include "render/picture_input.h"

#include <functional>
#include <string>

namespace glintara {

// Draws FrameCount(fps, duration) frames of the checked input and writes them to `path` (WebP,
// GIF, MP4 or numbered PNG frames, by the name), showing progress on stderr when it is a
// terminal and input.quiet is off. Returns 0 written, or 1 with the reason on stderr when the
// GL, the encoder or the file failed; nothing is written then. SIGINT or SIGTERM stops it
// between samples: the writer is cancelled, nothing is written, and the process ends as that
// signal ends it.
int RunAnimation(const TPictureInput& input, const std::string& path);

// How writing an animation went: status 0 written, 1 not (`reason` says why, one line without
// the program's name; nothing written); stoppedAfter counts the frames encoded before a stop,
// -1 when not stopped.
struct TAnimationResult {
  int status = 0;
  std::string reason;
  int frames = 0;
  int stoppedAfter = -1;
};

// The same on the current context, without signals: stopRequested is asked between samples
// and frames; the progress line shows when showProgress and input.quiet is off.
TAnimationResult WriteAnimation(const TPictureInput& input, const std::string& path, bool showProgress,
                                const std::function<bool()>& stopRequested);

}  // namespace glintara
