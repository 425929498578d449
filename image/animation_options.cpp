// The animation options' ranges, checked with a message naming the value refused.
#include "image/animation_options.h"

#include "scene/errors.h"

#include <cstdio>
#include <string>

namespace glintara {
namespace {

// Checks fps, loops, quality and crf in that order and throws at the first one out of range, with
// the refused value in the message.
std::string NumberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

void ValidateAnimationOptions(const TAnimationOptions& options) {
  // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
  if (!(options.fps >= 0.01 && options.fps <= 1000))
    throw Exception("The frame rate must be from 0.01 to 1000 frames per second, not " + NumberText(options.fps));
  if (options.loops < 0 || options.loops > 65535)
    throw Exception("The loop count must be from 0 (for ever) to 65535, not " + std::to_string(options.loops));
  // Checked whatever the format, even when lossless makes the encoder ignore it.
  if (options.quality < 0 || options.quality > 100)
    throw Exception("The quality must be from 0 to 100, not " + std::to_string(options.quality));
  if (options.crf < 0 || options.crf > 51)
    throw Exception("The constant rate factor must be from 0 to 51, not " + std::to_string(options.crf));
}

}  // namespace glintara
