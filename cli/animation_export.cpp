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

// The result starts as written (status 0, stoppedAfter -1), and just the stop and the two handlers
// change that. The writer lives inside the try, so when drawing or encoding throws it is destroyed
// before a handler fills in the reason.
TAnimationResult WriteAnimation(const TPictureInput& input, const std::string& path, bool showProgress,
                                const std::function<bool()>& stopRequested) {
  const double fps = input.animation.fps;
  const int frames = FrameCount(fps, input.duration);
  TAnimationResult result;
  result.frames = frames;
  try {
    std::optional<TAnimationWriter> writer;
    writer.emplace(path, input.width, input.height, input.transparent, input.animation);
    TProgressLine progress(stderr, showProgress && !input.quiet, "Frame");
    progress.Show(0, frames);
    RenderFrames(
        input, fps, frames,
        [&](int k, RGBImage&& frame) {
          // The frame is moved into the writer, so nothing here may touch it afterwards. k counts
          // from 0, hence k + 1 frames are done: after the first of 60 the line shows 1 of 60.
          writer->AddFrame(std::move(frame));
          progress.Show(k + 1, frames);
          return !stopRequested();
        },
        [&](int, int, int) { return !stopRequested(); });
    // Asked once more after the loop, because a stop can arrive after the last callback. The count
    // is read before Cancel.
    if (stopRequested()) {
      result.stoppedAfter = writer->FramesAdded();
      writer->Cancel();
      result.status = 1;
      result.reason = "stopped after " + std::to_string(result.stoppedAfter) + " of " + std::to_string(frames) +
                      " frames; nothing written";
    } else {
      writer->Finish();
    }
  } catch (const std::bad_alloc&) {
    // bad_alloc is itself a std::exception, so its handler has to stand before the general one to
    // be reached.
    result.status = 1;
    result.reason = "not enough memory for frames of " + std::to_string(input.width) + " × " +
                    std::to_string(input.height) + " pixels";
  } catch (const std::exception& e) {
    result.status = 1;
    result.reason = e.what();
  }
  return result;
}

int RunAnimation(const TPictureInput& input, const std::string& path) {
  // Declared outside the try, so it outlives the context and can still be asked below.
  const TStopSignals signals;
  TAnimationResult result;
  try {
    const THeadlessContext context;
    result = WriteAnimation(input, path, true, [&signals] { return signals.Received() != 0; });
  } catch (const std::exception& e) {
    result.status = 1;
    result.reason = e.what();
  }
  if (result.status != 0) std::fprintf(stderr, "glintara: %s\n", result.reason.c_str());
  // The test is >= 0 because a stop before the first frame gives 0. The reason is printed first,
  // since the process ends here.
  if (result.stoppedAfter >= 0) signals.EndAsSignalled();
  return result.status;
}

}  // namespace glintara
