// The picture writer against the formats and writers a user would compare it with, measured
// alternately in one run (minimum and median): 7680 × 4320 PNGs of two pictures against the
// same as BMP and as libpng writes them at its defaults (zlib level 6, adaptive filters), with
// file sizes;
// and the 16384 × 16384 export (drawn in tiles, then written), as the command line makes it,
// against the same export written by libpng at its defaults.
#include "image/image_file.h"
#include "render/headless_context.h"
#include "render/offscreen_frame.h"

#include <png.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace glintara {
namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double SecondsOf(const std::function<void()>& step) {
  const auto start = Clock::now();
  step();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The peer: libpng at its defaults, to a file, synced as our writer syncs.
void WriteWithLibpng(const RGBImage& image, const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
  const std::size_t rowBytes = static_cast<std::size_t>(image.width) * image.Channels();
  for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = const_cast<png_bytep>(image.rgb.data() + y * rowBytes);
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 image.alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  }
  png_destroy_write_struct(&png, &info);
  std::fflush(file);
  fsync(fileno(file));
  std::fclose(file);
}

struct Times {
  std::vector<double> seconds;
  double Min() const { return *std::min_element(seconds.begin(), seconds.end()); }
  double Median() const {
    std::vector<double> sorted = seconds;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    return n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  }
};

void Report(const char* what, const Times& ours, const Times& theirs) {
  std::printf("  %-44s ratio min %.3f  median %.3f   (%.3f / %.3f s against %.3f / %.3f s)\n", what,
              ours.Min() / theirs.Min(), ours.Median() / theirs.Median(), ours.Min(), ours.Median(), theirs.Min(),
              theirs.Median());
}

// The command line's whole run; its seconds, or a negative number when it failed.
double TimeCommandLine(const std::string& program, const std::vector<std::string>& arguments) {
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

}  // namespace
}  // namespace glintara

int main(int argc, char** argv) {
  using namespace glintara;
  const bool brief = argc > 1 && std::strcmp(argv[1], "--brief") == 0;
  const int repetitions = brief ? 1 : 5;
  const fs::path folder = fs::current_path() / "png_bench_files";
  fs::create_directories(folder);
  const std::string png = (folder / "picture.png").string(), bmp = (folder / "picture.bmp").string(),
                    peer = (folder / "libpng.png").string();

  const THeadlessContext context;
  // The default picture ("Glintara" in its plasma, mostly background), and the same blurred
  // with letters twice as large, whose trails fill more of the picture.
  TPictureInput input;
  TPictureInput blurred;
  blurred.accumulate = true;
  blurred.scheme = accumLinear;
  blurred.settings.letterScale = {3, 3, 3};
  for (TPictureInput* picked : {&input, &blurred}) {
    picked->width = brief ? 768 : 7680;
    picked->height = brief ? 432 : 4320;
    const RGBImage picture = RenderPicture(*picked);
    std::printf("%d x %d %s picture, %d repetitions alternated\n", picked->width, picked->height,
                picked == &input ? "default" : "blurred, large letters", repetitions);
    Times ours, asBMP, libpng;
    for (int i = 0; i < repetitions; ++i) {
      ours.seconds.push_back(SecondsOf([&] { WriteImageFile(picture, png); }));
      asBMP.seconds.push_back(SecondsOf([&] { WriteImageFile(picture, bmp); }));
      libpng.seconds.push_back(SecondsOf([&] { WriteWithLibpng(picture, peer); }));
    }
    Report("PNG against the same picture as BMP", ours, asBMP);
    Report("PNG against libpng at its defaults", ours, libpng);
    std::printf("  file size against libpng's: %.4f (%ju against %ju bytes)\n",
                static_cast<double>(fs::file_size(png)) / static_cast<double>(fs::file_size(peer)),
                static_cast<std::uintmax_t>(fs::file_size(png)), static_cast<std::uintmax_t>(fs::file_size(peer)));
  }

  // The largest export: drawn in tiles and written, by this process, alternately with the same
  // export written by libpng; and the command line's whole run of it.
  input.width = input.height = brief ? 1024 : 16384;
  Times exportOurs, exportLibpng, commandLine;
  std::uintmax_t oursSize = 0, libpngSize = 0;
  for (int i = 0; i < repetitions; ++i) {
    exportOurs.seconds.push_back(SecondsOf([&] { WriteImageFile(RenderPicture(input), png); }));
    oursSize = fs::file_size(png);
    fs::remove(png);
    exportLibpng.seconds.push_back(SecondsOf([&] { WriteWithLibpng(RenderPicture(input), peer); }));
    libpngSize = fs::file_size(peer);
    fs::remove(peer);
    const std::string size = std::to_string(input.width) + "x" + std::to_string(input.height);
    commandLine.seconds.push_back(TimeCommandLine(GLINTARA_APP_PATH, {"--render", png, "--size", size}));
    fs::remove(png);
  }
  std::printf("%d x %d export of the default picture\n", input.width, input.height);
  Report("export, our PNG against libpng's", exportOurs, exportLibpng);
  std::printf("  file size against libpng's: %.4f\n", static_cast<double>(oursSize) / static_cast<double>(libpngSize));
  std::printf("  the command line's whole run: min %.3f s, median %.3f s\n", commandLine.Min(), commandLine.Median());
  fs::remove_all(folder);
  return 0;
}
