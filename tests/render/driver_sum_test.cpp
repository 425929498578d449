// The default blurred picture drawn on a GLX pbuffer whose accumulation buffer is the plain
// weighted sum (10 bits per colour, which Mesa keeps linear): the three sums agree.
#include "render/accumulation.h"
#include "render/mode_defaults.h"
#include "render/picture.h"
#include "support/pbuffer_context.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glx.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace glintara {
namespace {

constexpr int kWidth = 320, kHeight = 428;  // the drawing area's aspect

TEST(DriverSumTest, DefaultBlurredPictureIsTheSameUnderEverySum) {
  unsetenv("GLINTARA_ACCUM");
  const test::TPbufferContext pbuffer(kWidth, kHeight);
  ASSERT_TRUE(pbuffer.Current()) << "no pbuffer with an accumulation buffer";
  TPictureInput input;
  input.mode = kOutlinePage;
  LoadModeDefaults(input.settings, input.mode, input.background);
  input.accumulate = true;  // N = 20, linear, each sample jittered within the pixel
  input.antialias = true;
  input.width = kWidth;
  input.height = kHeight;
  TPicture picture;
  picture.SetUpGL(input.background);
  picture.Prepare(input);
  TPicture::SetProjection(kWidth, kHeight);
  std::vector<std::vector<std::uint8_t>> pictures;
  using Method = TAccumBuffer::Method;
  for (const Method method : {Method::Driver, Method::GLFloat, Method::Client}) {
    picture.accumBuffer.SetMethod(method);
    const TFrameReport report = picture.DrawFrame(input);
    ASSERT_TRUE(report.accumulated && report.samples == 21) << MethodName(method);
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kWidth) * kHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    pictures.push_back(rgb);
  }
  picture.accumBuffer.Release();
  const auto worst = [](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int w = 0;
    for (std::size_t i = 0; i < a.size(); ++i) w = std::max(w, std::abs(a[i] - b[i]));
    return w;
  };
  const std::size_t lit = static_cast<std::size_t>(
      std::count_if(pictures[1].begin(), pictures[1].end(), [&](std::uint8_t v) { return v > 40; }));
  EXPECT_GT(lit, pictures[1].size() / 50) << "a blurred picture: letters and their trail";
  EXPECT_LE(worst(pictures[0], pictures[1]), 1) << "driver against GL float";
  EXPECT_LE(worst(pictures[2], pictures[1]), 1) << "client against GL float";
}

}  // namespace
}  // namespace glintara
