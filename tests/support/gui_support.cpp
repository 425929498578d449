// Helpers for GUI tests that drive real windows on the private Xvfb: the toolkit's pending
// work run to the end, and the screen read back under a window.
#include "support/gui_support.h"

#include "support/gl_fixture.h"

#include <wx/app.h>
#include <wx/event.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <bit>
#include <chrono>
#include <thread>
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

bool PumpUntil(const std::function<bool()>& done, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  PumpEvents();
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    PumpEvents();
  }
  return true;
}

namespace {

// Counts the paint events of the window it is bound to, passing each on.
class PaintCounter : public wxEvtHandler {
 public:
  void Count(wxPaintEvent& event) {
    ++paints;
    event.Skip();
  }
  int paints = 0;
};

// The X server's map state of the window's top-level X window: IsViewable once it and all its
// ancestors are mapped.
bool Viewable(wxWindow* window) {
  GtkWidget* widget = static_cast<GtkWidget*>(wxGetTopLevelParent(window)->GetHandle());
  GdkWindow* gdk = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
  if (gdk == nullptr || !window->IsShownOnScreen()) return false;
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(wxGetX11Display(), GDK_WINDOW_XID(gdk), &attributes) == 0) return false;
  return attributes.map_state == IsViewable;
}

}  // namespace

bool ShowAndWait(wxWindow* window, double seconds) {
  PaintCounter counter;
  window->Bind(wxEVT_PAINT, &PaintCounter::Count, &counter);
  window->Show();
  const bool shown = PumpUntil([&] { return Viewable(window) && counter.paints > 0; }, seconds);
  window->Unbind(wxEVT_PAINT, &PaintCounter::Count, &counter);
  return shown;
}

RGBA8 ScreenPixelOnceIs(wxWindow* window, int x, int y, const RGBA8& expected, double seconds) {
  RGBA8 pixel{};
  PumpUntil([&] { return (pixel = ScreenPixel(window, x, y)) == expected; }, seconds);
  return pixel;
}

namespace {

InputEventsRead inputRead;  // counted by CountInput
int xinputOpcode = -1;      // the XInput extension's major opcode, -1 without it

// Runs on every X event the toolkit reads, before it handles it: counts the input events.
GdkFilterReturn CountInput(GdkXEvent* xevent, GdkEvent*, gpointer) {
  const XEvent* e = static_cast<const XEvent*>(xevent);
  int type = e->type;
  if (type == GenericEvent && e->xcookie.extension == xinputOpcode) {
    switch (e->xcookie.evtype) {
      case XI_ButtonPress: type = ButtonPress; break;
      case XI_ButtonRelease: type = ButtonRelease; break;
      case XI_KeyRelease: type = KeyRelease; break;
      default: break;
    }
  }
  if (type == ButtonPress) ++inputRead.buttonPresses;
  if (type == ButtonRelease) ++inputRead.buttonReleases;
  if (type == KeyRelease) ++inputRead.keyReleases;
  return GDK_FILTER_CONTINUE;
}

}  // namespace

InputEventsRead InputRead() {
  static const bool counting = [] {
    int event = 0, error = 0;
    if (!XQueryExtension(wxGetX11Display(), "XInputExtension", &xinputOpcode, &event, &error))
      xinputOpcode = -1;
    gdk_window_add_filter(nullptr, CountInput, nullptr);
    return true;
  }();
  (void)counting;
  PumpEvents();
  return inputRead;
}

wxPoint ServerPointer() {
  Display* display = wxGetX11Display();
  Window root = 0, child = 0;
  int x = 0, y = 0, wx = 0, wy = 0;
  unsigned mask = 0;
  XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &wx, &wy, &mask);
  return wxPoint(x, y);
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
