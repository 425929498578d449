// The accumulation buffer on the real GLX window, on a pbuffer and on offscreen framebuffers:
// each of the three sums returns the plain weighted sum of the samples for every weighting
// scheme and leaves the GL as it was, and the probe picks a sum that is plain.
#define GL_GLEXT_PROTOTYPES 1  // the framebuffer-object calls, before any GL header
#include "render/accum_weights.h"
#include "render/accumulation.h"

#include "support/gl_fixture.h"
#include "support/pbuffer_context.h"

#include <GL/glext.h>
#include <GL/glu.h>
#include <GL/glx.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace glintara {
namespace {

using test::RGBA8;
using test::TPbufferContext;
using Method = TAccumBuffer::Method;

// Sets an environment variable (or unsets it, for nullptr) while it lives.
class TScopedEnv {
 public:
  TScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~TScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  TScopedEnv(const TScopedEnv&) = delete;
  TScopedEnv& operator=(const TScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// An offscreen framebuffer of 8-bit colour and a depth buffer, multisampled when samples > 0,
// bound for reading and drawing with the viewport on it while it lives.
class TOffscreenFramebuffer {
 public:
  TOffscreenFramebuffer(int width, int height, int samples) : width_(width), height_(height) {
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(2, renderbuffers_);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[0]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[1]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers_[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffers_[1]);
    complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glViewport(0, 0, width, height);
  }
  ~TOffscreenFramebuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(2, renderbuffers_);
  }
  TOffscreenFramebuffer(const TOffscreenFramebuffer&) = delete;
  TOffscreenFramebuffer& operator=(const TOffscreenFramebuffer&) = delete;

  bool Complete() const { return complete_; }
  GLuint Name() const { return framebuffer_; }
  // Its pixel (x, y), resolved to one sample per pixel; the framebuffer stays bound.
  RGBA8 Pixel(int x, int y) const {
    GLuint resolved = 0, colour = 0;
    glGenFramebuffers(1, &resolved);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved);
    const RGBA8 p = test::ReadPixel(x, y);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glDeleteFramebuffers(1, &resolved);
    glDeleteRenderbuffers(1, &colour);
    return p;
  }

 private:
  int width_, height_;
  GLuint framebuffer_ = 0;
  GLuint renderbuffers_[2] = {0, 0};  // colour, depth
  bool complete_ = false;
};

class AccumulationTest : public test::GLTest {
 protected:
  // Sample i's colour channel c in the left and the right half of the viewport, 0 … 255.
  static int Level(int sample, int channel, bool right) {
    return (sample * 37 + channel * 71 + (right ? 101 : 0) + 13) % 256;
  }

