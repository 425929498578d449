// Antialiasing from the jitter of summed samples: a picture of many summed samples, drawn
// single-sampled, is as smooth as the same picture multisampled, and the jitter covers the
// pixel in x and in y independently, so that edges of every direction get the same levels.
#include "render/accumulation.h"
#include "render/frame_sampling.h"
#include "render/headless_context.h"
#include "render/offscreen_frame.h"
#include "render/offscreen_target.h"
#include "render/picture.h"
#include "render/sample_jitter.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

namespace glintara {
namespace {

class JitterAntialiasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("DISPLAY");
    unsetenv("GLINTARA_TILE_SIZE");
  }
  const THeadlessContext context_;
};

// The picture of `input` drawn as before antialiasing came from the jitter: every sample
// multisampled (kAntialiasSamples) as well as jittered. Transparent pictures come back
// premultiplied.
RGBImage Multisampled(const TPictureInput& input) {
  const TOffscreenTarget target(input.width, input.height, kAntialiasSamples);
  TPicture picture;
  picture.SetUpGL(input.background);
  if (input.transparent) glClearColor(0, 0, 0, 0);
  TPicture::SetProjection(input.width, input.height);
  picture.Prepare(input);
  picture.drawTarget = &target;
  picture.DrawFrame(input);
  picture.drawTarget = nullptr;
  RawFrame raw;
  target.Read(raw);
  RGBImage image = ToImage(raw);
  if (!input.transparent) return image;
  image.alpha = true;
  image.rgb.resize(raw.rgba.size());
  const std::size_t row = static_cast<std::size_t>(raw.width) * 4;
  for (int y = 0; y < raw.height; ++y)
    std::copy_n(raw.rgba.begin() + (raw.height - 1 - y) * row, row, image.rgb.begin() + y * row);
  return image;
}

// The distinct alpha values of the letters' left edges: per row, the first pixel from the left
// that is not fully transparent and the one before it.
std::set<int> EdgeLevels(const RGBImage& image) {
  std::set<int> levels;
  for (int y = 0; y < image.height; ++y)
    for (int x = 1; x < image.width; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
      if (image.rgb[i + 3] != 0) {
        levels.insert(image.rgb[i + 3]);
        break;
      }
    }
  return levels;
}

TEST_F(JitterAntialiasTest, ManySummedSamplesSingleSampledAreAsSmoothAsMultisampled) {
  // The bound: a mean difference of a channel from the multisampled picture of at most 0.5,
  // and at most 0.75 % of the pixels differing by more than 24 in any channel.
  constexpr double kMeanBound = 0.5;
  constexpr double kShareBound = 0.0075;
  // A still scene's edges are smoothed by the jitter alone; a moving one's by its blur too.
  const struct {
    int subdivisions;
    int scheme;
    bool moving;
  } rows[] = {{kJitterAntialiasSamples - 1, accumNone, false}, {20, accumLinear, false}, {200, accumNone, false},
              {kJitterAntialiasSamples - 1, accumNone, true}, {20, accumLinear, true}};
  for (const auto& row : rows) {
    TPictureInput input;
    LoadModeDefaults(input.settings, input.mode, input.background);
    if (!row.moving) input.settings.moveVector = input.settings.rotationVector = {0, 0, 0};
    input.width = 240;
    input.height = 180;
    input.accumulate = true;
    input.subdivisions = row.subdivisions;
    input.scheme = row.scheme;
    ASSERT_FALSE(FrameSampling(input).multisampled);
    for (const bool transparent : {false, true}) {
      input.transparent = transparent;
      RGBImage jittered = RenderPicture(input);
      const RGBImage multisampled = Multisampled(input);
      if (transparent) {
        // Premultiplied, as the multisampled picture reads.
        for (std::size_t i = 0; i < jittered.rgb.size(); i += 4)
          for (int c = 0; c < 3; ++c)
            jittered.rgb[i + c] = static_cast<std::uint8_t>((jittered.rgb[i + c] * jittered.rgb[i + 3] + 127) / 255);
        // Edges smoother than multisampling alone makes them: more levels than its samples give.
        EXPECT_GT(EdgeLevels(jittered).size(), static_cast<std::size_t>(kAntialiasSamples + 1)) << row.subdivisions;
      }
      double sum = 0;
      long differing = 0;
      const int channels = jittered.Channels();
      for (std::size_t i = 0; i < jittered.rgb.size(); i += channels) {
        int worst = 0;
        for (int c = 0; c < channels; ++c) {
          const int d = std::abs(jittered.rgb[i + c] - multisampled.rgb[i + c]);
          sum += d;
          worst = std::max(worst, d);
        }
        differing += worst > 24;
      }
      const double pixels = static_cast<double>(jittered.width) * jittered.height;
      EXPECT_LE(sum / (pixels * channels), kMeanBound) << row.subdivisions << " transparent " << transparent;
      EXPECT_LE(differing / pixels, kShareBound) << row.subdivisions << " transparent " << transparent;
    }
  }
}

