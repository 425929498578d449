// An offscreen GLX pbuffer with an accumulation buffer and a context of its own, for tests of
// the driver's sum.
#include "support/pbuffer_context.h"

#include "support/gl_fixture.h"

#include <GL/gl.h>
#include <GL/glx.h>

namespace glintara::test {

// Gives a test its own GL context to draw in and hands the thread back afterwards. The constructor
// first records which display, drawable and context are current, then picks a format, creates the
// pbuffer and context and makes them current. The destructor undoes this in reverse, relying on
// fields still null or 0 to tell what was never created.
struct TPbufferContext::TGLX {
  Display* display = nullptr;  // the tests' shared connection, not owned
  Display* previousDisplay = nullptr;  // of the context current before, not owned; nullptr for none
  GLXDrawable previousDrawable = 0;
  GLXContext previousContext = nullptr;
  GLXPbuffer pbuffer = 0;
  GLXContext context = nullptr;
};

TPbufferContext::TPbufferContext(int width, int height) : glx_(std::make_unique<TGLX>()) {
  TGLX& g = *glx_;
  g.display = SharedDisplay();
  g.previousDisplay = glXGetCurrentDisplay();
  g.previousDrawable = glXGetCurrentDrawable();
  g.previousContext = glXGetCurrentContext();
  // The size entries are minimums, so the chosen format may have more bits than asked for.
  const int attribs[] = {GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_RED_SIZE, 10,
                         GLX_GREEN_SIZE, 10, GLX_BLUE_SIZE, 10, GLX_DEPTH_SIZE, 16, GLX_ACCUM_RED_SIZE, 16,
                         GLX_ACCUM_GREEN_SIZE, 16, GLX_ACCUM_BLUE_SIZE, 16, GLX_ACCUM_ALPHA_SIZE, 16, None};
  int count = 0;
  GLXFBConfig* configs = glXChooseFBConfig(g.display, DefaultScreen(g.display), attribs, &count);
  // Leaves pbuffer and context unset and current_ false, so the destructor skips both destroy
  // calls.
  if (configs == nullptr || count == 0) return;
  const int size[] = {GLX_PBUFFER_WIDTH, width, GLX_PBUFFER_HEIGHT, height, None};
  g.pbuffer = glXCreatePbuffer(g.display, configs[0], size);
  g.context = glXCreateNewContext(g.display, configs[0], GLX_RGBA_TYPE, nullptr, True);
  XFree(configs);
  current_ = g.context != nullptr && glXMakeContextCurrent(g.display, g.pbuffer, g.pbuffer, g.context);
  if (current_) glViewport(0, 0, width, height);
}

TPbufferContext::~TPbufferContext() {
  TGLX& g = *glx_;
  // Switches away before destroying, since GLX defers the destruction of a context that is still
  // current.
  if (g.previousDisplay != nullptr) {
    glXMakeContextCurrent(g.previousDisplay, g.previousDrawable, g.previousDrawable, g.previousContext);
  } else {
    glXMakeContextCurrent(g.display, None, None, nullptr);
  }
  if (g.context != nullptr) glXDestroyContext(g.display, g.context);
  if (g.pbuffer != 0) glXDestroyPbuffer(g.display, g.pbuffer);
}

}  // namespace glintara::test
