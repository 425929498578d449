// Motion blur of a moving outline scene on the real main window, against a sum the test forms
// itself: each sample drawn alone as a sharp frame, weighted by the scheme's published law.
#include "frame_fixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace glintara::test {
namespace {

constexpr int kN = 4;  // "Subdivisions:": N + 1 = 5 samples
constexpr float kFirstWeight = 0.25f;

// The weight of sample i (1 … N + 1) of a scheme, written out from the schemes' definitions:
// "None" 1/(N + 1) each; "Selected first weight" w, then (1 − w)/N; "Linear" from 2/(N + 1)
// falling by 2/(N(N + 1)); "Exponent" w(1 + q^N), then q times the one before, q = 1 − w.
double SchemeWeight(int scheme, int i, int n, double w) {
  switch (scheme) {
    case 0: return 1.0 / (n + 1);
    case 1: return i == 1 ? w : (1 - w) / n;
    case 2: return 2.0 / (n + 1) - (i - 1) * 2.0 / (n * (n + 1.0));
    case 3: {
      const double q = 1 - w;
      return w * (1 + std::pow(q, n)) * std::pow(q, i - 1);
    }
  }
  return 0;
}

// How far along its move the text is drawn in sample i: the movers act after the text is
// drawn, so sample i shows the pose of the sample before it, the first pose twice.
double PoseOfSample(int i, int n) { return i <= 2 ? 0.0 : static_cast<double>(i - 2) / n; }

class MovingBlurTest : public FrameDrawingTest {
 protected:
  struct Motion {
    const char* name;
    TVec3 move;        // "Move vector"
    float turnZ;       // "Rotation vector" z, degrees
  };

  // The text drawn alone, still, at fraction p of the motion: the move as a position, the
  // turn about z as the view's turn (the text stays on the z axis whenever it turns).
  RGBImage Sharp(const Motion& m, double p) {
    form->SceneSettings.position = TVec3{static_cast<float>(m.move.x * p), static_cast<float>(m.move.y * p),
                                         static_cast<float>(m.move.z * p)};
    form->SceneSettings.moveVector = TVec3{0, 0, 0};
    form->SceneSettings.rotationVector = TVec3{0, 0, 0};
    form->viewAngles = TVec3{0, 0, static_cast<float>(m.turnZ * p)};
    SetSamples(1);
    SetBlur(false, 0, "0");
    form->GLPanel1->Redraw();
    PumpEvents();
    return Shown();
  }

  RGBImage Blurred(const Motion& m, int scheme) {
    form->SceneSettings.position = TVec3{0, 0, 0};
    form->SceneSettings.moveVector = m.move;
    form->SceneSettings.rotationVector = TVec3{0, 0, m.turnZ};
    form->viewAngles = TVec3{0, 0, 0};
    SetSamples(kN);
    SetBlur(true, scheme, Decimal("0", "25"));
    form->GLPanel1->Redraw();
    PumpEvents();
    return Shown();
  }
};

TEST_F(MovingBlurTest, BlurredPictureIsTheWeightedSumOfTheSharpSamples) {
  const Motion motions[] = {
      {"sideways", {1.2f, 0.5f, 0}, 0},
      {"turning away", {0, 0, -3}, 40},
  };
  const struct {
    const char* name;
    int scheme;
  } schemes[] = {{"None", 0}, {"Selected first weight", 1}, {"Linear", 2}, {"Exponent", 3}};
  // Antialiasing off: its jitter moves each blurred sample by under a pixel, and the sharp
  // samples here are drawn unmoved.
  form->SaveDialog1.Choice.antialias = false;
  ClickHide();  // the first frame, the whole word in sight; its tree serves every picture
  for (const Motion& motion : motions) {
    std::vector<RGBImage> sharp;
    for (int i = 1; i <= kN + 1; ++i) sharp.push_back(Sharp(motion, PoseOfSample(i, kN)));
    ASSERT_NE(sharp.front().rgb, sharp.back().rgb) << motion.name << ": the scene moves";
    for (const auto& s : schemes) {
      SCOPED_TRACE(std::string(motion.name) + ", " + s.name);
      const RGBImage blurred = Blurred(motion, s.scheme);
      ASSERT_EQ(sharp.front().rgb.size(), blurred.rgb.size());
      int worst = 0;
      std::size_t worstAt = 0;
      for (std::size_t k = 0; k < blurred.rgb.size(); ++k) {
        double sum = 0;
        for (int i = 1; i <= kN + 1; ++i) sum += SchemeWeight(s.scheme, i, kN, kFirstWeight) * sharp[i - 1].rgb[k];
        const int expected = static_cast<int>(std::lround(std::clamp(sum, 0.0, 255.0)));
        const int off = std::abs(expected - blurred.rgb[k]);
        if (off > worst) worst = off, worstAt = k;
      }
      EXPECT_LE(worst, 2) << "worst at pixel " << worstAt / 3 % blurred.width << ", " << worstAt / 3 / blurred.width;
      WriteImageFile(blurred, TestOutputDir() + "/moving_blur_" + std::to_string(&motion - motions) + "_" +
                                  std::to_string(s.scheme) + ".png");
    }
  }
}

}  // namespace
}  // namespace glintara::test
