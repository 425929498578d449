// The BMP writer: an uncompressed 24-bit Windows bitmap, rows bottom first in B, G, R order,
// each padded to whole 4-byte words, handed on in batches of rows. The alpha channel is dropped.
#include "image/encoders.h"

#include <algorithm>

namespace glintara::encoders {
namespace {

constexpr std::uint32_t kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeaderBytes = 40;
// 72 dots per inch, as pixels per metre the way the toolkit's writer rounded it before.
constexpr std::uint32_t kPixelsPerMetre = 2800;

// Rows handed to the sink at a time.
constexpr std::size_t kBatchBytes = std::size_t{1} << 20;

void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

}  // namespace

bool EncodeBMP(const RGBImage& image, const ByteSink& sink) {
  const std::size_t rowBytes = (static_cast<std::size_t>(image.width) * 3 + 3) / 4 * 4;
  const std::size_t pixelBytes = rowBytes * image.height;
  const std::size_t fileBytes = kFileHeaderBytes + kInfoHeaderBytes + pixelBytes;
  if (fileBytes > 0xFFFFFFFFu) return false;  // the format's sizes are 32-bit

  std::vector<std::uint8_t> out;
  out.reserve(std::max(kBatchBytes, rowBytes) + kFileHeaderBytes + kInfoHeaderBytes);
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
    std::size_t at = out.size();
    out.resize(at + rowBytes, 0);
    for (int x = 0; x < image.width; ++x, in += channels, at += 3) {
      out[at] = in[2];
      out[at + 1] = in[1];
      out[at + 2] = in[0];
    }
    if (out.size() + rowBytes > out.capacity() || y == 0) {
      sink(out.data(), out.size());
      out.clear();
    }
  }
  return true;
}

}  // namespace glintara::encoders
