// The samples of a frame by mode and moment, the moments of a frame's shutter, and the frame
// times of an animation looping over the scene's second.
#include "render/frame_sampling.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace glintara {
namespace {

// t wrapped into [0, 1).
double InSecond(double t) {
  const double wrapped = t - std::floor(t);
  return wrapped < 1.0 ? wrapped : 0.0;
}

}  // namespace

TFrameSampling FrameSampling(const TPictureInput& input) {
  TFrameSampling sampling;
  if (input.mode == kOutlinePage) {
    if (input.time < 0) {
      sampling.count = input.subdivisions + 1;
      sampling.summed = input.accumulate;
    } else if (input.frameInterval > 0) {
      sampling.count = std::max(1, input.subdivisions);
      sampling.summed = sampling.count > 1;
    }
  }
  sampling.jittered = sampling.summed && input.antialias;
  sampling.multisampled = input.antialias && !(sampling.jittered && sampling.count >= kJitterAntialiasSamples);
  return sampling;
}

double SampleTime(const TPictureInput& input, int j, int count) {
  assert(input.time >= 0 && count >= 1 && j >= 0 && j < count);
  const double shutter = std::clamp(input.shutter, 0.0, 1.0);
  // The end of the second is a moment of its own; only samples past it wrap.
  const double t = input.time + shutter * std::max(input.frameInterval, 0.0) * j / count;
  return t <= 1.0 ? t : InSecond(t);
}

int FrameCount(double fps, double seconds) {
  assert(std::isfinite(fps) && fps > 0 && std::isfinite(seconds) && seconds > 0);
  return std::max(1L, std::lround(fps * seconds));
}

double FrameTime(int k, double fps) {
  assert(k >= 0 && fps > 0);
  return InSecond(k / fps);
}

}  // namespace glintara
