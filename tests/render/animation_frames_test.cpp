// Frames of the scene's animation as a user gets them: frame k is the still at its moment, the
// still at a moment shows the scene moved, hopped and faded that far, and a blurred frame is
// the weighted sum of its samples drawn sharp.
#include "render/accum_weights.h"
#include "render/animation_frames.h"
#include "render/frame_sampling.h"
#include "render/headless_context.h"
#include "render/offscreen_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace glintara {
namespace {

class AnimationFramesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("DISPLAY");
    unsetenv("GLINTARA_TILE_SIZE");
  }

  static TPictureInput Input(int width = 160, int height = 120) {
    TPictureInput input;
    LoadModeDefaults(input.settings, input.mode, input.background);
    input.width = width;
    input.height = height;
    return input;
  }
  const THeadlessContext context_;
};

// The largest difference of one channel, colours weighed by alpha where there is one.
int WorstDifference(const RGBImage& a, const RGBImage& b) {
  EXPECT_EQ(a.rgb.size(), b.rgb.size());
  const int channels = a.Channels();
  int worst = 0;
  for (std::size_t i = 0; i < std::min(a.rgb.size(), b.rgb.size()); i += channels)
    for (int c = 0; c < channels; ++c) {
      const int alphaA = a.alpha && c < 3 ? a.rgb[i + 3] : 255, alphaB = b.alpha && c < 3 ? b.rgb[i + 3] : 255;
      worst = std::max(worst, (std::abs(a.rgb[i + c] * alphaA - b.rgb[i + c] * alphaB) + 127) / 255);
    }
  return worst;
}

TEST_F(AnimationFramesTest, FrameKIsTheStillAtItsMoment) {
  for (const bool transparent : {false, true}) {
    TPictureInput input = Input();
    input.transparent = transparent;
    input.seed = 7;
    input.subdivisions = 1;  // one sample: the sharp moment
    input.shutter = 0;
    std::vector<RGBImage> frames;
    // Six frames at 4 per second: the last two loop over the second again.
    const int handed = RenderFrames(input, 4, 6, [&](int k, RGBImage&& frame) {
      EXPECT_EQ(static_cast<int>(frames.size()), k);
      frames.push_back(std::move(frame));
      return true;
    });
    ASSERT_EQ(6, handed);
    for (int k = 0; k < 6; ++k) {
      TPictureInput still = input;
      still.time = std::fmod(k / 4.0, 1.0);
      EXPECT_EQ(RenderPicture(still).rgb, frames[k].rgb) << "frame " << k << " transparent " << transparent;
    }
    EXPECT_EQ(frames[0].rgb, frames[4].rgb);
    EXPECT_NE(frames[0].rgb, frames[2].rgb) << "the scene moves";
  }
}

TEST_F(AnimationFramesTest, FoamFramesAreAllTheFoamPicture) {
  // Nothing of the foam scene moves: every frame is its one picture, blurred or not.
  TPictureInput input = Input();
  input.mode = kFoamPage;
  LoadModeDefaults(input.settings, input.mode, input.background);
  const RGBImage still = RenderPicture(input);
  int handed = 0;
  RenderFrames(input, 3, 3, [&](int k, RGBImage&& frame) {
    EXPECT_EQ(still.rgb, frame.rgb) << "frame " << k;
    ++handed;
    return k < 1;  // false after the second frame: the animation stops there
  });
  EXPECT_EQ(2, handed);
}

