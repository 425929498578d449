// The PNG writer (libpng): 8 bits per channel, RGB or RGBA with straight alpha, into memory.
#include "image/encoders.h"

#include <png.h>

#include <csetjmp>

namespace glintara::encoders {
namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// Writes the whole file; false when libpng reported an error (it jumps back here).
bool WritePNG(const RGBImage& image, std::vector<std::uint8_t>& out, std::vector<png_bytep>& rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               image.alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::vector<std::uint8_t> EncodePNG(const RGBImage& image) {
  // Everything with a destructor lives out here: libpng's errors longjmp over WritePNG.
  std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
  const std::size_t rowBytes = static_cast<std::size_t>(image.width) * image.Channels();
  for (std::size_t y = 0; y < rows.size(); ++y)
    rows[y] = const_cast<png_bytep>(image.rgb.data() + y * rowBytes);  // libpng only reads them
  std::vector<std::uint8_t> out;
  if (!WritePNG(image, out, rows)) return {};
  return out;
}

}  // namespace glintara::encoders