  // Draws sample i: two flat halves of distinct colours over the viewport, through a
  // scissor box inside it (so also into a series' slot).
  static void DrawSample(int sample) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glPushAttrib(GL_SCISSOR_BIT | GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
    glClearColor(Level(sample, 0, false) / 255.0f, Level(sample, 1, false) / 255.0f,
                 Level(sample, 2, false) / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(viewport[0] + viewport[2] / 2, viewport[1], viewport[2] - viewport[2] / 2, viewport[3]);
    glClearColor(Level(sample, 0, true) / 255.0f, Level(sample, 1, true) / 255.0f,
                 Level(sample, 2, true) / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glPopAttrib();
  }

  // Runs N + 1 samples through the accumulation buffer with the scheme's weights and returns
  // the weighted sums the picture must show (per half, per channel, 0 … 255).
  // In a series, as a frame does, unless told otherwise.
  static std::vector<double> AccumulateSamples(TAccumBuffer& buffer, int scheme, int n, float w,
                                               bool series = true) {
    std::vector<double> expected(6, 0.0);
    TAccumWeights weights(scheme, n, w);
    buffer.Clear();
    if (series) buffer.BeginSeries();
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
    buffer.EndSeries();
    buffer.Return(1.0f);
    return expected;
  }

  // A lit, depth-tested, sphere-mapped sphere shifted right by `shift`, over a blue-grey
  // clear: the fragment state of a real frame is on while the sum works.
  class TSphereScene {
   public:
    TSphereScene() {
      glMatrixMode(GL_PROJECTION);
      glLoadIdentity();
      gluPerspective(30.0, 1.0, 7.0, 40.0);
      glMatrixMode(GL_MODELVIEW);
      glEnable(GL_DEPTH_TEST);
      glEnable(GL_LIGHTING);
      glEnable(GL_LIGHT0);
      const GLubyte texels[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 255};
      glGenTextures(1, &texture_);
      glBindTexture(GL_TEXTURE_2D, texture_);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
      glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
      glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
      glEnable(GL_TEXTURE_GEN_S);
      glEnable(GL_TEXTURE_GEN_T);
      glEnable(GL_TEXTURE_2D);
      quadric_ = gluNewQuadric();
    }
    ~TSphereScene() {
      gluDeleteQuadric(quadric_);
      glDeleteTextures(1, &texture_);
    }
    TSphereScene(const TSphereScene&) = delete;
    TSphereScene& operator=(const TSphereScene&) = delete;

    void Draw(double shift) const {
      glClearColor(0.1f, 0.2f, 0.3f, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      glLoadIdentity();
      glTranslated(shift, 0, -15);
      gluSphere(quadric_, 2.0, 24, 16);
    }

   private:
    GLuint texture_ = 0;
    GLUquadric* quadric_ = nullptr;  // owned
  };

  // The scene's samples at shifts 0 … `travel` summed with the scheme's weights, returned.
  static void BlurSphere(TAccumBuffer& buffer, const TSphereScene& scene, int scheme, int n, double travel) {
    TAccumWeights weights(scheme, n, 0.25f);
    buffer.Clear();
    buffer.BeginSeries();
    for (int i = 1; i <= n + 1; ++i) {
      scene.Draw(travel * (i - 1) / n);
      const TAccumStep step = weights.Next();
      if (step.op == TAccumStep::load) buffer.Load(step.weight);
      if (step.op == TAccumStep::accum) buffer.Accum(step.weight);
    }
    buffer.EndSeries();
    buffer.Return(1.0f);
  }

  static int WorstDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int worst = 0;
    for (size_t k = 0; k < a.size(); k += 4) {
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a[k + c] - b[k + c]));
    }
    return worst;
  }
};

TEST_F(AccumulationTest, ProbePicksTheFloatSumWhereTheDriverIsNotThePlainSum) {
  const struct {
    Method expected;
    int driverQuarter;  // what glAccum itself returns for white loaded with 0.25
    bool offscreen;
  } rows[] = {
      // The 8-bit window mixes in linear light.
      {Method::GLFloat, 137, false},
      // The 10-bit pbuffer sums plainly, but its 16-bit buffer drifts over a long series.
      {Method::GLFloat, 64, true},
  };
  const TScopedEnv noForce("GLINTARA_ACCUM", nullptr);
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
    buffer.Release();
  }
}

TEST_F(AccumulationTest, EnvironmentForcesAMethodTheContextHas) {
  const struct {
    Method expected;
    const char* value;
    bool complains;  // a message on stderr naming the value
  } rows[] = {
      {Method::Driver, "driver", false},
      {Method::GLFloat, "gl", false},
      {Method::Client, "client", false},
      {Method::GLFloat, "", false},
      {Method::GLFloat, "GPU", true},
  };
  for (const auto& row : rows) {
    const TScopedEnv force("GLINTARA_ACCUM", row.value);
    TAccumBuffer buffer;
    testing::internal::CaptureStderr();
    EXPECT_EQ(row.expected, buffer.Probe()) << row.value;
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(row.complains, message.find(std::string("GLINTARA_ACCUM=") + row.value) != std::string::npos)
        << row.value << ": " << message;
    buffer.Release();
  }
}

TEST_F(AccumulationTest, FloatSumReadsAndReturnsIntoTheBoundOffscreenFramebuffer) {
  // Of an odd size, with one sample per pixel and multisampled (each sample then resolved
  // before it is added); the samples drawn in a series or copied from the framebuffer.
  for (const int samples : {0, 4}) {
    for (const bool series : {true, false}) {
      const std::string name = std::to_string(samples) + (series ? " samples, series" : " samples, copied");
      TOffscreenFramebuffer offscreen(97, 61, samples);
      ASSERT_TRUE(offscreen.Complete()) << name;
      glEnable(GL_SCISSOR_TEST);
      glScissor(0, 0, 97, 61);
      TAccumBuffer buffer;
      EXPECT_EQ(Method::GLFloat, buffer.Probe()) << name;  // no accumulation buffer there
      const std::vector<double> expected = AccumulateSamples(buffer, accumLinear, 20, 0.25f, series);
      GLint draw = 0, read = 0, viewport[4] = {0, 0, 0, 0}, scissor[4] = {0, 0, 0, 0};
      glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
      glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
      glGetIntegerv(GL_VIEWPORT, viewport);
      glGetIntegerv(GL_SCISSOR_BOX, scissor);
      EXPECT_EQ(offscreen.Name(), static_cast<GLuint>(draw)) << name;
      EXPECT_EQ(offscreen.Name(), static_cast<GLuint>(read)) << name;
      EXPECT_EQ(std::vector<GLint>({0, 0, 97, 61}), std::vector<GLint>(viewport, viewport + 4)) << name;
      EXPECT_EQ(std::vector<GLint>({0, 0, 97, 61}), std::vector<GLint>(scissor, scissor + 4)) << name;
      EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST)) << name;
      glDisable(GL_SCISSOR_TEST);
      const RGBA8 left = offscreen.Pixel(97 / 4, 30);
      const RGBA8 right = offscreen.Pixel(3 * 97 / 4, 30);
      for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(std::round(expected[c]), left[c], 1) << name << " left " << c;
        EXPECT_NEAR(std::round(expected[3 + c]), right[c], 1) << name << " right " << c;
      }
      EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError()) << name;
      buffer.Release();
    }
  }
}

