// The weights with which the samples of a motion-blurred frame enter the accumulation buffer,
// under the four schemes of "Accum attenuation", and the clamp of the first-pass weight.
#pragma once

namespace glintara {

// Index of the "Accum attenuation" radio group; any other index accumulates nothing.
enum TAccumScheme : int {
  accumNone = 0,            // 1 / (N + 1) each
  accumSelectedFirst = 1,   // w first (loaded), then (1 − w) / N each
  accumLinear = 2,          // 2 / (N + 1) falling by 2 / (N (N + 1)) to 0 at the last sample
  accumExponent = 3,        // w (1 + q^N) first, each next one q times the previous, q = 1 − w
};

// The first-pass weight as typed, made usable: not ≥ 0 (negative or NaN) gives 0, above 1
// gives 0.9 (exactly 1 stays 1), rounded to single precision.
float ClampFirstWeight(double typed);

// What one sample does to the accumulation buffer.
struct TAccumStep {
  enum Op { skip, load, accum } op;
  float weight;
};

// The weight sequence of one frame of N + 1 samples. w, the step d and the ratio q are single
// precision, each formed in double and rounded once, so the sums match the ones the frame
// drawing always used.
class TAccumWeights {
 public:
  // samples: N ≥ 1. firstWeight: the clamped box value, read by schemes 1 to 3 only.
  TAccumWeights(int scheme, int samples, float firstWeight);
  // The step of sample i = 1, 2, …, N + 1; call once per sample, in order.
  TAccumStep Next();

 private:
  int scheme_;
  int n_;
  int i_ = 0;     // samples handed out so far
  float w_ = 0;   // running weight of schemes 1 to 3
  float d_ = 0;   // step of "Linear"
  float q_ = 0;   // ratio of "Exponent"
};

}  // namespace glintara
