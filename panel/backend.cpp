// The windowing backend the program asks GTK for: X11 on a Wayland session, unless the user
// named a backend in GDK_BACKEND.
#include "panel/backend.h"

#include <cstdlib>
#include <cstring>

namespace glintara {

std::optional<std::string> BackendToSelect(const char* gdkBackend, const char* waylandDisplay,
                                           const char* sessionType) {
  if (gdkBackend != nullptr && *gdkBackend != '\0') return std::nullopt;  // the user's choice
  const bool wayland = (waylandDisplay != nullptr && *waylandDisplay != '\0') ||
                       (sessionType != nullptr && std::strcmp(sessionType, "wayland") == 0);
  if (!wayland) return std::nullopt;
  return std::string("x11");
}

void SelectGLCapableBackend() {
  if (auto backend = BackendToSelect(std::getenv("GDK_BACKEND"), std::getenv("WAYLAND_DISPLAY"),
                                     std::getenv("XDG_SESSION_TYPE")))
    setenv("GDK_BACKEND", backend->c_str(), 1);
}

}  // namespace glintara
