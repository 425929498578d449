// An offscreen GLX pbuffer with an accumulation buffer and a context of its own, for tests of
// the driver's sum: current while it lives, the context current before it current again after.
#pragma once

#include <memory>

namespace glintara::test {

// A pbuffer of width × height with 10 bits per colour (which Mesa keeps linear; its 8-bit
// formats are sRGB ones), 16 of depth and a 16-bit accumulation buffer. The viewport is the
// whole pbuffer. Current() is false where the display offers no such format.
class TPbufferContext {
 public:
  TPbufferContext(int width, int height);
  ~TPbufferContext();
  TPbufferContext(const TPbufferContext&) = delete;
  TPbufferContext& operator=(const TPbufferContext&) = delete;

  bool Current() const { return current_; }

 private:
  struct TGLX;  // the connection, the pbuffer and the contexts, kept out of this header so that
                // X11's macros do not reach the tests that include it
  std::unique_ptr<TGLX> glx_;  // owned
  bool current_ = false;
};

}  // namespace glintara::test
