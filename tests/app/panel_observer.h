// Counts the main window's panel notifications while passing each on to the window's own
// handler, and can read back what a frame drew before the panel presents it.
#pragma once

#include "panel/glpanel.h"
#include "support/gl_fixture.h"

#include <GL/gl.h>

#include <functional>
#include <ostream>
#include <vector>

// <X11/X.h>, pulled in with GLX, names Button1 … Button5 as macros; the window's buttons need
// those names back.
#undef Button1
#undef Button2
#undef Button3
#undef Button4
#undef Button5

namespace glintara::test {

struct PanelCounts {
  int inits = 0;
  int preps = 0;
  int draws = 0;
  bool operator==(const PanelCounts&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const PanelCounts& c) {
  return out << "{inits " << c.inits << ", preps " << c.preps << ", draws " << c.draws << "}";
}

class PanelObserver {
 public:
  explicit PanelObserver(TGLPanel* panel) : panel_(panel) {
    Wrap(panel->OnGLInit, counts.inits);
    Wrap(panel->OnGLPrep, counts.preps);
    TNotifyEvent draw = panel->OnGLDraw;
    panel->OnGLDraw = [this, draw](wxObject* sender) {
      ++counts.draws;
      if (draw) draw(sender);
      if (afterDraw) afterDraw();
    };
  }

  // The frame just drawn, bottom row first, read from the back buffer before it is presented.
  std::vector<std::uint8_t> FramePixels() const {
    GLint readBuffer = 0;
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glReadBuffer(GL_BACK);
    const wxSize size = panel_->GetClientSize();
    auto pixels = ReadPixels(size.x, size.y);
    glReadBuffer(static_cast<GLenum>(readBuffer));
    return pixels;
  }

  PanelCounts counts;
  std::function<void()> afterDraw;  // runs right after each frame's drawing

 private:
  static void Wrap(TNotifyEvent& slot, int& count) {
    TNotifyEvent original = slot;
    slot = [original, &count](wxObject* sender) {
      ++count;
      if (original) original(sender);
    };
  }

  TGLPanel* panel_;
};

}  // namespace glintara::test
