// The PNG writer: 8 bits per channel, RGB or RGBA with straight alpha, every row filtered Up
// and compressed in strips on several threads (libdeflate) into one zlib stream, an IDAT a strip.
#include "image/encoders.h"
#include "image/zlib_strips.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>

namespace glintara::encoders {
namespace {

// libdeflate's level: files a few per cent smaller than zlib's default with adaptive filters,
// at a quarter of its time.
constexpr int kLevel = 6;
// Uncompressed bytes per strip: large enough that the dictionary each strip starts anew costs
// little, small enough that many strips keep the threads busy.
constexpr std::size_t kStripBytes = std::size_t{1} << 20;

void Put32(std::uint8_t* out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// Hands one chunk (length, type, data, CRC) to the sink.
void WriteChunk(const ByteSink& sink, const char* type, const std::uint8_t* data, std::size_t size) {
  std::array<std::uint8_t, 8> head{};
  Put32(head.data(), static_cast<std::uint32_t>(size));
  std::copy_n(type, 4, head.begin() + 4);
  std::uint32_t crc = static_cast<std::uint32_t>(libdeflate_crc32(0, head.data() + 4, 4));
  if (size > 0) crc = static_cast<std::uint32_t>(libdeflate_crc32(crc, data, size));  // (null data restarts it)
  std::array<std::uint8_t, 4> tail{};
  Put32(tail.data(), crc);
  sink(head.data(), head.size());
  if (size > 0) sink(data, size);
  sink(tail.data(), tail.size());
}

}  // namespace

bool EncodePNG(const RGBImage& image, const ByteSink& sink) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  sink(kSignature, sizeof kSignature);
  std::array<std::uint8_t, 13> header{};
  Put32(header.data(), static_cast<std::uint32_t>(image.width));
  Put32(header.data() + 4, static_cast<std::uint32_t>(image.height));
  header[8] = 8;                       // bits per channel
  header[9] = image.alpha ? 6 : 2;     // RGBA or RGB
  // compression 0 (deflate), filter method 0 (adaptive), no interlace
  WriteChunk(sink, "IHDR", header.data(), header.size());

  const std::size_t rowBytes = static_cast<std::size_t>(image.width) * image.Channels();
  const int rowsPerStrip = static_cast<int>(std::max<std::size_t>(1, kStripBytes / (rowBytes + 1)));
  const int strips = (image.height + rowsPerStrip - 1) / rowsPerStrip;
  const auto makeStrip = [&](int index, std::vector<std::uint8_t>& bytes) {
    const int first = index * rowsPerStrip, end = std::min(image.height, first + rowsPerStrip);
    bytes.resize(static_cast<std::size_t>(end - first) * (rowBytes + 1));
    std::uint8_t* out = bytes.data();
    for (int y = first; y < end; ++y) {
      const std::uint8_t* row = image.rgb.data() + static_cast<std::size_t>(y) * rowBytes;
      *out++ = 2;  // Up: each byte less the one above it (nothing above the top row)
      if (y == 0) {
        out = std::copy_n(row, rowBytes, out);
        continue;
      }
      const std::uint8_t* above = row - rowBytes;
      for (std::size_t i = 0; i < rowBytes; ++i) *out++ = static_cast<std::uint8_t>(row[i] - above[i]);
    }
  };
  CompressStrips(strips, kLevel, makeStrip,
                 [&](const std::uint8_t* data, std::size_t size) { WriteChunk(sink, "IDAT", data, size); });
  WriteChunk(sink, "IEND", nullptr, 0);
  return true;
}

}  // namespace glintara::encoders
