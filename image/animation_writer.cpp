// The animation writer: names and options checked, frames queued for the encoder thread, which
// runs the format's encoder inside the safe file writer so a failure or a cancel leaves nothing.
#include "image/animation_writer.h"

#include "image/animation_encoders.h"
#include "image/animation_module.h"
#include "image/image_file.h"
#include "image/loadable_module.h"
#include "image/safe_file.h"
#include "scene/errors.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace glintara {
namespace {

// Passes frames from the caller to one encoder thread through a short queue. The constructor
// checks name, options and size, then starts the thread; AddFrame pushes frames, NextFrame takes
// them out inside Encode, and Finish or Cancel ends the work and joins. The mutex guards the
// queue, the stored failure and the flags, and one condition variable serves both directions. An
// encoder's failure is kept and thrown again on the caller's side, by AddFrame or Finish.
constexpr std::size_t kQueuedFrames = 3;  // frames waiting for the encoder at most

// Thrown on the encoder thread to stop it when the animation is cancelled.
struct TCancelled {};


// Where the number field of the last component is: its start and length and its width (0 for
// "%d"); false with `why` set when the component has no field, several, or another "%".
struct TNumberField {
  // An index into the whole path, not into its last component, so FrameFileName can compare it
  // with its own position.
  std::size_t start = 0, length = 0;
  int width = 0;
};
// Only the part after the last slash is searched; a % in a folder name is plain text. For
// "out/frame%04d.png" the field gets start 9, length 4 and width 4.
bool FindNumberField(const std::string& path, TNumberField& field, std::string& why) {
  const std::size_t begin = path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1;
  int fields = 0;
  for (std::size_t i = begin; i < path.size(); ++i) {
    if (path[i] != '%') continue;
    // Both signs are skipped together, so "%%d" is a literal % followed by a d and no field.
    if (i + 1 < path.size() && path[i + 1] == '%') {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    int width = 0;
    if (j < path.size() && path[j] == '0') {
      ++j;
      // The width is a single digit from 1 to 9 after a 0. "%0d" gets -1 here and is refused
      // below, as are "%4d" and "%010d", where the character reached is not the d.
      if (j < path.size() && path[j] >= '1' && path[j] <= '9') width = path[j++] - '0';
      else width = -1;
    }
    if (width < 0 || j >= path.size() || path[j] != 'd') {
      why = "\"" + path.substr(i, std::min<std::size_t>(4, path.size() - i)) +
            "\" is no number field: write %d or %04d for the frame's number, %% for a %";
      return false;
    }
    field = {i, j + 1 - i, width};
    ++fields;
    i = j;
  }
  if (fields == 1) return true;
  why = fields == 0 ? "the name has no number field (%d or %04d) for the frame's number"
                    : "the name has more than one number field";
  return false;
}

// The encoder of a WebP, GIF or MP4 animation, from the module of those encoders (loaded the
// first time). Throws TEncoderError with the reason when it cannot be made.
std::unique_ptr<animation::TFrameEncoder> MakeModuleEncoder(AnimationFormat format, int fd,
                                                            const std::string& temporaryPath,
                                                            const animation::TShape& shape) {
  using Make = decltype(&glintara_make_animation_encoder);
  Make make = nullptr;
  try {
    // Loaded once, by the first such animation's encoder thread; a failed load is tried again.
    static const Make loaded = reinterpret_cast<Make>(
        LoadModuleFunction({GLINTARA_ANIMATION_MODULE_INSTALL_PATH, GLINTARA_ANIMATION_MODULE_BUILD_PATH},
                           "glintara_make_animation_encoder", "the WebP, GIF and MP4 encoders"));
    make = loaded;
  } catch (const Exception& e) {
    // Changed to the encoder's error type so that Encode adds the animation's path to the message,
    // as it does for other encoder errors.
    throw animation::TEncoderError(e.what());
  }
  std::unique_ptr<animation::TFrameEncoder> encoder;
  std::string error;
  if (!make(static_cast<int>(format), fd, &temporaryPath, &shape, &encoder, &error))
    throw animation::TEncoderError(error);
  return encoder;
}

// Pads but never cuts: with width 4, index 7 gives "0007" and 12345 stays "12345"; width 0 gives
// the plain number.
std::string Digits(int index, int width) {
  std::string digits = std::to_string(index);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  return digits;
}


}  // namespace

std::optional<AnimationFormat> AnimationFormatOfName(const std::string& path) {
  const std::string extension = LowerExtension(path);
  if (extension == "webp") return AnimationFormat::webp;
  if (extension == "gif") return AnimationFormat::gif;
  if (extension == "mp4") return AnimationFormat::mp4;
  TNumberField field;
  std::string why;
  if (extension == "png" && FindNumberField(path, field, why)) return AnimationFormat::pngFrames;
  return std::nullopt;
}

std::string FrameFileName(const std::string& pattern, int index) {
  assert(index >= 0);
  TNumberField field;
  std::string why;
  if (!FindNumberField(pattern, field, why))
    throw Exception("Cannot write the animation to \"" + pattern + "\": " + why);
  std::string name;
  const std::size_t begin = pattern.rfind('/') == std::string::npos ? 0 : pattern.rfind('/') + 1;
  name = pattern.substr(0, begin);
  // With index 7, "a%%b%04d.png" becomes "a%b0007.png".
  for (std::size_t i = begin; i < pattern.size(); ++i) {
    if (i == field.start) {
      name += Digits(index, field.width);
      // One less than the field's length, since the loop's own increment steps over the last
      // character.
      i += field.length - 1;
    } else if (pattern[i] == '%') {
      // The check above has passed, so a % that does not start the field is the first of a pair
      // and a second one follows.
      name += '%';
      ++i;  // the second of "%%"
    } else {
      name += pattern[i];
    }
  }
  return name;
}

TAnimationWriter::TAnimationWriter(const std::string& path, int width, int height, bool alpha,
                                   const TAnimationOptions& options)
    : path_(path), format_(AnimationFormat::webp), width_(width), height_(height), alpha_(alpha), options_(options) {
  assert(width > 0 && height > 0);
  const std::optional<AnimationFormat> format = AnimationFormatOfName(path);
  if (!format) {
    TNumberField field;
    std::string why;
    // A png name gets no format only when its number field is wrong, so the search runs again to
    // fetch the reason.
    if (LowerExtension(path) == "png" && !FindNumberField(path, field, why)) Fail(why);
    Fail("the name asks for no animation format; the formats are WebP (.webp), GIF (.gif), MP4 (.mp4) and "
         "numbered PNG frames (a name such as frame%04d.png)");
  }
  format_ = *format;
  try {
    ValidateAnimationOptions(options);
  } catch (const Exception& e) {
    Fail(e.what());
  }
  const std::string size = std::to_string(width) + " × " + std::to_string(height);
  if (format_ == AnimationFormat::mp4) {
    if (alpha) Fail("MP4 video cannot keep transparency; write WebP, GIF or PNG frames for a transparent animation");
    if (width % 2 != 0 || height % 2 != 0) Fail("MP4 video (4:2:0) needs an even width and height, not " + size);
    if (width > 8192 || height > 8192) Fail("MP4 video is written up to 8192 × 8192 pixels, not " + size);
  }
  if ((format_ == AnimationFormat::webp || format_ == AnimationFormat::gif) && (width > 16383 || height > 16383))
    Fail(std::string(format_ == AnimationFormat::gif ? "GIF" : "WebP") + " animations are up to 16383 × 16383 pixels, not " + size);
  // Started last: Encode reads the members set above, and a constructor that throws runs no
  // destructor to join the thread.
  encoder_ = std::thread([this] { Encode(); });
}

TAnimationWriter::~TAnimationWriter() {
  // A writer dropped without Finish is cancelled, because destroying a joinable std::thread ends
  // the program.
  if (encoder_.joinable()) Cancel();
}

void TAnimationWriter::Fail(const std::string& why) const {
  throw Exception("Cannot write the animation to \"" + path_ + "\": " + why);
}

void TAnimationWriter::AddFrame(RGBImage frame) {
  assert(encoder_.joinable() && "a frame after Finish or Cancel");
  if (frame.width != width_ || frame.height != height_ || frame.alpha != alpha_)
    Fail("a frame of " + std::to_string(frame.width) + " × " + std::to_string(frame.height) +
         (frame.alpha ? " with" : " without") + " alpha in an animation of " + std::to_string(width_) + " × " +
         std::to_string(height_) + (alpha_ ? " with" : " without") + " alpha");
  assert(frame.rgb.size() == static_cast<std::size_t>(frame.width) * frame.height * frame.Channels());
  std::unique_lock lock(mutex_);
  // With three frames waiting, a fourth call blocks here until NextFrame takes one. done_ must end
  // the wait as well, since after a failure nothing empties the queue any more.
  changed_.wait(lock, [&] { return queue_.size() < kQueuedFrames || done_; });
  // Reports a failure from an earlier frame, not from the one passed in. The thread still has to
  // be joined by Finish, Cancel or the destructor.
  if (failure_) std::rethrow_exception(failure_);
  if (done_) return;
  queue_.push_back(std::move(frame));
  ++added_;
  changed_.notify_all();
}

std::optional<RGBImage> TAnimationWriter::NextFrame() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return !queue_.empty() || ended_ || cancelled_; });
  // Tested before the queue, so a cancel drops the frames still waiting, while ended_ counts only
  // once the queue is empty and each queued frame has been handed out.
  if (cancelled_) throw TCancelled{};
  if (queue_.empty()) return std::nullopt;
  RGBImage frame = std::move(queue_.front());
  queue_.pop_front();
  changed_.notify_all();
  return frame;
}

