// Helpers for GUI tests that drive real windows on the private Xvfb: running the toolkit's
// pending work, and reading what a window shows on the screen.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class wxWindow;
class wxPoint;

namespace glintara::test {

// Red, green, blue, alpha; the same type as the GL fixture's (not included here: its X11
// headers define macros named Button1 … Button5, which are names of the main window's buttons).
using RGBA8 = std::array<std::uint8_t, 4>;

// Runs the toolkit's pending events, idle handlers and X traffic until none is left (bounded:
// a fixed number of rounds, no clock).
void PumpEvents();

// Runs the toolkit's pending work until done() holds or `seconds` have passed on the clock, and
// returns done(). For what the X server, GL's threads or another process do in their own
// time: on a loaded machine that takes seconds where an idle one takes milliseconds.
bool PumpUntil(const std::function<bool()>& done, double seconds = 30);

// Shows the window (a top-level one, or a child whose top-level window is shown) and runs the
// toolkit until the X server has it viewable and the window has had a paint event since: what
// the screen shows of it is its own drawing from then on. False when that takes `seconds`.
bool ShowAndWait(wxWindow* window, double seconds = 30);

// The screen pixel at (x, y) of the window's client area once it is `expected`, read again as
// the toolkit runs for at most `seconds` (painting waits for the toolkit's frame clock); the
// last pixel read when it never is.
RGBA8 ScreenPixelOnceIs(wxWindow* window, int x, int y, const RGBA8& expected, double seconds = 30);

// The pointer-button and key events the toolkit has read from the X server since the first
// call (core or XInput 2 events alike), for waiting until a simulated action has arrived.
struct InputEventsRead {
  long buttonPresses = 0;
  long buttonReleases = 0;
  long keyReleases = 0;
};
InputEventsRead InputRead();

// Where the X server has the pointer, in screen coordinates (asked of the server itself).
wxPoint ServerPointer();

// The screen pixel at (x, y) of the window's client area, (0, 0) its top-left corner.
RGBA8 ScreenPixel(wxWindow* window, int x, int y);

// What the screen shows of the window (client area, or the whole top-level window) as RGBA
// bytes, top row first.
std::vector<std::uint8_t> ScreenPixels(wxWindow* window);

// Saves what the screen shows of the window (client area, or the whole top-level window)
// as a PNG under test-output/ and returns the path.
std::string SaveWindowPNG(wxWindow* window, const std::string& name);

}  // namespace glintara::test
