// The status line under the drawing area: what the last frame drew and how long it took,
// recorded by the frame and turned into the line's text.
#pragma once

#include <string>

namespace glintara {

// What one frame drew.
struct TFrameReport {
  enum Kind {
    noScene,     // nothing prepared yet: the frame only cleared
    cleared,     // the Background page: the frame only cleared
    incomplete,  // page 0 or 1 after a prepare that failed: the frame only cleared
    outline,     // samples of the outline scene
    foam,        // one pass of the foam scene
  } kind = noScene;
  int samples = 0;          // passes over the tree (outline: N + 1)
  bool accumulated = false; // outline: blended in the accumulation buffer
  int scheme = 0;           // outline, accumulated: index of "Accum attenuation"
  double seconds = 0;       // wall time of the frame, glFinish included
  bool stopped = false;     // outline: the sample hook stopped the frame after `drawn` samples
  int drawn = 0;            // outline: samples drawn (samples unless stopped)
  std::string warning;      // what the scene could not show as asked (TPicture::warning)
};

// One line, e.g. "21 samples, blurred (Linear) in 0.42 s" or "Foam: 1 pass in 0.01 s", with the
// report's warning after a semicolon when there is one.
std::string RenderStatusText(const TFrameReport& report);

}  // namespace glintara
