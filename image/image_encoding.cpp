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

std::vector<std::uint8_t> EncodeImage(const RGBImage& image, ImageFormat format) {
  assert(image.width > 0 && image.height > 0);
  assert(image.rgb.size() == static_cast<std::size_t>(image.width) * image.height * image.Channels());
  switch (format) {
    case ImageFormat::png: return encoders::EncodePNG(image);
    case ImageFormat::bmp: return encoders::EncodeBMP(image);
    case ImageFormat::jpeg: return encoders::EncodeJPEG(image);
    case ImageFormat::tiff: return encoders::EncodeTIFF(image);
  }
  assert(false && "unknown image format");
  return {};
}

}  // namespace glintara
