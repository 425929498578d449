// Encoding a picture as an image file's bytes: checks the image, then hands it to the encoder
// of the format (libpng, libjpeg, libtiff, or the BMP writer of this library).
#include "image/image_encoding.h"

#include "image/encoders.h"

#include <cassert>

namespace glintara {

const char* FormatExtension(ImageFormat format) {
  switch (format) {
    case ImageFormat::png: return "png";
    case ImageFormat::bmp: return "bmp";
    case ImageFormat::jpeg: return "jpg";
    case ImageFormat::tiff: return "tif";
  }
  assert(false && "unknown image format");
  return "";
}

std::string WritableFormatsText() { return "PNG (.png), BMP (.bmp), JPEG (.jpg, .jpeg), TIFF (.tif, .tiff)"; }

bool EncodeImage(const RGBImage& image, ImageFormat format, const ByteSink& sink) {
  assert(image.width > 0 && image.height > 0);
  assert(image.rgb.size() == static_cast<std::size_t>(image.width) * image.height * image.Channels());
  std::vector<std::uint8_t> whole;
  switch (format) {
    case ImageFormat::png: return encoders::EncodePNG(image, sink);
    case ImageFormat::bmp: return encoders::EncodeBMP(image, sink);
    case ImageFormat::jpeg: whole = encoders::EncodeJPEG(image); break;
    case ImageFormat::tiff: whole = encoders::EncodeTIFF(image); break;
  }
  if (whole.empty()) return false;
  sink(whole.data(), whole.size());
  return true;
}

std::vector<std::uint8_t> EncodeImage(const RGBImage& image, ImageFormat format) {
  std::vector<std::uint8_t> bytes;
  const bool encoded = EncodeImage(image, format, [&](const std::uint8_t* data, std::size_t size) {
    bytes.insert(bytes.end(), data, data + size);
  });
  if (!encoded) bytes.clear();
  return bytes;
}

}  // namespace glintara
