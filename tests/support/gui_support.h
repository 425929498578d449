// Helpers for GUI tests that drive real windows on the private Xvfb: running the toolkit's
// pending work, and reading what a window shows on the screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class wxWindow;

namespace glintara::test {

// Red, green, blue, alpha; the same type as the GL fixture's (not included here: its X11
// headers define macros named Button1 … Button5, which are names of the main window's buttons).
using RGBA8 = std::array<std::uint8_t, 4>;

// Runs the toolkit's pending events, idle handlers and X traffic until none is left (bounded:
// a fixed number of rounds, no clock).
void PumpEvents();

// The screen pixel at (x, y) of the window's client area, (0, 0) its top-left corner.
RGBA8 ScreenPixel(wxWindow* window, int x, int y);

// What the screen shows of the window (client area, or the whole top-level window) as RGBA
// bytes, top row first.
std::vector<std::uint8_t> ScreenPixels(wxWindow* window);

// Saves what the screen shows of the window (client area, or the whole top-level window)
// as a PNG under test-output/ and returns the path.
std::string SaveWindowPNG(wxWindow* window, const std::string& name);

}  // namespace glintara::test
