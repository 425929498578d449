// PNG files through libpng: rows written top first into a temporary file beside the target,
// which is renamed over the target once closed without error.
#include "render/png_file.h"

#include "scene/errors.h"

#include <png.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace glintara {
namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& why) {
  throw Exception("Cannot write the picture to \"" + path + "\": " + why);
}

// libpng reports errors by longjmp; this writer turns them into false.
bool Encode(std::FILE* file, const RGBImage& image) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y)
    png_write_row(png, image.rgb.data() + static_cast<std::size_t>(y) * image.width * 3);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

void WritePNGFile(const RGBImage& image, const std::string& path) {
  const std::filesystem::path target(path);
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(temporary.data());
  if (fd < 0) Fail(path, std::strerror(errno));
  const mode_t mask = umask(0);  // the mode a file made by open() would get
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    const int error = errno;
    close(fd);
    std::remove(temporary.c_str());
    Fail(path, std::strerror(error));
  }
  const bool encoded = Encode(file, image);
  const int writeError = std::ferror(file) ? errno : 0;
  const bool closed = std::fclose(file) == 0;
  if (!encoded || writeError != 0 || !closed) {
    std::remove(temporary.c_str());
    Fail(path, writeError != 0 ? std::strerror(writeError) : "the PNG could not be written");
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    std::remove(temporary.c_str());
    Fail(path, std::strerror(error));
  }
}

}  // namespace glintara
