// The encoders behind TAnimationWriter, one per format: made on the encoder thread for one
// animation, given its frames in order, then ended; each writes into the file or folder it is given.
#pragma once

#include "image/animation_writer.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace glintara::animation {

// A failure of an encoder, for a person: what went wrong, without the file's name.
class TEncoderError : public std::runtime_error {
 public:
  explicit TEncoderError(const std::string& why) : std::runtime_error(why) {}
};

// What every frame of one animation is like.
struct TShape {
  int width = 0, height = 0;
  bool alpha = false;
  TAnimationOptions options;
};

// Takes the frames of one animation. Add and End throw TEncoderError with the reason, or the
// safe writer's std::system_error for a failed write.
class TFrameEncoder {
 public:
  virtual ~TFrameEncoder() = default;
  virtual void Add(const RGBImage& frame) = 0;  // the next frame, of the animation's shape
  virtual void End() = 0;                       // completes the output after the last frame
};

// Encoders writing the temporary file `fd` (its name is `temporaryPath`), which they neither
// close nor remove.
std::unique_ptr<TFrameEncoder> MakeWebPEncoder(int fd, const TShape& shape);
std::unique_ptr<TFrameEncoder> MakeGIFEncoder(int fd, const TShape& shape);
std::unique_ptr<TFrameEncoder> MakeMP4Encoder(const std::string& temporaryPath, const TShape& shape);

// Numbered PNG frames: each frame goes to a temporary folder beside the pattern's folder; End
// moves them to their names through the safe writer; the encoder's end removes the folder and
// whatever is left in it.
std::unique_ptr<TFrameEncoder> MakePNGFramesEncoder(const std::string& pattern, const TShape& shape);

}  // namespace glintara::animation
