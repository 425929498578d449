// The MP4 encoder: H.264 by libx264 through FFmpeg's libavcodec at a constant rate factor,
// frames turned to yuv420p by libswscale, muxed by libavformat with the index at the front.
#include "image/animation_encoders.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <string>

namespace glintara::animation {
namespace {

std::string ErrorText(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof text);
  return text;
}

class TMP4Encoder final : public TFrameEncoder {
 public:
  explicit TMP4Encoder(const TShape& shape) : shape_(shape) {}

  // Sets up the encoder and the muxer and writes the file's header; what it made is released
  // by the destructor also when it throws.
  void Open(const std::string& temporaryPath) {
    const TShape& shape = shape_;
    av_log_set_level(AV_LOG_QUIET);  // failures are reported by what they return
    // "file:" keeps a colon in a folder's name from being read as a protocol.
    const std::string url = "file:" + temporaryPath;
    Check(avformat_alloc_output_context2(&format_, nullptr, "mp4", url.c_str()), "the MP4 muxer could not be made");
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (codec == nullptr) throw TEncoderError("FFmpeg has no libx264 encoder for H.264");
    stream_ = avformat_new_stream(format_, nullptr);
    codec_ = avcodec_alloc_context3(codec);
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (stream_ == nullptr || codec_ == nullptr || frame_ == nullptr || packet_ == nullptr)
      throw TEncoderError("no memory for the MP4 encoder");
    const AVRational rate = av_d2q(shape.options.fps, 1000000);
    codec_->width = shape.width;
    codec_->height = shape.height;
    codec_->pix_fmt = AV_PIX_FMT_YUV420P;
    codec_->time_base = av_inv_q(rate);
    codec_->framerate = rate;
    codec_->gop_size = 250;
    // The colours as libswscale converts them by default: BT.601 matrix, limited range.
    codec_->colorspace = AVCOL_SPC_SMPTE170M;
    codec_->color_range = AVCOL_RANGE_MPEG;
    codec_->color_primaries = AVCOL_PRI_BT709;
    codec_->color_trc = AVCOL_TRC_IEC61966_2_1;
    if ((format_->oformat->flags & AVFMT_GLOBALHEADER) != 0) codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(codec_->priv_data, "crf", std::to_string(shape.options.crf).c_str(), 0);
    av_opt_set(codec_->priv_data, "preset", "fast", 0);
    Check(avcodec_open2(codec_, codec, nullptr), "the H.264 encoder could not be opened");
    Check(avcodec_parameters_from_context(stream_->codecpar, codec_), "the MP4 stream could not be set up");
    stream_->time_base = codec_->time_base;
    stream_->avg_frame_rate = rate;
    Check(avio_open(&format_->pb, url.c_str(), AVIO_FLAG_WRITE), "the MP4 file could not be opened");
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "+faststart", 0);  // plays while it downloads
    const int written = avformat_write_header(format_, &options);
    av_dict_free(&options);
    Check(written, "the MP4 header could not be written");

    frame_->format = AV_PIX_FMT_YUV420P;
    frame_->width = shape.width;
    frame_->height = shape.height;
    Check(av_frame_get_buffer(frame_, 0), "no memory for the MP4 frame");
    scaler_ = sws_getContext(shape.width, shape.height, AV_PIX_FMT_RGB24, shape.width, shape.height,
                             AV_PIX_FMT_YUV420P, SWS_BICUBIC | SWS_ACCURATE_RND, nullptr,
                             nullptr, nullptr);
    if (scaler_ == nullptr) throw TEncoderError("the colour converter for MP4 could not be made");
  }

  ~TMP4Encoder() override {
    sws_freeContext(scaler_);
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    avcodec_free_context(&codec_);
    if (format_ != nullptr) {
      if (format_->pb != nullptr) avio_closep(&format_->pb);
      avformat_free_context(format_);
    }
  }
  TMP4Encoder(const TMP4Encoder&) = delete;
  TMP4Encoder& operator=(const TMP4Encoder&) = delete;

  void Add(const RGBImage& frame) override {
    Check(av_frame_make_writable(frame_), "no memory for the MP4 frame");
    const std::uint8_t* source[1] = {frame.rgb.data()};
    const int stride[1] = {frame.width * 3};
    sws_scale(scaler_, source, stride, 0, frame.height, frame_->data, frame_->linesize);
    frame_->pts = frames_++;
    Check(avcodec_send_frame(codec_, frame_), "the H.264 encoder refused a frame");
    WritePackets();
  }

  void End() override {
    Check(avcodec_send_frame(codec_, nullptr), "the H.264 encoder could not be flushed");
    WritePackets();
    Check(av_write_trailer(format_), "the MP4 index could not be written");
    Check(avio_closep(&format_->pb), "the MP4 file could not be completed");
  }

 private:
  // Hands every packet the encoder has ready to the muxer.
  void WritePackets() {
    for (;;) {
      const int received = avcodec_receive_packet(codec_, packet_);
      if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return;
      Check(received, "the H.264 encoder failed");
      av_packet_rescale_ts(packet_, codec_->time_base, stream_->time_base);
      packet_->stream_index = stream_->index;
      Check(av_interleaved_write_frame(format_, packet_), "a frame could not be written to the MP4 file");
    }
  }

  static void Check(int result, const char* what) {
    if (result < 0) throw TEncoderError(std::string(what) + " (" + ErrorText(result) + ")");
  }

  TShape shape_;
  AVFormatContext* format_ = nullptr;  // owned, with its output
  AVStream* stream_ = nullptr;         // owned by format_
  AVCodecContext* codec_ = nullptr;    // owned
  AVFrame* frame_ = nullptr;           // owned: the frame in yuv420p
  AVPacket* packet_ = nullptr;         // owned
  SwsContext* scaler_ = nullptr;       // owned
  std::int64_t frames_ = 0;
};

}  // namespace

std::unique_ptr<TFrameEncoder> MakeMP4Encoder(const std::string& temporaryPath, const TShape& shape) {
  auto encoder = std::make_unique<TMP4Encoder>(shape);
  encoder->Open(temporaryPath);
  return encoder;
}

}  // namespace glintara::animation
