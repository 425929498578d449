// The accumulation buffer on the real GLX window and on a pbuffer: the returned picture is the
// plain weighted sum of the samples for every weighting scheme, whichever method the probe picked.
#include "render/accum_weights.h"
#include "render/accumulation.h"

#include "support/gl_fixture.h"

#include <GL/glu.h>
#include <GL/glx.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace glintara {
namespace {

using test::RGBA8;

// An offscreen GLX pbuffer of 10 bits per colour, which Mesa keeps linear (its 8-bit formats
// are sRGB ones), with a context of its own and an accumulation buffer, current while it
// lives; the fixture's context is current after.
class TPbufferContext {
 public:
  TPbufferContext(int width, int height)
      : display_(XOpenDisplay(nullptr)),
        previousDisplay_(glXGetCurrentDisplay()),
        previousDrawable_(glXGetCurrentDrawable()),
        previousContext_(glXGetCurrentContext()) {
    const int attribs[] = {GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT,
                           GLX_RED_SIZE, 10, GLX_GREEN_SIZE, 10, GLX_BLUE_SIZE, 10, GLX_DEPTH_SIZE, 16, GLX_ACCUM_RED_SIZE, 16, GLX_ACCUM_GREEN_SIZE, 16,
                           GLX_ACCUM_BLUE_SIZE, 16, GLX_ACCUM_ALPHA_SIZE, 16, None};
    int count = 0;
    GLXFBConfig* configs = display_ ? glXChooseFBConfig(display_, DefaultScreen(display_), attribs, &count) : nullptr;
    if (configs == nullptr || count == 0) return;
    const int size[] = {GLX_PBUFFER_WIDTH, width, GLX_PBUFFER_HEIGHT, height, None};
    pbuffer_ = glXCreatePbuffer(display_, configs[0], size);
    context_ = glXCreateNewContext(display_, configs[0], GLX_RGBA_TYPE, nullptr, True);
    XFree(configs);
    current_ = context_ != nullptr && glXMakeContextCurrent(display_, pbuffer_, pbuffer_, context_);
    glViewport(0, 0, width, height);
  }
  ~TPbufferContext() {
    glXMakeContextCurrent(previousDisplay_, previousDrawable_, previousDrawable_, previousContext_);
    if (context_ != nullptr) glXDestroyContext(display_, context_);
    if (pbuffer_ != 0) glXDestroyPbuffer(display_, pbuffer_);
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  TPbufferContext(const TPbufferContext&) = delete;
  TPbufferContext& operator=(const TPbufferContext&) = delete;

  bool Current() const { return current_; }

 private:
  Display* display_;  // owned connection
  Display* previousDisplay_;
  GLXDrawable previousDrawable_;
  GLXContext previousContext_;
  GLXPbuffer pbuffer_ = 0;
  GLXContext context_ = nullptr;
  bool current_ = false;
};

class AccumulationTest : public test::GLTest {
 protected:
  // Sample i's colour channel c in the left and the right half of the window, 0 … 255.
  static int Level(int sample, int channel, bool right) {
    return (sample * 37 + channel * 71 + (right ? 101 : 0) + 13) % 256;
  }

