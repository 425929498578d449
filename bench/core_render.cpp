// The command line's picture through the render core alone (no toolkit linked): a headless
// context, the GL set-up, the glyphs, the frame and the file, each phase timed and printed.
//   core_render OUT.png WIDTHxHEIGHT [accum] [no-antialias] [quick-exit]
// Prints "phases <main> <egl> <setup> <glyphs> <drawing> <encoding> <teardown> <end>": the
// CLOCK_MONOTONIC nanoseconds at main and at the end, the phases' nanoseconds between. With
// quick-exit the process ends after the file without freeing anything (teardown 0).
#include "image/image_file.h"
#include "render/headless_context.h"
#include "render/offscreen_frame.h"
#include "render/offscreen_target.h"
#include "render/picture.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

namespace {

long long Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000000000LL + t.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace glintara;
  const long long start = Now();
  if (argc < 3) {
    std::fprintf(stderr, "usage: core_render OUT.png WIDTHxHEIGHT [accum] [no-antialias] [quick-exit]\n");
    return 2;
  }
  TPictureInput input;
  LoadModeDefaults(input.settings, input.mode, input.background);
  if (std::sscanf(argv[2], "%dx%d", &input.width, &input.height) != 2) return 2;
  bool quickExit = false;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "accum") == 0) input.accumulate = true;
    if (std::strcmp(argv[i], "quick-exit") == 0) quickExit = true;
    if (std::strcmp(argv[i], "no-antialias") == 0) input.antialias = false;
  }
  long long phase[6];
  long long mark = start;
  const auto lap = [&mark](long long& into) {
    const long long now = Now();
    into = now - mark;
    mark = now;
  };
  try {
    auto context = std::make_unique<THeadlessContext>();
    lap(phase[0]);
    auto picture = std::make_unique<TPicture>();
    {
      const TOffscreenTarget setUp(1, 1);
      picture->SetUpGL(input.background);
      glFinish();
      lap(phase[1]);
      picture->Prepare(input);
      glFinish();
      lap(phase[2]);
    }
    const RGBImage image = DrawOffscreen(*picture, input);
    lap(phase[3]);
    WriteImageFile(image, argv[1]);
    lap(phase[4]);
    if (!quickExit) {
      picture.reset();
      context.reset();
    }
    lap(phase[5]);
    if (quickExit) phase[5] = 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "core_render: %s\n", e.what());
    return 1;
  }
  std::printf("phases %lld %lld %lld %lld %lld %lld %lld %lld\n", start, phase[0], phase[1], phase[2], phase[3],
              phase[4], phase[5], Now());
  std::fflush(stdout);
  if (quickExit) _exit(0);
  return 0;
}
