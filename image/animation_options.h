// How an animation is encoded: its frame rate, loops, WebP quality and MP4 rate factor, and
// the ranges they are allowed.
#pragma once

namespace glintara {

// How an animation is encoded; ValidateAnimationOptions tells what is allowed.
struct TAnimationOptions {
  double fps = 30;       // frames per second; frame k is shown from k / fps seconds on
  int loops = 0;         // WebP and GIF: times the animation is played, 0 for ever
  bool lossless = true;  // WebP: lossless; otherwise lossy at `quality`
  int quality = 90;      // WebP when not lossless: 0 (smallest) … 100 (best)
  int crf = 20;          // MP4: x264's constant rate factor, 0 (lossless) … 51 (smallest)
};

// Throws glintara::Exception naming the bad value when an option is outside what it allows
// (fps from 0.01 to 1000, loops 0 … 65535, quality 0 … 100, crf 0 … 51).
void ValidateAnimationOptions(const TAnimationOptions& options);

}  // namespace glintara
