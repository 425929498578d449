// Animations as files: frames handed over one at a time and encoded on other threads as an
// animated WebP or GIF, an H.264 MP4, or numbered PNG frames; nothing is left of a failed or cancelled one.
#pragma once

#include "image/animation_options.h"
#include "image/image_encoding.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace glintara {

enum class AnimationFormat {
  webp,       // animated WebP (libwebp's animation encoder), alpha kept
  gif,        // GIF (giflib), a palette per frame (libimagequant), one transparent index
  mp4,        // H.264 in MP4 (FFmpeg's libavcodec with libx264), yuv420p, no transparency
  pngFrames,  // numbered PNG files, one a frame, from a name with a number field
};

// The format a name asks for: .webp, .gif or .mp4 in any letter case, or, for numbered PNG
// frames, a name ending in .png whose last component holds one number field ("%d", or "%0Nd"
// with N from 1 to 9, a number padded with zeros to N digits; "%%" stands for "%"). None for
// any other name, a .png name without a field included.
std::optional<AnimationFormat> AnimationFormatOfName(const std::string& path);

// The file name of frame `index` (from 0) of a numbered PNG pattern: the field replaced by the
// number, "%%" by "%". The pattern is read as a number field only, never handed to printf.
// Throws glintara::Exception naming the pattern when it has no field, several, or another "%".
std::string FrameFileName(const std::string& pattern, int index);

// Writes one animation. The frames all have the size and channels given at the start; the
// caller hands each over and goes on while an encoder thread works on it, so at most a few
// frames wait in memory (WebP keeps the encoded animation until it is written; GIF, MP4 and
// PNG frames keep none of it). Output goes through the safe file writer (image/safe_file.h):
// a temporary file beside the target (for PNG frames, a temporary folder), moved into place by
// Finish only; a failure or Cancel removes it, so an existing file or frame stays as it was.
// Not copyable; used from one thread.
class TAnimationWriter {
 public:
  // Starts the encoder. Throws glintara::Exception "Cannot write the animation to "<path>":
  // <reason>" for a name no format is made from (the message lists the formats), an option out
  // of range, transparency asked of an MP4, an odd width or height for an MP4 (4:2:0 video), or
  // a size out of the format's range (GIF and WebP up to 16383, MP4 up to 8192 a side).
  TAnimationWriter(const std::string& path, int width, int height, bool alpha, const TAnimationOptions& options);
  // Cancels an animation that was neither finished nor cancelled.
  ~TAnimationWriter();
  TAnimationWriter(const TAnimationWriter&) = delete;
  TAnimationWriter& operator=(const TAnimationWriter&) = delete;

  // Hands the next frame over, waiting only while the queue of frames is full. A frame of
  // another size or channels than the animation's is refused. Throws glintara::Exception with
  // the encoder's reason once the encoder has failed (nothing will be written then).
  void AddFrame(RGBImage frame);

  // Encodes what is queued, completes the file and moves it into place. Throws
  // glintara::Exception with the reason when it failed or had no frame; nothing was written then.
  void Finish();

  // Stops the encoder at once and removes its temporary output: nothing is written.
  void Cancel();

  // The frames handed over so far.
  int FramesAdded() const { return added_; }

 private:
  void Encode();                           // the encoder thread
  std::optional<RGBImage> NextFrame();     // on the encoder thread: none at the end
  [[noreturn]] void Fail(const std::string& why) const;

  std::string path_;
  AnimationFormat format_;
  int width_, height_;
  bool alpha_;
  TAnimationOptions options_;
  int added_ = 0;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<RGBImage> queue_;             // under mutex_: frames waiting for the encoder
  bool ended_ = false;                     // under mutex_: no frame follows (Finish)
  bool cancelled_ = false;                 // under mutex_
  bool done_ = false;                      // under mutex_: the encoder thread has ended
  std::exception_ptr failure_;             // under mutex_: the encoder's
  std::thread encoder_;                    // joined by Finish, Cancel or the destructor
};

}  // namespace glintara