// The distinct grey levels of a white half-plane below the line through (0, offset) rising
// `rise` pixels per pixel across, summed from `samples` jittered samples on a single-sampled
// target of side × side pixels: where the jitter covers the pixel, every offset of the
// edge within a pixel gives its own level.
std::set<int> HalfPlaneLevels(double rise, double offset, int samples) {
  constexpr int kSide = 96;
  const TOffscreenTarget target(kSide, kSide);
  TAccumBuffer sum;
  sum.Probe();
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glViewport(0, 0, kSide, kSide);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, kSide, 0, kSide, -1, 1);
  GLdouble base[16];
  glGetDoublev(GL_PROJECTION_MATRIX, base);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  const GLint viewport[4] = {0, 0, kSide, kSide};
  glClearColor(0, 0, 0, 1);
  sum.Clear();
  sum.BeginSeries();
  for (int i = 0; i < samples; ++i) {
    glClear(GL_COLOR_BUFFER_BIT);
    LoadJitteredProjection(base, i, viewport);
    glColor3f(1, 1, 1);
    glBegin(GL_TRIANGLES);
    const double far = 4.0 * kSide;
    glVertex2d(-far, offset - far * rise);
    glVertex2d(far, offset + far * rise);
    glVertex2d(rise > 0 ? far : -far, -far);
    glEnd();
    sum.Accum(1.0f / samples);
  }
  sum.EndSeries();
  glClear(GL_COLOR_BUFFER_BIT);
  sum.Return(1.0f);
  sum.Release();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopAttrib();
  RawFrame raw;
  target.Read(raw);
  std::set<int> levels;
  for (std::size_t i = 0; i < raw.rgba.size(); i += 4)
    if (raw.rgba[i] != 0 && raw.rgba[i] != 255) levels.insert(raw.rgba[i]);
  return levels;
}

TEST_F(JitterAntialiasTest, TheJitterCoversThePixelInXAndYIndependently) {
  // Edges a little steeper than 45° and 135°, so that along them the edge crosses the pixels
  // at every offset; each direction's levels depend on the jitter's x + y or x − y.
  constexpr double kSteeper = 1.0 + 1.0 / 48;
  for (const int samples : {12, 16, 32}) {
    const std::set<int> rising = HalfPlaneLevels(kSteeper, 0.3, samples);
    const std::set<int> falling = HalfPlaneLevels(-kSteeper, 96.3, samples);
    // A sum of n equal weights has n − 1 levels between black and white; both directions get
    // nearly all of them.
    EXPECT_GE(rising.size(), static_cast<std::size_t>(samples * 3 / 4)) << samples << " samples, 45°";
    EXPECT_GE(falling.size(), static_cast<std::size_t>(samples * 3 / 4)) << samples << " samples, 135°";
    EXPECT_LE(std::abs(static_cast<int>(rising.size()) - static_cast<int>(falling.size())), samples / 8) << samples;
  }
}

}  // namespace
}  // namespace glintara