TEST_F(AccumulationTest, ThreeSumsOfAMovingSceneAgree) {
  // On the pbuffer, where the driver's buffer is the plain sum too (for 21 samples).
  TPbufferContext pbuffer(kWidth, kHeight);
  ASSERT_TRUE(pbuffer.Current());
  const TSphereScene scene;
  std::vector<std::vector<std::uint8_t>> pictures;
  for (const Method method : {Method::Driver, Method::GLFloat, Method::Client}) {
    TAccumBuffer buffer;
    buffer.SetMethod(method);
    BlurSphere(buffer, scene, accumLinear, 20, 3.0);
    pictures.push_back(Pixels());
    buffer.Release();
  }
  test::SaveTestPNG("accumulation_moving_sphere.png", kWidth, kHeight, pictures[1]);
  EXPECT_LE(WorstDifference(pictures[0], pictures[1]), 1) << "driver against GL float";
  EXPECT_LE(WorstDifference(pictures[2], pictures[1]), 1) << "client against GL float";
}

// One sum on the window or on the pbuffer; the driver's only where it is plain (the pbuffer).
struct TSumCase {
  Method method;
  bool offscreen;
};

std::string CaseName(const testing::TestParamInfo<TSumCase>& info) {
  return std::string(MethodName(info.param.method)) + (info.param.offscreen ? "_pbuffer" : "_window");
}

class SumTest : public AccumulationTest, public testing::WithParamInterface<TSumCase> {
 protected:
  void SetUp() override {
    AccumulationTest::SetUp();
    if (GetParam().offscreen) {
      pbuffer.emplace(kWidth, kHeight);
      ASSERT_TRUE(pbuffer->Current());
    }
    buffer.SetMethod(GetParam().method);
  }
  void TearDown() override {
    buffer.Release();
    pbuffer.reset();
    AccumulationTest::TearDown();
  }

  std::optional<TPbufferContext> pbuffer;
  TAccumBuffer buffer;
};

TEST_P(SumTest, ReturnedPictureIsTheWeightedSumOfTheSamples) {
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
      // A thousand samples stay within one level; the driver's 16-bit buffer does not.
      {"none N=1000", accumNone, 1000, 0.25f},
      {"linear N=1000", accumLinear, 1000, 0.25f},
      {"selected first N=1000", accumSelectedFirst, 1000, 0.25f},
  };
  for (const auto& row : rows) {
    if (row.n == 1000 && GetParam().method == Method::Driver) continue;
    const std::vector<double> expected = AccumulateSamples(buffer, row.scheme, row.n, row.w);
    const RGBA8 left = Pixel(kWidth / 4, kHeight / 2);
    const RGBA8 right = Pixel(3 * kWidth / 4, kHeight / 2);
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(std::round(expected[c]), left[c], 1) << row.name << " left " << c;
      EXPECT_NEAR(std::round(expected[3 + c]), right[c], 1) << row.name << " right " << c;
    }
  }
}

TEST_P(SumTest, ClearValueAndReturnFactorApplyAndReturnClamps) {
  const struct {
    RGBA8 expected;
    float clear[3];     // accumulation clear value
    float whiteWeight;  // weight of one accumulated white frame
    float factor;       // return factor
  } rows[] = {
      {{64, 64, 64, 255}, {0, 0, 0}, 0.25f, 1.0f},
      {{51, 102, 153, 255}, {0.2f, 0.4f, 0.6f}, 0.0f, 1.0f},
      {{128, 128, 128, 255}, {0, 0, 0}, 0.25f, 2.0f},
      {{255, 255, 255, 255}, {0, 0, 0}, 0.75f, 2.0f},
      {{0, 0, 0, 255}, {0.5f, 0.5f, 0.5f}, -1.0f, 1.0f},
      {{77, 77, 77, 255}, {0.5f, 0.5f, 0.5f}, -0.2f, 1.0f},
  };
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
  glClearAccum(0, 0, 0, 0);
}

