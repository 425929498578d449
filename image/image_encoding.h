// Pictures in memory and as the bytes of an image file: an RGB or RGBA image held top row
// first, and its encoding as PNG, BMP, JPEG or TIFF. Knows no toolkit and no GL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace glintara {

// width × height pixels, the top row first, as a person sees the picture on screen. Each
// pixel is R, G, B (255 is full intensity), followed by A when `alpha` is set: straight
// (not premultiplied) coverage, 0 transparent … 255 opaque.
struct RGBImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width * height * Channels() bytes
  bool alpha = false;

  int Channels() const { return alpha ? 4 : 3; }
};

// The file formats the picture can be written in.
enum class ImageFormat { png, bmp, jpeg, tiff };

// The format's usual file name extension, without the dot: "png", "bmp", "jpg", "tif".
const char* FormatExtension(ImageFormat format);

// The formats that can be written, for a person: "PNG (.png), BMP (.bmp), JPEG (.jpg, .jpeg),
// TIFF (.tif, .tiff)".
std::string WritableFormatsText();

// Receives an encoded file's bytes in order, piece by piece. It may throw (a failed write),
// which ends the encoding and is passed on.
using ByteSink = std::function<void(const std::uint8_t* data, std::size_t size)>;

// The image as the bytes of a file of the format. PNG and TIFF keep the alpha channel
// (straight alpha); BMP (24 bits per pixel, bottom row first) and JPEG (quality 92) drop it.
// Empty when the encoder failed.
std::vector<std::uint8_t> EncodeImage(const RGBImage& image, ImageFormat format);

// The same handed to `sink` as it is made: PNG and BMP never hold the whole file, PNG is
// compressed on several threads. False when the encoder failed (the sink may have seen part
// of the file).
bool EncodeImage(const RGBImage& image, ImageFormat format, const ByteSink& sink);

}  // namespace glintara