void TAnimationWriter::Encode() {
  const animation::TShape shape{width_, height_, alpha_, options_};
  std::exception_ptr failure;
  try {
    const auto run = [&](animation::TFrameEncoder& encoder) {
      int frames = 0;
      while (const std::optional<RGBImage> frame = NextFrame()) {
        encoder.Add(*frame);
        ++frames;
      }
      if (frames == 0) throw animation::TEncoderError("the animation has no frame");
      encoder.End();
    };
    if (format_ == AnimationFormat::pngFrames) {
      run(*animation::MakePNGFramesEncoder(path_, shape));
    } else {
      WriteFileSafely(
          path_,
          [&](int fd, const std::string& temporaryPath) {
            // The encoder is a temporary that lives until this statement ends, so it is destroyed
            // before the callback returns to WriteFileSafely.
            run(*MakeModuleEncoder(format_, fd, temporaryPath, shape));
          },
          "the animation");
    }
  } catch (const TCancelled&) {
  } catch (const animation::TEncoderError& e) {
    try {
      // Called only to build the exception with the path in it, which is caught at once and
      // stored.
      Fail(e.what());
    } catch (...) {
      failure = std::current_exception();
    }
  } catch (...) {
    failure = std::current_exception();
  }
  std::lock_guard lock(mutex_);
  failure_ = failure;
  // Set on success, failure and cancel alike, under the lock, so that a waiting AddFrame wakes and
  // sees failure_ already in place.
  done_ = true;
  queue_.clear();
  changed_.notify_all();
}

void TAnimationWriter::Finish() {
  assert(encoder_.joinable() && "Finish after Finish or Cancel");
  {
    std::lock_guard lock(mutex_);
    ended_ = true;
    changed_.notify_all();
  }
  // The lock is released before joining, because the encoder thread needs the mutex to take frames
  // and to store its result. After the join failure_ can be read without it.
  encoder_.join();
  if (failure_) std::rethrow_exception(failure_);
}

void TAnimationWriter::Cancel() {
  assert(encoder_.joinable() && "Cancel after Finish or Cancel");
  {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    changed_.notify_all();
  }
  // The cancel is noticed in NextFrame, so this waits for a frame already being encoded. A stored
  // failure is not thrown here, which lets the destructor call Cancel.
  encoder_.join();
}

}  // namespace glintara
