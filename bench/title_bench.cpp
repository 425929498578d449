// What the title card's settings cost, against the same picture without them, measured side by
// side with interleaved repetitions on the command line's own context: the fitted frame against
// the scene's placement (whole pictures and frames alone), and the lists of the deviation that
// follows a 3840 × 2160 picture against those at 0.05 em.
#include "render/headless_context.h"
#include "render/offscreen_frame.h"
#include "render/offscreen_target.h"
#include "render/outline_text.h"
#include "render/picture.h"
#include "fonts/ttfont.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace glintara {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(const std::function<void()>& run) {
  const auto start = Clock::now();
  run();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Times {
  std::vector<double> seconds;
  double Min() const { return *std::min_element(seconds.begin(), seconds.end()); }
  double Median() const {
    std::vector<double> s = seconds;
    std::sort(s.begin(), s.end());
    return s[s.size() / 2];
  }
};

// Runs baseline and measured in turn `repetitions` times and prints both and their ratios.
void Compare(const char* what, int repetitions, const std::function<void()>& baseline, const std::function<void()>& measured) {
  Times base, ours;
  baseline();  // warm both paths once
  measured();
  for (int i = 0; i < repetitions; ++i) {
    base.seconds.push_back(Seconds(baseline));
    ours.seconds.push_back(Seconds(measured));
  }
  std::printf("%-58s baseline min %8.2f ms median %8.2f ms | ours min %8.2f ms median %8.2f ms | ratio min %.3f median %.3f\n",
              what, 1e3 * base.Min(), 1e3 * base.Median(), 1e3 * ours.Min(), 1e3 * ours.Median(), ours.Min() / base.Min(),
              ours.Median() / base.Median());
}

}  // namespace
}  // namespace glintara

int main(int argc, char** argv) {
  using namespace glintara;
  bool brief = false;
  for (int i = 1; i < argc; ++i) brief = brief || std::strcmp(argv[i], "--brief") == 0;
  const int repetitions = brief ? 1 : 15;
  unsetenv("DISPLAY");
  const THeadlessContext context;

  // The default picture, placed by the scene and fitted.
  TPictureInput scene;
  TPictureInput fitted = scene;
  fitted.frame = frameFit;
  Compare("default picture 320x428, whole (prepare + frame): fit/scene", repetitions,
          [&] { RenderPicture(scene); }, [&] { RenderPicture(fitted); });
  {
    TPicture picture;
    picture.SetUpGL(scene.background);
    picture.Prepare(scene);
    Compare("default picture 320x428, frame alone: fit/scene", brief ? 1 : 41,
            [&] { DrawOffscreen(picture, scene); }, [&] { DrawOffscreen(picture, fitted); });
    // The fit's own work in a frame (the text's layout, every box through every pose), against
    // the fitted frame it serves: what fitting adds at equal pixels drawn.
    Compare("fitted frame 320x428 against its fit's own work: fit work/frame", brief ? 1 : 41,
            [&] { DrawOffscreen(picture, fitted); },
            [&] { FitMatrix(OutlineFramedText(fitted, picture.outlineText->Layout()), 320, 428, fitted.margin); });
    TPictureInput blurred = scene;
    blurred.accumulate = true;
    blurred.scheme = accumLinear;
    TPictureInput blurredFit = blurred;
    blurredFit.frame = frameFit;
    Compare("blurred picture 320x428, frame alone: fit/scene", brief ? 1 : 41,
            [&] { DrawOffscreen(picture, blurred); }, [&] { DrawOffscreen(picture, blurredFit); });
  }

  // The lists of a fitted 3840 × 2160 title: the deviation the picture asks for against 0.05 em.
  for (const char* text : {"Glintara", "Happy New Year 2027"}) {
    TPictureInput coarse;
    coarse.text = text;
    coarse.frame = frameFit;
    coarse.width = 3840;
    coarse.height = 2160;
    coarse.deviation = kCoarsestDeviation;
    TPictureInput adaptive = coarse;
    adaptive.deviation = 0;
    std::printf("\"%s\" at 3840x2160 fitted: the picture asks for %.5f em\n", text, OutlineDeviation(adaptive));
    TPicture picture;
    // The glyphs' lists are made as the first frame draws them: the scene prepared and drawn
    // once into a small target (the same few pixels for both), the picture framed at 4K.
    const TOffscreenTarget target(64, 36);
    picture.SetUpGL(coarse.background);
    TPicture::SetProjection(64, 36);
    const auto firstFrame = [&picture](const TPictureInput& input) {
      picture.Prepare(input);
      picture.DrawFrame(input);
    };
    Compare((std::string("lists of \"") + text + "\" (prepare, first frame): adaptive/0.05 em").c_str(),
            brief ? 1 : 9, [&] { firstFrame(coarse); }, [&] { firstFrame(adaptive); });
  }
  return 0;
}