  // Draws sample i: two flat halves of distinct colours.
  void DrawSample(int sample) {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(Level(sample, 0, false) / 255.0f, Level(sample, 1, false) / 255.0f,
                 Level(sample, 2, false) / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(kWidth / 2, 0, kWidth / 2, kHeight);
    glClearColor(Level(sample, 0, true) / 255.0f, Level(sample, 1, true) / 255.0f,
                 Level(sample, 2, true) / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  }

  // Runs N + 1 samples through the accumulation buffer with the scheme's weights and returns
  // the weighted sums the picture must show (per half, per channel, 0 … 255).
  std::vector<double> AccumulateSamples(TAccumBuffer& buffer, int scheme, int n, float w) {
    std::vector<double> expected(6, 0.0);
    TAccumWeights weights(scheme, n, w);
    buffer.Clear();
    for (int i = 1; i <= n + 1; ++i) {
      DrawSample(i);
      const TAccumStep step = weights.Next();
      if (step.op == TAccumStep::load) {
        buffer.Load(step.weight);
        for (double& e : expected) e = 0.0;
      } else if (step.op == TAccumStep::accum) {
        buffer.Accum(step.weight);
      }
      for (int half = 0; half < 2; ++half) {
        for (int c = 0; c < 3; ++c) {
          if (step.op != TAccumStep::skip) expected[half * 3 + c] += step.weight * Level(i, c, half == 1);
        }
      }
    }
    buffer.Return(1.0f);
    return expected;
  }
};

TEST_F(AccumulationTest, ProbeSumsItselfWhereTheDriverIsNotThePlainSum) {
  const struct {
    TAccumBuffer::Method expected;
    int driverQuarter;  // what glAccum itself returns for white loaded with 0.25
    bool offscreen;
  } rows[] = {
      // The 8-bit window mixes in linear light.
      {TAccumBuffer::Method::Own, 137, false},
      // The 10-bit pbuffer sums plainly, but its 16-bit buffer drifts over a long series.
      {TAccumBuffer::Method::Own, 64, true},
  };
  for (const auto& row : rows) {
    std::optional<TPbufferContext> pbuffer;
    if (row.offscreen) {
      pbuffer.emplace(kWidth, kHeight);
      ASSERT_TRUE(pbuffer->Current());
    }
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_ACCUM_BUFFER_BIT);
    glAccum(GL_LOAD, 0.25f);
    glAccum(GL_RETURN, 1.0f);
    EXPECT_NEAR(row.driverQuarter, Pixel(3, 3)[0], 1) << "offscreen " << row.offscreen;
    glClear(GL_COLOR_BUFFER_BIT | GL_ACCUM_BUFFER_BIT);
    for (int i = 0; i < 1001; ++i) glAccum(GL_ACCUM, 1.0f / 1001);
    glAccum(GL_RETURN, 1.0f);
    // 1001 white frames of 1/1001 each should return 255; the driver's buffer falls short.
    EXPECT_LT(Pixel(3, 3)[0], 254) << "offscreen " << row.offscreen;

    TAccumBuffer buffer;
    EXPECT_EQ(row.expected, buffer.Probe()) << "offscreen " << row.offscreen;
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    buffer.Clear();
    buffer.Load(0.25f);
    buffer.Return(1.0f);
    const RGBA8 p = Pixel(kWidth / 2, kHeight / 2);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(64, p[c], 1) << "offscreen " << row.offscreen << " channel " << c;
  }
}

TEST_F(AccumulationTest, DriverMethodPassesStraightToTheContext) {
  // On the pbuffer the driver's sums are plain for short series: forced to the driver, the
  // buffer gives them unchanged.
  TPbufferContext pbuffer(kWidth, kHeight);
  ASSERT_TRUE(pbuffer.Current());
  TAccumBuffer buffer;
  buffer.SetMethod(TAccumBuffer::Method::Driver);
  const std::vector<double> expected = AccumulateSamples(buffer, accumLinear, 20, 0.25f);
  const RGBA8 left = Pixel(kWidth / 4, kHeight / 2);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(std::round(expected[c]), left[c], 1) << "channel " << c;
}

TEST_F(AccumulationTest, ReturnedPictureIsTheWeightedSumOfTheSamples) {
  const struct {
    const char* name;
    int scheme, n;
    float w;
  } rows[] = {
      {"none N=20", accumNone, 20, 0.25f},
      {"selected first N=20", accumSelectedFirst, 20, 0.25f},
      {"linear N=20", accumLinear, 20, 0.25f},
      {"exponent N=20", accumExponent, 20, 0.25f},
      {"none N=1", accumNone, 1, 0.25f},
      {"linear N=1", accumLinear, 1, 0.25f},
      {"selected first 0.9 N=1", accumSelectedFirst, 1, 0.9f},
      {"exponent w=1", accumExponent, 20, 1.0f},
      {"exponent w=0", accumExponent, 20, 0.0f},
      {"none N=1000", accumNone, 1000, 0.25f},
  };
  // On the window our own sum stands in for the driver's; on a pbuffer the driver's is kept.
  for (const bool offscreen : {false, true}) {
    std::optional<TPbufferContext> pbuffer;
    if (offscreen) {
      pbuffer.emplace(kWidth, kHeight);
      ASSERT_TRUE(pbuffer->Current());
    }
    TAccumBuffer buffer;
    buffer.Probe();
    for (const auto& row : rows) {
      const std::vector<double> expected = AccumulateSamples(buffer, row.scheme, row.n, row.w);
      const RGBA8 left = Pixel(kWidth / 4, kHeight / 2);
      const RGBA8 right = Pixel(3 * kWidth / 4, kHeight / 2);
      for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(std::round(expected[c]), left[c], 1) << row.name << " offscreen " << offscreen << " left " << c;
        EXPECT_NEAR(std::round(expected[3 + c]), right[c], 1) << row.name << " offscreen " << offscreen << " right " << c;
      }
    }
  }
}

TEST_F(AccumulationTest, ClearValueAndReturnFactorApplyAndReturnClamps) {
  const struct {
    RGBA8 expected;
    float clear[3];     // accumulation clear value
    float whiteWeight;  // weight of one accumulated white frame
    float factor;       // return factor
  } rows[] = {
      {{51, 102, 153, 255}, {0.2f, 0.4f, 0.6f}, 0.0f, 1.0f},
      {{128, 128, 128, 255}, {0, 0, 0}, 0.25f, 2.0f},
      {{255, 255, 255, 255}, {0, 0, 0}, 0.75f, 2.0f},
      {{0, 0, 0, 255}, {0.5f, 0.5f, 0.5f}, -1.0f, 1.0f},
  };
  TAccumBuffer buffer;
  buffer.Probe();
  for (const auto& row : rows) {
    glClearAccum(row.clear[0], row.clear[1], row.clear[2], 1.0f);
    buffer.Clear();
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    buffer.Accum(row.whiteWeight);
    buffer.Return(row.factor);
    const RGBA8 p = Pixel(kWidth / 2, kHeight / 2);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(row.expected[c], p[c], 1) << "weight " << row.whiteWeight << " channel " << c;
  }
}

TEST_F(AccumulationTest, StaticSceneBlursToItsUnblurredPicture) {
  // A lit, depth-tested, textured sphere: the fragment state of a real frame is on while the
  // sum is returned.
  glMatrixMode(GL_PROJECTION);
  gluPerspective(30.0, 1.0, 7.0, 40.0);
  glMatrixMode(GL_MODELVIEW);
  glTranslatef(0, 0, -15);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  const GLubyte texels[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 255};
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
  glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
  glEnable(GL_TEXTURE_GEN_S);
  glEnable(GL_TEXTURE_GEN_T);
  glEnable(GL_TEXTURE_2D);
  GLUquadric* quadric = gluNewQuadric();
  auto draw = [&] {
    glClearColor(0.1f, 0.2f, 0.3f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gluSphere(quadric, 2.0, 24, 16);
  };
  draw();
  const std::vector<std::uint8_t> unblurred = Pixels();

  const struct {
    const char* name;
    int scheme;
  } rows[] = {{"none", accumNone}, {"selected first", accumSelectedFirst}, {"linear", accumLinear}};
  TAccumBuffer buffer;
  buffer.Probe();
  for (const auto& row : rows) {
    TAccumWeights weights(row.scheme, 20, 0.25f);
    buffer.Clear();
    for (int i = 1; i <= 21; ++i) {
      draw();
      const TAccumStep step = weights.Next();
      if (step.op == TAccumStep::load) buffer.Load(step.weight);
      if (step.op == TAccumStep::accum) buffer.Accum(step.weight);
    }
    buffer.Return(1.0f);
    const std::vector<std::uint8_t> blurred = Pixels();
    int worst = 0;
    for (size_t k = 0; k < blurred.size(); k += 4) {
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(blurred[k + c] - unblurred[k + c]));
    }
    EXPECT_LE(worst, 1) << row.name;
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST) && glIsEnabled(GL_TEXTURE_2D)) << row.name;
    if (row.scheme == accumNone) SavePNG("accumulation_static_sphere.png");
  }
  gluDeleteQuadric(quadric);
  glDeleteTextures(1, &texture);
}

}  // namespace
}  // namespace glintara
