// The render core alone on the display-less context: a 1000-sample blur antialiased by the
// jitter against the same without antialiasing and against every sample multisampled as
// before, their pictures compared; and animation frames in one process against stills.
//   render_bench [--brief]
#include "bench/interleaved.h"
#include "render/animation_frames.h"
#include "render/headless_context.h"
#include "render/offscreen_frame.h"
#include "render/offscreen_target.h"
#include "render/picture.h"

#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace glintara {
namespace {

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Both inputs of the blur comparison come from here, so they differ in nothing but the antialias
// flag. The frame comparison starts from it too and then switches accumulation off.
TPictureInput Blur(int width, int height, int subdivisions, bool antialias) {
  TPictureInput input;
  LoadModeDefaults(input.settings, input.mode, input.background);
  input.width = width;
  input.height = height;
  input.accumulate = true;
  input.scheme = accumLinear;
  input.subdivisions = subdivisions;
  input.antialias = antialias;
  return input;
}

// Every sample multisampled and jittered, as antialiased blurs were drawn before: the frame on
// a multisampled target of the picture's size (one tile).
RGBImage DrawMultisampled(TPicture& picture, const TPictureInput& input) {
  const TOffscreenTarget target(input.width, input.height, kAntialiasSamples);
  TPicture::SetProjection(input.width, input.height);
  // The picture outlives this function while the target is a local, so the pointer has to be
  // cleared again before returning, or the picture would keep the address of a destroyed target.
  picture.drawTarget = &target;
  picture.accumBuffer.ProbeBeforeNextSum();
  picture.DrawFrame(input);
  picture.drawTarget = nullptr;
  RawFrame raw;
  // The pixels are fetched while the target still exists; the returned image is made from this
  // copy.
  target.Read(raw);
  picture.accumBuffer.Release();
  return ToImage(raw);
}

// One picture, set up and prepared once outside the timed code, serves all three rivals, so the
// times compare drawing alone. Preparing it with the plain input is enough for both, as they share
// size, settings and background.
void CompareBlurs(bool brief) {
  const int width = brief ? 96 : 960, height = brief ? 54 : 540, n = brief ? 8 : 1000;
  const TPictureInput plain = Blur(width, height, n, false), smooth = Blur(width, height, n, true);
  TPicture picture;
  {
    // Exists only for the set-up in this block; no pixels are read from it, so its size does not
    // matter.
    const TOffscreenTarget setUp(1, 1);
    picture.SetUpGL(plain.background);
    picture.Prepare(plain);
  }
  // Declared outside the rivals so that the images of the last runs remain for the comparison
  // below.
  RGBImage jittered, multisampled;
  const auto timed = [](const std::function<void()>& draw) {
    // Copies the callable, because the parameter is gone once the wrapper returns. What the
    // callable itself captures by reference, the picture and images, must outlive the runs.
    return [draw] {
      const auto start = Clock::now();
      draw();
      return Since(start);
    };
  };
  std::vector<bench::TRival> rivals{
      {"no antialiasing", timed([&] { DrawOffscreen(picture, plain); }), {}},
      {"antialiased by the jitter", timed([&] { jittered = DrawOffscreen(picture, smooth); }), {}},
      {"every sample multisampled (before)", timed([&] { multisampled = DrawMultisampled(picture, smooth); }), {}},
  };
  bench::RunInterleaved(rivals, brief ? 1 : 3, brief ? 1 : 9);
  bench::PrintInterleaved("a " + std::to_string(n + 1) + "-sample linear blur at " + std::to_string(width) + "x" +
                              std::to_string(height) + " (goal: antialiased <= 1.3x none)",
                          rivals);
  double sum = 0;
  long differing = 0;
  // Walks both images in step, three bytes to a pixel, so they must be of equal size and without
  // alpha. Channel differences of 3, 30 and 6 add 39 to the sum and, as the worst exceeds 24,
  // count one pixel.
  for (std::size_t i = 0; i < jittered.rgb.size(); i += 3) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) {
      const int d = std::abs(jittered.rgb[i + c] - multisampled.rgb[i + c]);
      sum += d;
      worst = std::max(worst, d);
    }
    differing += worst > 24;
  }
  // At 960x540 this is 518400 pixels, so the sum is divided by 1555200 channels. The bounds are
  // only printed: exceeding them does not change the exit status.
  const double pixels = static_cast<double>(width) * height;
  std::printf("  jitter against multisampled: mean difference %.3f per channel (bound 0.5), %.4f %% of pixels off "
              "by more than 24 (bound 0.75 %%)\n",
              sum / (3 * pixels), 100.0 * differing / pixels);
}

void CompareFrames(bool brief) {
  const int frames = brief ? 2 : 30;
  TPictureInput input = Blur(brief ? 96 : 960, brief ? 54 : 540, brief ? 2 : 20, true);
  input.accumulate = false;
  std::vector<bench::TRival> rivals{
      {"stills, each from nothing", [&] {
         const auto t = Clock::now();
         for (int k = 0; k < frames; ++k) RenderPicture(FrameInput(input, 30, k));
         // Dividing by the frame count makes both rivals report time per frame; work done once per
         // run is thereby spread over all frames.
         return Since(t) / frames;
       }, {}},
      {"frames of one animation", [&] {
         const auto t = Clock::now();
         // The callback drops each image, so no storing or writing enters the time.
         RenderFrames(input, 30, frames, [](int, RGBImage&&) { return true; });
         return Since(t) / frames;
       }, {}},
  };
  bench::RunInterleaved(rivals, brief ? 1 : 3, brief ? 1 : 7);
  bench::PrintInterleaved(std::to_string(frames) + " frames at " + std::to_string(input.width) + "x" +
                              std::to_string(input.height) + ", shutter 0.5, " +
                              std::to_string(input.subdivisions) + " samples each: time per frame",
                          rivals);
}

}  // namespace
}  // namespace glintara

int main(int argc, char** argv) {
  const bool brief = argc > 1 && std::strcmp(argv[1], "--brief") == 0;
  // Has to come before the context is made, so that nothing created afterwards can find an X
  // display through the environment.
  unsetenv("DISPLAY");
  try {
    // Declared ahead of both comparisons so that it outlives the GL objects they create.
    const glintara::THeadlessContext context;
    glintara::CompareBlurs(brief);
    glintara::CompareFrames(brief);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "render_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