TEST_P(SumTest, ReturnWritesThroughTheScissorBoxAndTheColourMaskOnly) {
  buffer.Clear();
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  buffer.Load(0.5f);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // Over the left half, red and blue only; blending and the depth test on must not matter.
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, kWidth / 2, kHeight);
  glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_TRUE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ZERO, GL_ONE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_NEVER);
  buffer.Return(1.0f);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  const struct {
    RGBA8 expected;
    int x;
  } rows[] = {{{128, 0, 128, 255}, kWidth / 4}, {{0, 0, 0, 255}, 3 * kWidth / 4}};
  for (const auto& row : rows) {
    const RGBA8 p = Pixel(row.x, kHeight / 2);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(row.expected[c], p[c], 1) << "x " << row.x << " channel " << c;
  }
}

TEST_P(SumTest, StaticSceneBlursToItsUnblurredPicture) {
  const TSphereScene scene;
  scene.Draw(0.0);
  const std::vector<std::uint8_t> unblurred = Pixels();
  const struct {
    const char* name;
    int scheme;
  } rows[] = {{"none", accumNone}, {"selected first", accumSelectedFirst}, {"linear", accumLinear}};
  for (const auto& row : rows) {
    BlurSphere(buffer, scene, row.scheme, 20, 0.0);
    EXPECT_LE(WorstDifference(Pixels(), unblurred), 1) << row.name;
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST) && glIsEnabled(GL_TEXTURE_2D)) << row.name;
    if (row.scheme == accumNone) SavePNG(std::string("accumulation_static_sphere_") + MethodName(GetParam().method) + ".png");
  }
}

TEST_P(SumTest, LeavesTheGLStateAsItFoundIt) {
  // A state unlike the defaults in everything the sums touch.
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, texture);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBlendColor(0.1f, 0.2f, 0.3f, 0.4f);
  glEnable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_SCISSOR_TEST);
  glScissor(1, 2, 100, 90);
  glViewport(0, 0, kWidth, kHeight);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  glClearColor(0.5f, 0.25f, 0.125f, 1);
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  const GLenum queries[] = {GL_DRAW_FRAMEBUFFER_BINDING, GL_READ_FRAMEBUFFER_BINDING, GL_CURRENT_PROGRAM,
                            GL_ACTIVE_TEXTURE, GL_TEXTURE_BINDING_2D, GL_BLEND, GL_BLEND_SRC_RGB, GL_BLEND_DST_RGB,
                            GL_BLEND_EQUATION_RGB, GL_BLEND_COLOR, GL_CULL_FACE, GL_DEPTH_TEST, GL_SCISSOR_TEST,
                            GL_SCISSOR_BOX, GL_VIEWPORT, GL_COLOR_WRITEMASK, GL_COLOR_CLEAR_VALUE, GL_POLYGON_MODE,
                            GL_DRAW_BUFFER, GL_READ_BUFFER, GL_MATRIX_MODE, GL_FRAMEBUFFER_SRGB, GL_CLIP_ORIGIN,
                            GL_CLIP_DEPTH_MODE};
  auto state = [&] {
    std::vector<std::vector<GLfloat>> values;
    for (const GLenum q : queries) {
      std::vector<GLfloat> v(16, -7.0f);
      glGetFloatv(q, v.data());
      values.push_back(v);
    }
    return values;
  };
  const auto before = state();
  buffer.Clear();
  buffer.Load(0.5f);
  buffer.Accum(0.25f);
  buffer.Return(1.0f);
  // A series too, ended by the return.
  buffer.Clear();
  buffer.BeginSeries();
  for (int i = 0; i < 3; ++i) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    buffer.Accum(0.25f);
  }
  buffer.Return(1.0f);
  const auto after = state();
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i], after[i]) << "query 0x" << std::hex << queries[i];
  EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
  glDeleteTextures(1, &texture);
}

INSTANTIATE_TEST_SUITE_P(Sums, SumTest,
                         testing::Values(TSumCase{Method::Driver, true}, TSumCase{Method::GLFloat, false},
                                         TSumCase{Method::GLFloat, true}, TSumCase{Method::Client, false}),
                         CaseName);

}  // namespace
}  // namespace glintara
