// The PNG writer on real files, small and large enough to be compressed in many strips on
// several threads: every pixel, alpha included, read back by libpng and by Pillow.
#include "image/image_file.h"

#include "export_support.h"

#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <cstdlib>

namespace glintara::test {
namespace {

// A picture of smooth gradients with bands of noise in it, or of noise alone (which libdeflate
// stores rather than compresses), so strips end with blocks of every kind and bit length.
RGBImage Picture(int width, int height, bool alpha, bool allNoise = false) {
  RGBImage image{width, height, {}, alpha};
  image.rgb.reserve(static_cast<std::size_t>(width) * height * image.Channels());
  std::uint32_t noise = 12345;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      noise = noise * 1664525u + 1013904223u;
      const bool noisy = allNoise || y % 97 < 11;
      image.rgb.push_back(static_cast<std::uint8_t>(noisy ? noise >> 24 : x * 7 / 3));
      image.rgb.push_back(static_cast<std::uint8_t>(noisy ? noise >> 16 : y));
      image.rgb.push_back(static_cast<std::uint8_t>(allNoise ? noise >> 8 : x * y / 64));
      if (alpha) image.rgb.push_back(static_cast<std::uint8_t>(x % 3 == 0 ? 0 : x % 3 == 1 ? 255 : x + y));
    }
  }
  return image;
}

// The file's pixels as libpng decodes them, in the file's own channels, after reading it to its
// end (every chunk's CRC checked, IEND's too); empty when it fails.
std::vector<std::uint8_t> ReadWithLibpng(const std::string& path, int& width, int& height) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return {};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<std::uint8_t> pixels;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);  // reads up to and with IEND
    width = static_cast<int>(png_get_image_width(png, info));
    height = static_cast<int>(png_get_image_height(png, info));
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    png_bytepp rows = png_get_rows(png, info);
    for (int y = 0; y < height; ++y) pixels.insert(pixels.end(), rows[y], rows[y] + rowBytes);
  } else {
    pixels.clear();
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return pixels;
}

// Pillow's answer whether two files hold the same picture (mode, size and bytes): "1" or "0",
// "" when it could not read them.
std::string SameForPillow(const std::string& path, const std::string& other) {
  const std::string command = std::string(GLINTARA_DECODE_IMAGE) + " '" + path + "' 'same:" + other + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "";
  std::string out;
  char buffer[256];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  if (pclose(pipe) != 0) return "";
  return out.substr(out.find('\n') + 1, 1);
}

TEST(PNGWriterTest, EveryReaderSeesEveryPixelAtAnySize) {
  const struct {
    int width, height;
    bool alpha, allNoise;
  } rows[] = {{1, 1, false, false},     {3, 2, true, false},      {1500, 1400, false, false},
              {1100, 1300, true, false}, {20000, 40, false, false}, {800, 1200, false, true}};
  for (const auto& row : rows) {
    const std::string name = std::to_string(row.width) + "x" + std::to_string(row.height) + (row.alpha ? " RGBA" : " RGB");
    TempFolder folder;
    const RGBImage picture = Picture(row.width, row.height, row.alpha, row.allNoise);
    WriteImageFile(picture, folder.Path("ours.png"));
    int width = 0, height = 0;
    EXPECT_TRUE(ReadWithLibpng(folder.Path("ours.png"), width, height) == picture.rgb) << name;
    EXPECT_EQ(row.width, width) << name;
    EXPECT_EQ(row.height, height) << name;
    // Pillow against the same picture written by libpng.
    png_image reference{};
    reference.version = PNG_IMAGE_VERSION;
    reference.width = static_cast<png_uint_32>(row.width);
    reference.height = static_cast<png_uint_32>(row.height);
    reference.format = row.alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    ASSERT_NE(0, png_image_write_to_file(&reference, folder.Path("libpng.png").c_str(), 0, picture.rgb.data(), 0, nullptr));
    EXPECT_EQ("1", SameForPillow(folder.Path("ours.png"), folder.Path("libpng.png"))) << name;
  }
}

}  // namespace
}  // namespace glintara::test
