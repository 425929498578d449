// The render core with no display: pictures made on the surfaceless EGL context at any size,
// the same for the same input, and targets the GL cannot make refused by size.
#include "render/headless_context.h"
#include "render/offscreen_frame.h"
#include "render/offscreen_target.h"
#include "scene/errors.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <cstdlib>
#include <string>

namespace glintara {
namespace {

// Pixels unlike the top-left one (the background).
long Others(const RGBImage& frame) {
  // Expects three bytes per pixel. The break counts a pixel once however many of its channels
  // differ, and an empty picture gives 0.
  long others = 0;
  for (std::size_t i = 0; i < frame.rgb.size(); i += 3)
    for (int c = 0; c < 3; ++c)
      if (frame.rgb[i + c] != frame.rgb[c]) {
        ++others;
        break;
      }
  return others;
}

class OffscreenTest : public ::testing::Test {
 protected:
  void SetUp() override { unsetenv("DISPLAY"); }  // nothing here may need one
};

TEST_F(OffscreenTest, PicturesOfEveryModeComeAtTheSizeAskedFor) {
  // The context must be current before anything is rendered and outlive the pictures made in the
  // loop, so it comes first.
  const THeadlessContext context;
  const struct {
    // Zero is not a loose lower limit: it selects the check that no pixel at all differs from the
    // first.
    long leastOthers;  // letters at least
    int mode;
    bool accumulate;
    int width, height;
  } rows[] = {
      {1000, kOutlinePage, false, 320, 428}, {1000, kOutlinePage, true, 500, 200},
      {1000, kFoamPage, false, 320, 428},    {0, kBackgroundPage, false, 64, 48},
  };
  for (const auto& row : rows) {
    TPictureInput input;
    input.mode = row.mode;
    input.accumulate = row.accumulate;
    input.width = row.width;
    input.height = row.height;
    LoadModeDefaults(input.settings, row.mode, input.background);
    const RGBImage frame = RenderPicture(input);
    EXPECT_EQ(row.width, frame.width);
    EXPECT_EQ(row.height, frame.height);
    if (row.leastOthers > 0) {
      EXPECT_GT(Others(frame), row.leastOthers) << row.mode;
    } else {
      EXPECT_EQ(0, Others(frame)) << "the Background page only clears";
    }
  }
}

TEST_F(OffscreenTest, TheSameInputGivesTheSamePixels) {
  const THeadlessContext context;
  TPictureInput input;
  input.mode = kFoamPage;
  LoadModeDefaults(input.settings, kFoamPage, input.background);
  input.multicolored = true;
  const RGBImage first = RenderPicture(input);
  // Rendering the same input twice shows that nothing carries over from the first picture. The
  // changed seed must then give other pixels, or the first check would hold for a picture that
  // ignores the seed.
  EXPECT_EQ(first.rgb, RenderPicture(input).rgb);
  input.seed = 2;
  EXPECT_NE(first.rgb, RenderPicture(input).rgb);
}

TEST_F(OffscreenTest, TargetsTheGLCannotMakeAreRefusedNamingTheSize) {
  const THeadlessContext context;
  GLint largest = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
  // Only the width exceeds the limit, by one pixel: with a limit of 16384 the message has to
  // contain "16385 × 10".
  const int tooWide = largest + 1;
  try {
    const TOffscreenTarget target(tooWide, 10);
    // FAIL records the failure and returns from the test; it does not throw, so the handler below
    // sees only what the constructor threw.
    FAIL() << "a target wider than the GL's largest was made";
  } catch (const Exception& e) {
    EXPECT_NE(std::string::npos, std::string(e.what()).find(std::to_string(tooWide) + " × 10")) << e.what();
  }
  // Starts at −1 so that a query that wrote nothing is not mistaken for the default framebuffer 0.
  GLint bound = -1;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
  EXPECT_EQ(0, bound) << "the refused target stayed bound";
}

// A frame drawn offscreen for an export leaves the caller's framebuffer, viewport and
// projection as they were.
TEST_F(OffscreenTest, DrawingOffscreenLeavesTheCallersStateAlone) {
  const THeadlessContext context;
  const TOffscreenTarget screen(100, 80);  // stands for a window's framebuffer
  TPicture picture;
  TPictureInput input;
  picture.SetUpGL(input.background);
  TPicture::SetProjection(100, 80);
  picture.Prepare(input);
  // The state is read after SetUpGL, SetProjection and Prepare, which may change it themselves, so
  // any difference found later comes from DrawOffscreen.
  GLint framebuffer = 0;
  GLfloat projection[16];
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  // Both the size and the aspect differ from the caller's (2.5 against 1.25), so a viewport or
  // projection left behind would show.
  input.width = 300;
  input.height = 120;
  const RGBImage frame = DrawOffscreen(picture, input);
  EXPECT_EQ(300, frame.width);
  GLint afterFramebuffer = 0, afterViewport[4] = {0, 0, 0, 0};
  GLfloat afterProjection[16];
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &afterFramebuffer);
  glGetIntegerv(GL_VIEWPORT, afterViewport);
  glGetFloatv(GL_PROJECTION_MATRIX, afterProjection);
  EXPECT_EQ(framebuffer, afterFramebuffer);
  // Wrapped in std::array because plain arrays would be compared by address.
  EXPECT_EQ((std::array<GLint, 4>{0, 0, 100, 80}), (std::array<GLint, 4>{afterViewport[0], afterViewport[1], afterViewport[2], afterViewport[3]}));
  // Compared without a tolerance: the caller must get back exactly the matrix it had.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(projection[i], afterProjection[i]) << i;
}

}  // namespace
}  // namespace glintara
