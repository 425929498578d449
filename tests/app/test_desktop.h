// A desktop of the test binary's own: MIME associations in a temporary folder that name a
// handler for web pages and HTML documents which only writes down what it was asked to
// open. Installed before the toolkit starts (it reads the desktop folders once), so no test
// ever opens anything on the machine's real desktop.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace glintara::test {

// Creates the folders and points HOME, XDG_DATA_HOME, XDG_DATA_DIRS, XDG_CONFIG_HOME,
// XDG_CONFIG_DIRS and XDG_CACHE_HOME at them; removed when the process ends.
void InstallTestDesktop();

// What the handler has been asked to open so far, one target per line, oldest first.
std::vector<std::string> OpenedByTestDesktop();
// The same once the handler has written `lines` lines: it runs as a process of its own, so this
// waits, running the toolkit's events meanwhile, and gives up after half a minute on the clock.
std::vector<std::string> WaitForOpened(std::size_t lines);
// Forgets what was opened so far.
void ClearTestDesktop();

}  // namespace glintara::test
