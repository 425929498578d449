// The animation's pipeline on the command line: the GL draws frame k + 1 while the writer's
// thread encodes frame k; the writer's short queue bounds the frames held in memory.
#include "cli/animation_export.h"

#include "cli/progress_line.h"
#include "cli/stop_signals.h"
#include "image/animation_writer.h"
#include "render/animation_frames.h"
#include "render/frame_sampling.h"
#include "render/headless_context.h"

#include <cstdio>
#include <exception>
#include <new>
#include <optional>

namespace glintara {

int RunAnimation(const TPictureInput& input, const std::string& path) {
  const double fps = input.animation.fps;
  const int frames = FrameCount(fps, input.duration);
  const TStopSignals signals;
  int stoppedAfter = -1;  // frames encoded before a stop signal; -1: not stopped
  try {
    const THeadlessContext context;
    std::optional<TAnimationWriter> writer;
    writer.emplace(path, input.width, input.height, input.transparent, input.animation);
    TProgressLine progress(stderr, !input.quiet, "Frame");
    progress.Show(0, frames);
    RenderFrames(
        input, fps, frames,
        [&](int k, RGBImage&& frame) {
          writer->AddFrame(std::move(frame));
          progress.Show(k + 1, frames);
          return signals.Received() == 0;
        },
        [&](int, int, int) { return signals.Received() == 0; });
    if (signals.Received() != 0) {
      stoppedAfter = writer->FramesAdded();
      writer->Cancel();
    } else {
      writer->Finish();
    }
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "glintara: not enough memory for frames of %d × %d pixels\n", input.width, input.height);
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "glintara: %s\n", e.what());
    return 1;
  }
  if (stoppedAfter >= 0) {
    std::fprintf(stderr, "glintara: stopped after %d of %d frames; nothing written\n", stoppedAfter, frames);
    signals.EndAsSignalled();
  }
  return 0;
}

}  // namespace glintara
