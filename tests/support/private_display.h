// The tests' private X server: the suite's shared Xvfb when CTest started one, otherwise a
// server of this process's own, started on first use and stopped when the process ends.
#pragma once

#include <string>

#include <sys/types.h>

namespace glintara::test {

// Points DISPLAY at the private Xvfb (never at the user's desktop) and returns its name,
// e.g. ":3". Also selects GTK's X11 backend. Aborts the test run when no server can start.
std::string EnsurePrivateDisplay();

// Like EnsurePrivateDisplay, but always on a server of this process's own, so that windows of
// tests running side by side neither cover each other nor take each other's keyboard focus.
// For tests that read the screen or send input.
std::string EnsureOwnPrivateDisplay();

// Starts an Xvfb with the given screen ("1600x1200x24"), with GLX unless told otherwise (a
// display without OpenGL), in a session of its own that ends with this process; sets
// `display` to its name (":N") and returns its process id, which the caller stops. Throws when
// the server does not start.
pid_t StartXvfb(const std::string& screen, std::string& display, bool withGLX = true);

}  // namespace glintara::test
