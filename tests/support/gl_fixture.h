// A real OpenGL context for tests: GLX on the private Xvfb (Mesa llvmpipe), a double-buffered
// RGBA visual with depth and an accumulation buffer, made current for each GL test.
#pragma once

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glx.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace glintara::test {

// The process's connection to the private X server, shared by the tests' windows and pbuffers
// and open until the process ends: the GL driver that GLX loads for it stays loaded, so the
// leak check of sanitizer builds can name the driver's frames at exit. Aborts without a server.
Display* SharedDisplay();

// One X window with its GLX context. Owns both; the X connection is shared by the process.
class GLWindow {
 public:
  GLWindow(int width, int height);
  ~GLWindow();
  GLWindow(const GLWindow&) = delete;
  GLWindow& operator=(const GLWindow&) = delete;

  void MakeCurrent();
  void Swap();
  int Width() const { return width_; }
  int Height() const { return height_; }
  // GLX_ACCUM_RED_SIZE of the chosen visual (0 when it has no accumulation buffer).
  int AccumRedBits() const { return accumRedBits_; }

 private:
  int width_, height_;
  int accumRedBits_ = 0;
  Display* display_;  // shared process-wide connection, not owned
  Colormap colormap_ = 0;
  Window window_ = 0;
  GLXContext context_ = nullptr;
};

using RGBA8 = std::array<std::uint8_t, 4>;

// Reads one pixel of the current read buffer; (0, 0) is the bottom-left corner.
RGBA8 ReadPixel(int x, int y);
// Reads the whole width × height rectangle as RGBA bytes, bottom row first.
std::vector<std::uint8_t> ReadPixels(int width, int height);
// The order of the rows in an image's bytes: as the GL reads them, or as the screen holds them.
enum class RowOrder { bottomUp, topDown };
// Writes RGBA bytes as a PNG under the build folder's test-output/ and returns the path
// written. Throws std::runtime_error naming the path when it cannot be written.
std::string SaveTestPNG(const std::string& name, int width, int height, const std::vector<std::uint8_t>& rgba,
                        RowOrder order = RowOrder::bottomUp);
// Folder for files that tests write for people to look at (created on demand).
std::string TestOutputDir();

// Fixture: a fresh window and context per test, current during the test, with the GL in its
// initial state. Reads come from the back buffer, which tests draw into.
class GLTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 128;
  static constexpr int kHeight = 128;

  void SetUp() override;
  void TearDown() override;

  RGBA8 Pixel(int x, int y) const { return ReadPixel(x, y); }
  std::vector<std::uint8_t> Pixels() const { return ReadPixels(window->Width(), window->Height()); }
  std::string SavePNG(const std::string& name) const {
    return SaveTestPNG(name, window->Width(), window->Height(), Pixels());
  }

  std::unique_ptr<GLWindow> window;
};

}  // namespace glintara::test
