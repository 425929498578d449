// Opening a document or a web address with the desktop's default handler (the handler the
// desktop's MIME associations name for its type or scheme), as a file manager would.
#pragma once

#include <string>

class wxWindow;

namespace glintara {

// Asks the desktop to open `target`: an address with a scheme ("https://…") as it stands, a
// file path (relative to the current directory) as that file. The handler is started
// without waiting for it. False when the desktop names no handler for it, the handler runs in
// a terminal (no viewer), or it cannot be started (the reason goes to standard error).
bool ShellOpen(wxWindow* owner, const std::string& target);

}  // namespace glintara
