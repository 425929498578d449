// The default blurred picture drawn on a GLX pbuffer whose accumulation buffer is the plain
// weighted sum (10 bits per colour, which Mesa keeps linear): the three sums agree.
#include "render/accumulation.h"
#include "render/mode_defaults.h"
#include "render/picture.h"
#include "support/private_display.h"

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

// A pbuffer of 10-bit colour with a 16-bit accumulation buffer and a context of its own,
// current while it lives; Current() is false where the display offers none.
class TAccumPbuffer {
 public:
  // The comma makes the private display exist before XOpenDisplay(nullptr) looks up the default
  // display; the result of the first call is dropped.
  TAccumPbuffer() : display_((test::EnsurePrivateDisplay(), XOpenDisplay(nullptr))) {
    // GLX treats these sizes as minimums and returns the matching configurations in its own order
    // of preference, so the first one is taken below.
    const int attribs[] = {GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_RED_SIZE, 10,
                           GLX_GREEN_SIZE, 10, GLX_BLUE_SIZE, 10, GLX_DEPTH_SIZE, 16, GLX_ACCUM_RED_SIZE, 16,
                           GLX_ACCUM_GREEN_SIZE, 16, GLX_ACCUM_BLUE_SIZE, 16, None};
    int count = 0;
    GLXFBConfig* configs = display_ ? glXChooseFBConfig(display_, DefaultScreen(display_), attribs, &count) : nullptr;
    // Leaves the handles null and Current() false; the destructor then has only the connection to
    // close.
    if (configs == nullptr || count == 0) return;
    const int size[] = {GLX_PBUFFER_WIDTH, kWidth, GLX_PBUFFER_HEIGHT, kHeight, None};
    pbuffer_ = glXCreatePbuffer(display_, configs[0], size);
    context_ = glXCreateNewContext(display_, configs[0], GLX_RGBA_TYPE, nullptr, True);
    // Frees the array GLX allocated, which is possible only after its first entry has been used
    // for both the pbuffer and the context.
    XFree(configs);
    current_ = context_ != nullptr && glXMakeContextCurrent(display_, pbuffer_, pbuffer_, context_);
  }
  // The context is released before it and its pbuffer are destroyed, and the connection is closed
  // last because every call before it needs it.
  ~TAccumPbuffer() {
    if (display_ == nullptr) return;
    glXMakeContextCurrent(display_, None, None, nullptr);
    if (context_ != nullptr) glXDestroyContext(display_, context_);
    if (pbuffer_ != 0) glXDestroyPbuffer(display_, pbuffer_);
    XCloseDisplay(display_);
  }
  TAccumPbuffer(const TAccumPbuffer&) = delete;
  TAccumPbuffer& operator=(const TAccumPbuffer&) = delete;

  bool Current() const { return current_; }

 private:
  Display* display_;  // owned connection
  GLXPbuffer pbuffer_ = 0;
  GLXContext context_ = nullptr;
  bool current_ = false;
};

TEST(DriverSumTest, DefaultBlurredPictureIsTheSameUnderEverySum) {
  // Removes a setting inherited from the caller's environment before anything in the test could
  // read it.
  unsetenv("GLINTARA_ACCUM");
  // Declared before the picture, so it is destroyed after it and the picture's destructor still
  // runs with the context current.
  const TAccumPbuffer pbuffer;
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
    // N = 20 means N + 1 = 21 samples. The test stops here if a method did not accumulate, since
    // the comparison below would then say nothing about the sums.
    ASSERT_TRUE(report.accumulated && report.samples == 21) << MethodName(method);
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kWidth) * kHeight * 3);
    // Rows are packed without padding, as the buffer's size assumes. At 320 pixels a row has 960
    // bytes, a multiple of 4, but other widths would need this.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    pictures.push_back(rgb);
  }
  picture.accumBuffer.Release();
  // The bytes are promoted to int before subtracting, so a negative difference is not wrapped.
  // Both pictures must have the same size.
  const auto worst = [](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int w = 0;
    for (std::size_t i = 0; i < a.size(); ++i) w = std::max(w, std::abs(a[i] - b[i]));
    return w;
  };
  // Keeps three black pictures from passing as equal: of 320 × 428 × 3 = 410880 bytes, more than
  // 8217 must be above 40.
  const std::size_t lit = static_cast<std::size_t>(
      std::count_if(pictures[1].begin(), pictures[1].end(), [&](std::uint8_t v) { return v > 40; }));
  EXPECT_GT(lit, pictures[1].size() / 50) << "a blurred picture: letters and their trail";
  // One level of 255 is allowed for rounding. The float sum at index 1 is the reference for both
  // others, in the order the loop stored them.
  EXPECT_LE(worst(pictures[0], pictures[1]), 1) << "driver against GL float";
  EXPECT_LE(worst(pictures[2], pictures[1]), 1) << "client against GL float";
}

}  // namespace
}  // namespace glintara
