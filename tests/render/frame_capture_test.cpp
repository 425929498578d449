// Reading a frame back from a real GLX context: exact colours, on-screen orientation, any
// width, and the picture file made from it as an independent decoder sees it.
#include "render/frame_capture.h"

#include "export_support.h"
#include "image/image_file.h"
#include "support/gl_fixture.h"

namespace glintara::test {
namespace {

using FrameCaptureTest = GLTest;

RGB At(const RGBImage& image, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 3;
  return {image.rgb[i], image.rgb[i + 1], image.rgb[i + 2]};
}

TEST_F(FrameCaptureTest, ClearColourReadsBackExactly) {
  const struct {
    RGB expected;
    float r, g, b;
  } rows[] = {
      {{0, 0, 0}, 0, 0, 0},
      {{255, 255, 255}, 1, 1, 1},
      {{51, 101, 255}, 51 / 255.f, 101 / 255.f, 1},
      {{1, 127, 253}, 1 / 255.f, 127 / 255.f, 253 / 255.f},
  };
  for (const auto& row : rows) {
    glClearColor(row.r, row.g, row.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const RGBImage image = ReadFrame(kWidth, kHeight, GL_BACK);
    ASSERT_EQ(std::size_t{kWidth * kHeight * 3}, image.rgb.size());
    bool uniform = true;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) uniform = uniform && At(image, x, y) == row.expected;
    EXPECT_TRUE(uniform) << row.expected[0] << " " << row.expected[1] << " " << row.expected[2];
  }
}

// A window of odd width (rows not a multiple of four bytes): the top of the frame, drawn red,
// is the image's first row; the read buffer and pack alignment are left as they were.
TEST_F(FrameCaptureTest, TopRowFirstAtAnyWidthAndStateKept) {
  window = std::make_unique<GLWindow>(101, 37);
  window->MakeCurrent();
  glReadBuffer(GL_FRONT);
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 27, 101, 10);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glScissor(100, 0, 1, 1);
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);

  const RGBImage image = ReadFrame(101, 37, GL_BACK);
  EXPECT_EQ(101, image.width);
  EXPECT_EQ(37, image.height);
  const struct {
    RGB expected;
    int x, y;
  } rows[] = {
      {{255, 0, 0}, 0, 0}, {{255, 0, 0}, 100, 9}, {{0, 0, 255}, 0, 10},
      {{0, 0, 255}, 50, 36}, {{0, 255, 0}, 100, 36},
  };
  for (const auto& row : rows) EXPECT_EQ(row.expected, At(image, row.x, row.y)) << row.x << "," << row.y;

  GLint readBuffer = 0, alignment = 0;
  glGetIntegerv(GL_READ_BUFFER, &readBuffer);
  glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  EXPECT_EQ(GL_FRONT, readBuffer);
  EXPECT_EQ(4, alignment);

  TempFolder folder;
  const struct {
    const char* format;
    const char* name;
  } files[] = {{"BMP", "frame.bmp"}, {"PNG", "frame.png"}};
  for (const auto& file : files) {
    WriteImageFile(image, folder.Path(file.name));
    const Decoded d = DecodeImage(folder.Path(file.name), {{0, 0}, {50, 36}, {100, 36}});
    EXPECT_EQ(file.format, d.format);
    EXPECT_EQ(101, d.width);
    EXPECT_EQ(37, d.height);
    EXPECT_EQ((std::vector<RGB>{{255, 0, 0}, {0, 0, 255}, {0, 255, 0}}), d.spots) << file.name;
  }
}

}  // namespace
}  // namespace glintara::test
