// The windowing backend the program asks GTK for: the GL canvas speaks GLX only, so on a
// Wayland session GTK's X11 backend (XWayland) is selected unless the user chose a backend.
#pragma once

#include <optional>
#include <string>

namespace glintara {

// The value GDK_BACKEND should be given, or nothing to leave it as it is. Arguments are the
// environment values of GDK_BACKEND, WAYLAND_DISPLAY and XDG_SESSION_TYPE (null when unset).
std::optional<std::string> BackendToSelect(const char* gdkBackend, const char* waylandDisplay,
                                           const char* sessionType);

// Applies BackendToSelect to this process's environment. Must run before the toolkit starts.
void SelectGLCapableBackend();

}  // namespace glintara
