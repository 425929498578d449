// The GIF encoder (giflib): a palette of up to 256 colours for each frame by libimagequant,
// dithered; pixels less than half covered become the one transparent index GIF allows.
#include "image/animation_encoders.h"
#include "image/safe_file.h"

#include <gif_lib.h>
#include <libimagequant.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <system_error>
#include <vector>

namespace glintara::animation {
namespace {

// The file's descriptor, and the errno of a write that failed (giflib only hears "failed").
struct TGifOutput {
  int fd = -1;
  int error = 0;
};

int WriteGifBytes(GifFileType* gif, const GifByteType* data, int size) {
  auto* output = static_cast<TGifOutput*>(gif->UserData);
  try {
    WriteBytes(output->fd, data, static_cast<std::size_t>(size));
  } catch (const std::system_error& e) {
    output->error = e.code().value();
    return 0;
  }
  return size;
}

class TGIFEncoder final : public TFrameEncoder {
 public:
  explicit TGIFEncoder(const TShape& shape) : shape_(shape) {}

  // Starts the file; what it made is released by the destructor also when it throws.
  void Open(int fd) {
    const TShape& shape = shape_;
    output_.fd = fd;
    int error = 0;
    gif_ = EGifOpen(&output_, WriteGifBytes, &error);
    if (gif_ == nullptr) Throw(error);
    EGifSetGifVersion(gif_, true);
    if (EGifPutScreenDesc(gif_, shape.width, shape.height, 8, 0, nullptr) == GIF_ERROR) Throw(gif_->Error);
    // Played for ever, or `loops` times: the extension counts the plays after the first, and
    // without it the animation plays once.
    if (shape.options.loops != 1) {
      const int repeats = shape.options.loops == 0 ? 0 : shape.options.loops - 1;
      const GifByteType count[3] = {1, static_cast<GifByteType>(repeats & 0xFF), static_cast<GifByteType>(repeats >> 8)};
      if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
          EGifPutExtensionBlock(gif_, 11, "NETSCAPE2.0") == GIF_ERROR || EGifPutExtensionBlock(gif_, 3, count) == GIF_ERROR ||
          EGifPutExtensionTrailer(gif_) == GIF_ERROR)
        Throw(gif_->Error);
    }
    attributes_ = liq_attr_create();
    if (attributes_ == nullptr) throw TEncoderError("the colour quantizer could not be made");
    liq_set_max_colors(attributes_, 256);
    liq_set_speed(attributes_, 5);
  }
  ~TGIFEncoder() override {
    if (gif_ != nullptr) EGifCloseFile(gif_, nullptr);
    if (attributes_ != nullptr) liq_attr_destroy(attributes_);
  }
  TGIFEncoder(const TGIFEncoder&) = delete;
  TGIFEncoder& operator=(const TGIFEncoder&) = delete;

  void Add(const RGBImage& frame) override {
    const std::size_t pixels = static_cast<std::size_t>(frame.width) * frame.height;
    rgba_.resize(pixels * 4);
    const int channels = frame.Channels();
    const std::uint8_t* in = frame.rgb.data();
    for (std::size_t i = 0; i < pixels; ++i, in += channels) {
      const bool shown = !frame.alpha || in[3] >= 128;
      for (int c = 0; c < 3; ++c) rgba_[i * 4 + c] = shown ? in[c] : 0;
      rgba_[i * 4 + 3] = shown ? 255 : 0;
    }
    liq_image* image = liq_image_create_rgba(attributes_, rgba_.data(), frame.width, frame.height, 0);
    liq_result* result = nullptr;
    indices_.resize(pixels);
    const bool quantized = image != nullptr && liq_image_quantize(image, attributes_, &result) == LIQ_OK &&
                           liq_set_dithering_level(result, 1.0f) == LIQ_OK &&
                           liq_write_remapped_image(result, image, indices_.data(), indices_.size()) == LIQ_OK;
    GifColorType colours[256] = {};
    int count = 0, transparent = NO_TRANSPARENT_COLOR;
    if (quantized) {
      const liq_palette* palette = liq_get_palette(result);
      count = static_cast<int>(palette->count);
      for (int i = 0; i < count; ++i) {
        colours[i] = {palette->entries[i].r, palette->entries[i].g, palette->entries[i].b};
        if (palette->entries[i].a < 128 && transparent == NO_TRANSPARENT_COLOR) transparent = i;
      }
    }
    if (result != nullptr) liq_result_destroy(result);
    if (image != nullptr) liq_image_destroy(image);
    if (!quantized) throw TEncoderError("the colour quantizer failed on frame " + std::to_string(frames_));

    GraphicsControlBlock control{};
    // A transparent frame replaces the one before, rather than showing it through its holes.
    control.DisposalMode = shape_.alpha ? DISPOSE_BACKGROUND : DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = CentisecondsAt(frames_ + 1) - CentisecondsAt(frames_);
    control.TransparentColor = transparent;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    int size = 2;
    while (size < count) size *= 2;
    ColorMapObject* map = GifMakeMapObject(size, colours);
    if (map == nullptr) throw TEncoderError("no memory for the GIF's palette");
    const bool put = EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension) != GIF_ERROR &&
                     EGifPutImageDesc(gif_, 0, 0, frame.width, frame.height, false, map) != GIF_ERROR &&
                     EGifPutLine(gif_, indices_.data(), static_cast<int>(pixels)) != GIF_ERROR;
    GifFreeMapObject(map);
    if (!put) Throw(gif_->Error);
    ++frames_;
  }

  void End() override {
    int error = 0;
    GifFileType* gif = gif_;
    gif_ = nullptr;
    if (EGifCloseFile(gif, &error) == GIF_ERROR) Throw(error);
  }

 private:
  // Hundredths of a second from the start at which frame k is shown (GIF's unit of delay).
  int CentisecondsAt(int k) const { return static_cast<int>(std::lround(k * 100.0 / shape_.options.fps)); }

  [[noreturn]] void Throw(int gifError) const {
    if (output_.error != 0) throw std::system_error(output_.error, std::generic_category());
    const char* text = GifErrorString(gifError);
    throw TEncoderError(std::string("the GIF encoder failed: ") + (text != nullptr ? text : "no reason given"));
  }

  TShape shape_;
  TGifOutput output_;
  GifFileType* gif_ = nullptr;        // owned until End closes it
  liq_attr* attributes_ = nullptr;    // owned
  std::vector<std::uint8_t> rgba_;    // the frame as the quantizer reads it
  std::vector<std::uint8_t> indices_; // the frame's palette indices
  int frames_ = 0;
};

}  // namespace

std::unique_ptr<TFrameEncoder> MakeGIFEncoder(int fd, const TShape& shape) {
  auto encoder = std::make_unique<TGIFEncoder>(shape);
  encoder->Open(fd);
  return encoder;
}

}  // namespace glintara::animation
