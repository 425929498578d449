// Offscreen pictures under each accumulation sum the context offers, forced as a user forces
// one: the same pixels, and the memory of a large picture's sum given back after it.
#include "image/image_file.h"
#include "render/accumulation.h"
#include "render/headless_context.h"
#include "render/offscreen_frame.h"
#include "render/offscreen_target.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

namespace glintara {
namespace {

class PictureSumsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every large block mapped alone, so that the heap in use is what the program holds.
    mallopt(M_MMAP_THRESHOLD, 128 << 10);
    unsetenv("DISPLAY");
    unsetenv("GLINTARA_TILE_SIZE");
  }
  void TearDown() override {
    unsetenv("GLINTARA_TILE_SIZE");
    unsetenv("GLINTARA_ACCUM");
  }

  // The default blurred picture.
  static TPictureInput Blurred(bool antialias, bool transparent, int width, int height) {
    TPictureInput input;
    input.mode = kOutlinePage;
    LoadModeDefaults(input.settings, input.mode, input.background);
    input.accumulate = true;
    input.scheme = accumLinear;
    input.antialias = antialias;
    input.transparent = transparent;
    input.width = width;
    input.height = height;
    return input;
  }
  const THeadlessContext context_;
};

// The largest difference of one channel between the two pictures as they composite: colours
// times alpha (where a pixel is all but transparent, one level of its premultiplied sum is many
// of its straight colour), and alpha.
int WorstDifference(const RGBImage& a, const RGBImage& b) {
  const int channels = a.Channels();
  int worst = 0;
  for (std::size_t i = 0; i < a.rgb.size(); i += channels) {
    for (int c = 0; c < channels; ++c) {
      const int alphaA = a.alpha && c < 3 ? a.rgb[i + 3] : 255, alphaB = b.alpha && c < 3 ? b.rgb[i + 3] : 255;
      worst = std::max(worst, (std::abs(a.rgb[i + c] * alphaA - b.rgb[i + c] * alphaB) + 127) / 255);
    }
  }
  return worst;
}

// Bytes the heap holds for the program, mapped blocks included.
std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

TEST_F(PictureSumsTest, EverySumGivesTheSamePicture) {
  const struct {
    const char* what;
    TPictureInput input;
    int tileSide;  // 0: one tile
  } rows[] = {
      {"antialiased, transparent, in tiles", Blurred(true, true, 400, 300), 97},
      {"antialiased", Blurred(true, false, 320, 428), 0},
      {"one sample, transparent", Blurred(false, true, 320, 428), 0},
  };
  for (const auto& row : rows) {
    if (row.tileSide > 0) setenv("GLINTARA_TILE_SIZE", std::to_string(row.tileSide).c_str(), 1);
    setenv("GLINTARA_ACCUM", "gl", 1);
    const RGBImage gl = RenderPicture(row.input);
    setenv("GLINTARA_ACCUM", "client", 1);
    const RGBImage client = RenderPicture(row.input);
    unsetenv("GLINTARA_TILE_SIZE");
    ASSERT_EQ(gl.rgb.size(), client.rgb.size()) << row.what;
    const std::string name = std::string(GLINTARA_TEST_OUTPUT_DIR) + "/sums_" + std::to_string(&row - rows);
    WriteImageFile(gl, name + "_gl.png");
    WriteImageFile(client, name + "_client.png");
    EXPECT_LE(WorstDifference(gl, client), 1) << row.what;
  }
}

// A picture prepared for drawing offscreen, as the window's is.
void Prepare(TPicture& picture, const TPictureInput& input) {
  const TOffscreenTarget setUp(1, 1);
  picture.SetUpGL(input.background);
  picture.Prepare(input);
}

TEST_F(PictureSumsTest, TheSumOfALargePictureIsGivenBackAfterIt) {
  const TPictureInput small = Blurred(true, true, 320, 428);
  TPictureInput large = Blurred(true, true, 3840, 2160);
  large.subdivisions = 2;
  for (const char* method : {"gl", "client"}) {
    setenv("GLINTARA_ACCUM", method, 1);
    {
      // The GL's own caches grow once with the first large picture.
      TPicture warmUp;
      Prepare(warmUp, small);
      DrawOffscreen(warmUp, large);
      DrawOffscreen(warmUp, small);
    }
    TPicture picture;
    Prepare(picture, small);
    DrawOffscreen(picture, small);
    const std::size_t before = HeapInUse();
    EXPECT_EQ(3840, DrawOffscreen(picture, large).width);
    // The sum of 3840 × 2160 pixels alone is 130 MiB of floats, in client memory or on the GL.
    // What the GL's threads hold for the frames in flight they give back some frames later,
    // later still on a busy machine: the next frames are drawn, as the window draws them after
    // an export, until the heap is back or a while has passed.
    const std::size_t bound = before + (32u << 20);
    std::size_t after = 0;
    const auto start = std::chrono::steady_clock::now();
    do {
      DrawOffscreen(picture, small);
      glFinish();
      after = HeapInUse();
    } while (after >= bound && std::chrono::steady_clock::now() - start < std::chrono::seconds(10));
    EXPECT_LT(after, bound) << method << ": " << (after - before) / (1 << 20) << " MiB kept";
  }
}

}  // namespace
}  // namespace glintara
