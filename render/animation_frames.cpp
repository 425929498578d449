// Animation frames: one prepared scene drawn at each frame's moment and handed on, frame
// after frame, through the offscreen picture of the stills.
#include "render/animation_frames.h"

#include "render/frame_sampling.h"
#include "render/offscreen_frame.h"
#include "render/offscreen_target.h"
#include "render/picture.h"
#include "scene/errors.h"

#include <cassert>
#include <utility>

namespace glintara {

TPictureInput FrameInput(const TPictureInput& input, double fps, int k) {
  assert(fps > 0);
  TPictureInput frame = input;
  frame.time = FrameTime(k, fps);
  frame.frameInterval = 1.0 / fps;
  return frame;
}

int RenderFrames(const TPictureInput& input, double fps, int frameCount, const TFrameSink& onFrame,
                 const TFrameSampleHook& onSample) {
  assert(fps > 0 && frameCount >= 0);
  TPicture picture;
  {
    const TOffscreenTarget setUp(1, 1);
    picture.SetUpGL(input.background);
    picture.Prepare(input);
  }
  // Every frame has the same size: the blur's sum is made once and kept for the next.
  int handed = 0;
  try {
    for (int k = 0; k < frameCount; ++k) {
      if (onSample) picture.onSample = [&onSample, k](int drawn, int total) { return onSample(k, drawn, total); };
      TFrameReport report;
      RGBImage frame = DrawOffscreen(picture, FrameInput(input, fps, k), &report, true);
      if (report.kind == TFrameReport::incomplete) throw Exception("The scene could not be built");
      if (report.stopped) break;
      ++handed;
      if (!onFrame(k, std::move(frame))) break;
    }
  } catch (...) {
    picture.accumBuffer.Release();
    throw;
  }
  picture.accumBuffer.Release();
  return handed;
}

}  // namespace glintara
