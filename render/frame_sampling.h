// How an outline frame samples the scene's second: which moments it draws, whether they are
// summed, jittered and multisampled; and the moments of an animation's frames.
#pragma once

#include "render/picture_input.h"

namespace glintara {

// From this many summed samples on, their sub-pixel jitter alone smooths the edges: they are
// drawn single-sampled. Fewer summed samples (and every unsummed picture) are multisampled
// when antialiased.
constexpr int kJitterAntialiasSamples = 8;

// The samples of one frame of `input`.
struct TFrameSampling {
  int count = 1;              // samples drawn, ≥ 1
  bool summed = false;        // weighed into the accumulation sum (else drawn over each other)
  bool jittered = false;      // each moved by its sub-pixel offset (SampleJitter)
  bool multisampled = false;  // drawn with several samples per pixel
};

// The outline mode's whole second (time < 0): N + 1 samples, summed and jittered with "Accum";
// a still at a time: one; a frame: `subdivisions` samples, summed when more than one. The foam
// mode has no motion: one sample, whatever the time.
TFrameSampling FrameSampling(const TPictureInput& input);

// The moment of sample j (0 … count − 1) of a still or frame at input.time ≥ 0, seconds into
// the scene's second: time + shutter · frameInterval · j / count, past 1 wrapped to the
// second's start (1 itself is its end).
double SampleTime(const TPictureInput& input, int j, int count);

// Frames of an animation of `seconds` at `fps` frames per second: fps · seconds rounded, at
// least 1. Both must be positive and finite (asserted).
int FrameCount(double fps, double seconds);
// The moment of frame k at `fps`: k / fps, wrapped into the scene's second (0 … 1).
double FrameTime(int k, double fps);

}  // namespace glintara
