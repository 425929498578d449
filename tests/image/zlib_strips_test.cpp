// Strips compressed apart and joined into one zlib stream, read back by zlib's own inflate:
// many strips of every kind of content, so that their ends fall on every bit of a byte.
#include "image/zlib_strips.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace glintara::test {
namespace {

// Strip i: noise (stored by the compressor), runs of one byte, or repeated words, of a length
// that changes from strip to strip.
std::vector<std::uint8_t> Strip(int index) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(37 + index * 613 % 7001));
  std::uint32_t noise = 7u + static_cast<std::uint32_t>(index);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    noise = noise * 1664525u + 1013904223u;
    switch (index % 3) {
      case 0: bytes[i] = static_cast<std::uint8_t>(noise >> 24); break;
      case 1: bytes[i] = static_cast<std::uint8_t>(i / 500); break;
      default: bytes[i] = static_cast<std::uint8_t>("strips of words "[(i + noise % 3) % 16]); break;
    }
  }
  return bytes;
}

TEST(ZlibStripsTest, JoinedStripsInflateToTheirBytes) {
  for (const int count : {1, 2, 300}) {
    std::vector<std::uint8_t> expected, stream;
    for (int i = 0; i < count; ++i) {
      const std::vector<std::uint8_t> strip = Strip(i);
      expected.insert(expected.end(), strip.begin(), strip.end());
    }
    CompressStrips(
        count, 6, [](int index, std::vector<std::uint8_t>& bytes) { bytes = Strip(index); },
        [&](const std::uint8_t* data, std::size_t size) { stream.insert(stream.end(), data, data + size); });
    std::vector<std::uint8_t> inflated(expected.size() + 1);
    uLongf size = static_cast<uLongf>(inflated.size());
    ASSERT_EQ(Z_OK, uncompress(inflated.data(), &size, stream.data(), static_cast<uLong>(stream.size()))) << count;
    inflated.resize(size);
    EXPECT_TRUE(inflated == expected) << count << " strips";
  }
}

}  // namespace
}  // namespace glintara::test
