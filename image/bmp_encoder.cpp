// The BMP writer: an uncompressed 24-bit Windows bitmap, rows bottom first in B, G, R order,
// each padded to whole 4-byte words. The alpha channel is dropped.
#include "image/encoders.h"

namespace glintara::encoders {
namespace {

constexpr std::uint32_t kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeaderBytes = 40;
// 72 dots per inch, as pixels per metre the way the toolkit's writer rounded it before.
constexpr std::uint32_t kPixelsPerMetre = 2800;

void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

}  // namespace

std::vector<std::uint8_t> EncodeBMP(const RGBImage& image) {
  const std::size_t rowBytes = (static_cast<std::size_t>(image.width) * 3 + 3) / 4 * 4;
  const std::size_t pixelBytes = rowBytes * image.height;
  const std::size_t fileBytes = kFileHeaderBytes + kInfoHeaderBytes + pixelBytes;
  if (fileBytes > 0xFFFFFFFFu) return {};  // the format's sizes are 32-bit

  std::vector<std::uint8_t> out;
  out.reserve(fileBytes);
  out.push_back('B');
  out.push_back('M');
  Put32(out, static_cast<std::uint32_t>(fileBytes));
  Put32(out, 0);  // reserved
  Put32(out, kFileHeaderBytes + kInfoHeaderBytes);  // where the pixels start
  Put32(out, kInfoHeaderBytes);
  Put32(out, static_cast<std::uint32_t>(image.width));
  Put32(out, static_cast<std::uint32_t>(image.height));  // positive: bottom row first
  Put16(out, 1);   // planes
  Put16(out, 24);  // bits per pixel
  Put32(out, 0);   // no compression
  Put32(out, static_cast<std::uint32_t>(pixelBytes));
  Put32(out, kPixelsPerMetre);
  Put32(out, kPixelsPerMetre);
  Put32(out, 0);  // colours used: none, no palette
  Put32(out, 0);  // important colours

  const int channels = image.Channels();
  for (int y = image.height - 1; y >= 0; --y) {
    const std::uint8_t* in = image.rgb.data() + static_cast<std::size_t>(y) * image.width * channels;
    for (int x = 0; x < image.width; ++x, in += channels) {
      out.push_back(in[2]);
      out.push_back(in[1]);
      out.push_back(in[0]);
    }
    out.resize(out.size() + rowBytes - static_cast<std::size_t>(image.width) * 3, 0);
  }
  return out;
}

}  // namespace glintara::encoders
