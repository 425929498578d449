// A real OpenGL context for tests: GLX on the private Xvfb, double-buffered RGBA with depth
// and an accumulation buffer.
#include "support/gl_fixture.h"

#include "support/private_display.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace glintara::test {

// Gives each GL test a window with a current context and lets it read back or save what it drew.
// One X connection, opened on first use, serves the windows and outlives them. GLTest::SetUp
// builds a GLWindow and points drawing and reading at the back buffer. The reading functions take
// no window: they act on whichever context is current, so a GLWindow must be current first.
// SaveTestPNG then writes such bytes under the output folder.
Display* SharedDisplay() {
  static Display* display = [] {
    // XOpenDisplay(nullptr) finds its server through DISPLAY, so the private server has to be in
    // place before it.
    EnsurePrivateDisplay();
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
      std::fprintf(stderr, "cannot open the private X display %s\n", std::getenv("DISPLAY"));
      std::abort();
    }
    return d;
  }();
  return display;
}

GLWindow::GLWindow(int width, int height) : width_(width), height_(height), display_(SharedDisplay()) {
  // The sizes are minimums, not exact requests, so the accumulation bits actually obtained are
  // read back into accumRedBits_ below.
  const int attribs[] = {GLX_X_RENDERABLE, True, GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT,
                         GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_DOUBLEBUFFER, True,
                         GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, GLX_ALPHA_SIZE, 8,
                         GLX_DEPTH_SIZE, 16,
                         GLX_ACCUM_RED_SIZE, 16, GLX_ACCUM_GREEN_SIZE, 16, GLX_ACCUM_BLUE_SIZE, 16,
                         GLX_ACCUM_ALPHA_SIZE, 16, None};
  int count = 0;
  GLXFBConfig* configs = glXChooseFBConfig(display_, DefaultScreen(display_), attribs, &count);
  if (configs == nullptr || count == 0) throw std::runtime_error("no GLX visual with an accumulation buffer");
  GLXFBConfig config = configs[0];
  XFree(configs);
  glXGetFBConfigAttrib(display_, config, GLX_ACCUM_RED_SIZE, &accumRedBits_);
  XVisualInfo* visual = glXGetVisualFromFBConfig(display_, config);
  if (visual == nullptr) throw std::runtime_error("the GLX visual with an accumulation buffer has no X visual");
  Window root = RootWindow(display_, visual->screen);
  // The chosen visual may differ from the root's; XCreateWindow then fails with BadMatch unless
  // the window gets a colormap of that visual and a border pixel of its own.
  colormap_ = XCreateColormap(display_, root, visual->visual, AllocNone);
  XSetWindowAttributes wa{};
  wa.colormap = colormap_;
  wa.border_pixel = 0;
  window_ = XCreateWindow(display_, root, 0, 0, width, height, 0, visual->depth, InputOutput,
                          visual->visual, CWColormap | CWBorderPixel, &wa);
  XMapWindow(display_, window_);
  context_ = glXCreateNewContext(display_, config, GLX_RGBA_TYPE, nullptr, True);
  XFree(visual);
  if (context_ == nullptr) throw std::runtime_error("glXCreateNewContext failed");
  XSync(display_, False);
  MakeCurrent();
}

GLWindow::~GLWindow() {
  // A context that is still current is only marked for deletion, so it is released first. This
  // unbinds whatever context the thread has current, another window's included.
  glXMakeCurrent(display_, None, nullptr);
  if (context_ != nullptr) glXDestroyContext(display_, context_);
  if (window_ != 0) XDestroyWindow(display_, window_);
  if (colormap_ != 0) XFreeColormap(display_, colormap_);
  XSync(display_, False);
}

void GLWindow::MakeCurrent() { glXMakeCurrent(display_, window_, context_); }
void GLWindow::Swap() { glXSwapBuffers(display_, window_); }

RGBA8 ReadPixel(int x, int y) {
  RGBA8 p{};
  // Pack alignment is context state and stays at 1 after the call.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
  return p;
}

std::vector<std::uint8_t> ReadPixels(int width, int height) {
  std::vector<std::uint8_t> bytes(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
  return bytes;
}

std::string TestOutputDir() {
  std::filesystem::create_directories(GLINTARA_TEST_OUTPUT_DIR);
  return GLINTARA_TEST_OUTPUT_DIR;
}

std::string SaveTestPNG(const std::string& name, int width, int height, const std::vector<std::uint8_t>& rgba,
                        RowOrder order) {
  const std::string path = TestOutputDir() + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) throw std::runtime_error("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    std::fclose(f);
    throw std::runtime_error("PNG writer cannot start: " + path);
  }
  // libpng reports errors by jumping back here with a nonzero value. png, info and f are not
  // changed after this point, so they can still be released.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    throw std::runtime_error("PNG write failed: " + path);
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int k = 0; k < height; ++k) {
    // PNG stores the top row first: with bottomUp and height 128, the first row written is row 127
    // of the bytes.
    const int row = order == RowOrder::bottomUp ? height - 1 - k : k;
    png_write_row(png, rgba.data() + static_cast<size_t>(row) * width * 4);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  return path;
}

void GLTest::SetUp() {
  window = std::make_unique<GLWindow>(kWidth, kHeight);
  window->MakeCurrent();
  glViewport(0, 0, kWidth, kHeight);
  glDrawBuffer(GL_BACK);
  glReadBuffer(GL_BACK);
}

// Destroys the window and its context at the test's end; the shared connection stays open.
void GLTest::TearDown() { window.reset(); }

}  // namespace glintara::test
