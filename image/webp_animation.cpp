// The animated WebP encoder (libwebp's WebPAnimEncoder): frames timed by the frame rate,
// lossless or lossy, alpha kept; the assembled file written at the end.
#include "image/animation_encoders.h"
#include "image/safe_file.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <cmath>

namespace glintara::animation {
namespace {

// Encodes frames one at a time with libwebp and writes the finished file to the descriptor only at
// the end. MakeWebPEncoder constructs and opens the encoder; Add then copies each frame into a
// temporary picture and hands it over with a start time taken from frames_, and End closes the
// timeline, assembles the file and writes it. Open must succeed before Add or End, as both rely on
// the encoder_ it makes.
class TWebPEncoder final : public TFrameEncoder {
 public:
  TWebPEncoder(int fd, const TShape& shape) : fd_(fd), shape_(shape) {}

  // Makes the encoder; what it made is released by the destructor also when it throws.
  void Open() {
    const TShape& shape = shape_;
    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options)) throw TEncoderError("the WebP library does not match its headers");
    options.anim_params.loop_count = shape.options.loops;
    // With mixing off, frames keep to config_.lossless instead of libwebp choosing lossy or
    // lossless for each.
    options.allow_mixed = 0;
    encoder_ = WebPAnimEncoderNew(shape.width, shape.height, &options);
    if (encoder_ == nullptr) throw TEncoderError("the WebP encoder could not be made");
    if (!WebPConfigInit(&config_)) throw TEncoderError("the WebP library does not match its headers");
    config_.lossless = shape.options.lossless ? 1 : 0;
    // For lossless output libwebp reads quality as compression effort, not fidelity, so the
    // caller's value counts only for lossy.
    config_.quality = shape.options.lossless ? 75.0f : static_cast<float>(shape.options.quality);
    config_.method = shape.options.lossless ? 1 : 4;
    config_.thread_level = 1;
    config_.exact = 1;  // keep the colour of transparent pixels as drawn
    if (!WebPValidateConfig(&config_)) throw TEncoderError("the WebP settings are not valid");
  }
  ~TWebPEncoder() override { WebPAnimEncoderDelete(encoder_); }
  // A copy would delete the same encoder_ twice.
  TWebPEncoder(const TWebPEncoder&) = delete;
  TWebPEncoder& operator=(const TWebPEncoder&) = delete;

  void Add(const RGBImage& frame) override {
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) throw TEncoderError("the WebP library does not match its headers");
    picture.width = frame.width;
    picture.height = frame.height;
    picture.use_argb = 1;
    const int stride = frame.width * frame.Channels();
    const int imported = frame.alpha ? WebPPictureImportRGBA(&picture, frame.rgb.data(), stride)
                                     : WebPPictureImportRGB(&picture, frame.rgb.data(), stride);
    // A failed import skips the encoder, and the picture is freed before either outcome is acted
    // on. Start times are rounded from frame 0, so errors do not add up: at 30 fps they are 0, 33,
    // 67, 100 ms.
    const bool added = imported != 0 && WebPAnimEncoderAdd(encoder_, &picture, TimestampOf(frames_), &config_) != 0;
    WebPPictureFree(&picture);
    if (!added) throw TEncoderError(std::string("the WebP encoder failed: ") + ErrorText());
    ++frames_;
  }

  void End() override {
    WebPData data;
    WebPDataInit(&data);
    // The null frame marks where the last one ends: three frames at 25 fps start at 0, 40 and 80
    // ms and end at 120.
    const bool assembled = WebPAnimEncoderAdd(encoder_, nullptr, TimestampOf(frames_), nullptr) != 0 &&
                           WebPAnimEncoderAssemble(encoder_, &data) != 0;
    if (!assembled) throw TEncoderError(std::string("the WebP encoder failed: ") + ErrorText());
    try {
      WriteBytes(fd_, data.bytes, data.size);
    } catch (...) {
      WebPDataClear(&data);
      throw;
    }
    WebPDataClear(&data);
  }

 private:
  // Milliseconds from the start at which frame k is shown.
  int TimestampOf(int k) const { return static_cast<int>(std::lround(k * 1000.0 / shape_.options.fps)); }
  const char* ErrorText() const {
    const char* text = WebPAnimEncoderGetError(encoder_);
    return text != nullptr && *text != '\0' ? text : "no reason given";
  }

  // Written to by End, but not closed here.
  int fd_;
  TShape shape_;
  WebPAnimEncoder* encoder_ = nullptr;  // owned
  WebPConfig config_;
  int frames_ = 0;
};

}  // namespace

std::unique_ptr<TFrameEncoder> MakeWebPEncoder(int fd, const TShape& shape) {
  auto encoder = std::make_unique<TWebPEncoder>(fd, shape);
  // Called once construction is complete, since a throw from the constructor itself would skip the
  // destructor and leak the encoder.
  encoder->Open();
  return encoder;
}

}  // namespace glintara::animation
