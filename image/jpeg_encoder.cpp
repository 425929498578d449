// The JPEG writer (libjpeg): baseline JPEG of quality 92 with 4:2:0 chroma, into memory. The
// alpha channel is dropped: JPEG has none.
#include "image/encoders.h"

#include <cstdio>  // jpeglib.h needs FILE
#include <jpeglib.h>

#include <csetjmp>
#include <cstdlib>

namespace glintara::encoders {
namespace {

constexpr int kQuality = 92;

struct ErrorJump {
  jpeg_error_mgr manager;  // first, so libjpeg's pointer to it is a pointer to this
  std::jmp_buf back;
};

[[noreturn]] void JumpBack(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->back, 1);
}

void NoMessage(j_common_ptr) {}

// Compresses the image into *buffer (malloc'd by libjpeg, freed by the caller even on
// failure); false when libjpeg reported an error.
bool WriteJPEG(const RGBImage& image, std::vector<std::uint8_t>& row, unsigned char** buffer,
               unsigned long* size) {
  jpeg_compress_struct info{};
  ErrorJump error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JumpBack;
  error.manager.output_message = NoMessage;
  if (setjmp(error.back)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, buffer, size);
  info.image_width = static_cast<JDIMENSION>(image.width);
  info.image_height = static_cast<JDIMENSION>(image.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, kQuality, TRUE);
  jpeg_start_compress(&info, TRUE);
  const int channels = image.Channels();
  JSAMPLE* line = row.data();
  while (info.next_scanline < info.image_height) {
    const std::uint8_t* in = image.rgb.data() + static_cast<std::size_t>(info.next_scanline) * image.width * channels;
    for (int x = 0; x < image.width; ++x, in += channels) {
      line[3 * x] = in[0];
      line[3 * x + 1] = in[1];
      line[3 * x + 2] = in[2];
    }
    jpeg_write_scanlines(&info, &line, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

std::vector<std::uint8_t> EncodeJPEG(const RGBImage& image) {
  // Everything with a destructor lives out here: libjpeg's errors longjmp over WriteJPEG.
  std::vector<std::uint8_t> row(static_cast<std::size_t>(image.width) * 3);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  const bool written = WriteJPEG(image, row, &buffer, &size);
  std::vector<std::uint8_t> out;
  if (written) out.assign(buffer, buffer + size);
  std::free(buffer);
  return out;
}

}  // namespace glintara::encoders