TEST_F(AnimationFramesTest, TheStillAtAMomentShowsTheSceneThatFarIntoItsSecond) {
  // The moved, hopped or faded text at its moment against the text put there from the start.
  const struct {
    const char* what;
    double time;
    TVec3 move, jump;
    bool fades;        // without "Accum" the text fades from its colour to (0.1, 0.1, 0)
    TVec3 thereAtStart;
    TRGBA colourThere;
  } rows[] = {
      {"moved a quarter", 0.25, {0.8f, 0, -1}, {0, 0, 0}, false, {0.2f, 0, -0.25f}, {0.8f, 0.8f, 0.8f, 1}},
      {"at the top of the hop", 0.5, {0, 0, 0}, {0, 0.6f, 0}, false, {0, 0.6f, 0}, {0.8f, 0.8f, 0.8f, 1}},
      {"a quarter of the hop", 0.25, {0, 0, 0}, {0, 0.6f, 0}, false, {0, 0.45f, 0}, {0.8f, 0.8f, 0.8f, 1}},
      {"faded half way", 0.5, {0, 0, 0}, {0, 0, 0}, true, {0, 0, 0}, {0.45f, 0.45f, 0.4f, 1}},
  };
  for (const auto& row : rows) {
    TPictureInput input = Input();
    input.settings.rotationVector = {0, 0, 0};
    input.settings.moveVector = row.move;
    input.settings.jumpVector = row.jump;
    input.accumulate = !row.fades;  // with "Accum" the colour holds
    input.time = row.time;
    TPictureInput there = Input();
    there.settings.rotationVector = {0, 0, 0};
    there.settings.moveVector = {0, 0, 0};
    there.settings.position = row.thereAtStart;
    there.settings.objectColor = row.colourThere;
    there.accumulate = true;
    there.time = 0;
    const RGBImage moved = RenderPicture(input), placed = RenderPicture(there);
    EXPECT_LE(WorstDifference(moved, placed), 3) << row.what;
    input.time = 0;
    EXPECT_GT(WorstDifference(RenderPicture(input), placed), 40) << row.what << ": the start differs";
  }
}

TEST_F(AnimationFramesTest, ABlurredFrameIsTheWeightedSumOfItsSamplesDrawnSharp) {
  const struct {
    const char* what;
    double shutter;
    int samples;
    int scheme;
    bool transparent;
  } rows[] = {
      {"half shutter", 0.5, 5, accumNone, false},
      {"half shutter, linear", 0.5, 4, accumLinear, false},
      {"whole shutter, first weighed", 1.0, 3, accumSelectedFirst, true},
      {"no shutter: sharp", 0.0, 4, accumNone, false},
  };
  constexpr double kFps = 5;
  constexpr int kFrame = 3;
  for (const auto& row : rows) {
    TPictureInput input = Input();
    input.settings.jumpVector = {0, 1, 0};
    input.antialias = false;  // no jitter: the samples are the sharp stills exactly
    input.transparent = row.transparent;
    input.subdivisions = row.samples;
    input.scheme = row.scheme;
    input.shutter = row.shutter;
    const TPictureInput frameInput = FrameInput(input, kFps, kFrame);
    const RGBImage frame = RenderPicture(frameInput);

    const int channels = frame.Channels();
    std::vector<double> sum(frame.rgb.size(), 0.0);
    TAccumWeights weights(row.scheme, row.samples - 1, input.firstWeight);
    for (int j = 0; j < row.samples; ++j) {
      TPictureInput still = input;
      still.time = kFrame / kFps + row.shutter / kFps * j / row.samples;
      const RGBImage sharp = RenderPicture(still);
      const TAccumStep step = weights.Next();
      for (std::size_t i = 0; i < sum.size(); i += channels) {
        const double alpha = row.transparent ? sharp.rgb[i + 3] / 255.0 : 1.0;
        for (int c = 0; c < channels; ++c) {
          const double value = c < 3 ? sharp.rgb[i + c] * alpha : sharp.rgb[i + c];
          sum[i + c] = (step.op == TAccumStep::load ? 0.0 : sum[i + c]) + step.weight * value;
        }
      }
    }
    RGBImage expected = frame;
    for (std::size_t i = 0; i < sum.size(); i += channels) {
      const double alpha = row.transparent ? std::clamp(sum[i + 3], 0.0, 255.0) / 255.0 : 1.0;
      for (int c = 0; c < channels; ++c) {
        const double value = c < 3 && row.transparent ? (alpha > 0 ? sum[i + c] / alpha : 0.0) : sum[i + c];
        expected.rgb[i + c] = static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
      }
    }
    EXPECT_LE(WorstDifference(expected, frame), 2) << row.what;
    if (row.shutter > 0) {
      TPictureInput still = input;
      still.time = frameInput.time;
      EXPECT_GT(WorstDifference(RenderPicture(still), frame), 20) << row.what << ": blurred";
    }
  }
}

}  // namespace
}  // namespace glintara
