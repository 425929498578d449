// Helpers for GUI tests that drive real windows on the private Xvfb: the toolkit's pending
// work run to the end, and the screen read back under a window.
#include "support/gui_support.h"

#include "support/gl_fixture.h"

#include <wx/app.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtk/gtk.h>

#include <bit>
#include <vector>

namespace glintara::test {

void PumpEvents() {
  for (int round = 0; round < 30; ++round) {
    XSync(wxGetX11Display(), False);
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    if (wxTheApp != nullptr) {
      wxTheApp->ProcessPendingEvents();
      wxTheApp->ProcessIdle();
    }
  }
}

namespace {

// The window's rectangle in root-window coordinates: its client area, or for a top-level
// window the whole window.
wxRect ScreenRect(wxWindow* window) {
  if (window->IsTopLevel()) return window->GetScreenRect();
  return wxRect(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize());
}

// Grabs the rectangle of the root window as RGBA bytes, top row first.
std::vector<std::uint8_t> Grab(const wxRect& r) {
  Display* display = wxGetX11Display();
  XSync(display, False);
  XImage* image = XGetImage(display, DefaultRootWindow(display), r.x, r.y,
                            static_cast<unsigned>(r.width), static_cast<unsigned>(r.height),
                            AllPlanes, ZPixmap);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(r.width) * r.height * 4, 0);
  if (image == nullptr) return rgba;
  auto channel = [](unsigned long pixel, unsigned long mask) {
    const int shift = std::countr_zero(mask);
    const unsigned long max = mask >> shift;
    return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255 / max);
  };
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      std::uint8_t* out = &rgba[(static_cast<std::size_t>(y) * r.width + x) * 4];
      out[0] = channel(p, image->red_mask);
      out[1] = channel(p, image->green_mask);
      out[2] = channel(p, image->blue_mask);
      out[3] = 255;
    }
  XDestroyImage(image);
  return rgba;
}

}  // namespace

RGBA8 ScreenPixel(wxWindow* window, int x, int y) {
  const wxPoint at = window->ClientToScreen(wxPoint(x, y));
  const std::vector<std::uint8_t> p = Grab(wxRect(at.x, at.y, 1, 1));
  return {p[0], p[1], p[2], p[3]};
}

std::vector<std::uint8_t> ScreenPixels(wxWindow* window) { return Grab(ScreenRect(window)); }

std::string SaveWindowPNG(wxWindow* window, const std::string& name) {
  const wxRect r = ScreenRect(window);
  return SaveTestPNG(name, r.width, r.height, Grab(r), RowOrder::topDown);
}

}  // namespace glintara::test
