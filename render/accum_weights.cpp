// The weights of the samples of a motion-blurred frame, one load and then accumulations,
// and the clamp of the typed first weight.
#include "render/accum_weights.h"

#include <cassert>
#include <cmath>

namespace glintara {

float ClampFirstWeight(double typed) {
  float w = static_cast<float>(typed);
  if (!(w >= 0.0f)) return 0.0f;
  if (w > 1.0f) return 0.9f;
  return w;
}

TAccumWeights::TAccumWeights(int scheme, int samples, float firstWeight)
    : scheme_(scheme), n_(samples), w_(firstWeight) {
  assert(samples >= 1);
  const double n = n_;
  if (scheme_ == accumLinear) {
    w_ = static_cast<float>(2.0 / (n + 1.0));
    d_ = static_cast<float>((2.0 / (n + 1.0) - 2.0 * static_cast<double>(w_)) / n);
  } else if (scheme_ == accumExponent) {
    const double w = w_;
    q_ = static_cast<float>(1.0 - w);
    const double q = q_;
    const double qn = std::pow(q, n);  // 0^N = 0 for N > 0
    // For w ≤ 0 or w too small to move q off 1 the general form divides 0 by 0; its limit
    // w (1 + q^N) is used there, so a first weight of 0 weighs every sample 0 (a black
    // picture) instead of spreading NaN.
    if (1.0 - q == 0.0) {
      w_ = static_cast<float>(w * (1.0 + qn));
    } else {
      w_ = static_cast<float>(w * (2.0 - (w - w * qn) / (1.0 - q)));
    }
  }
}

TAccumStep TAccumWeights::Next() {
  ++i_;
  assert(i_ <= n_ + 1);
  const double n = n_;
  switch (scheme_) {
    case accumNone:
      return {TAccumStep::accum, static_cast<float>(1.0 / (n + 1.0))};
    case accumSelectedFirst:
      if (i_ == 1) return {TAccumStep::load, w_};
      return {TAccumStep::accum, static_cast<float>((1.0 - static_cast<double>(w_)) / n)};
    case accumLinear: {
      const float weight = w_;
      w_ = static_cast<float>(static_cast<double>(w_) + d_);
      return {TAccumStep::accum, weight};
    }
    case accumExponent: {
      const float weight = w_;
      w_ = static_cast<float>(static_cast<double>(w_) * q_);
      return {TAccumStep::accum, weight};
    }
    default:
      return {TAccumStep::skip, 0.0f};
  }
}

}  // namespace glintara
