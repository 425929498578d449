// A desktop of the test binary's own with a handler that writes down what it opens: the
// MIME associations and the handler script in a temporary folder.
#include "test_desktop.h"

#include "support/gui_support.h"

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace glintara::test {

namespace {

namespace fs = std::filesystem;

fs::path& Root() {
  static fs::path root;
  return root;
}

void RemoveTestDesktop() {
  std::error_code ignored;
  if (!Root().empty()) fs::remove_all(Root(), ignored);
}

}  // namespace

void InstallTestDesktop() {
  char pattern[] = "/tmp/glintara-desktop-XXXXXX";
  const fs::path root = mkdtemp(pattern);
  Root() = root;
  std::atexit(RemoveTestDesktop);
  fs::create_directories(root / "share" / "applications");
  fs::create_directories(root / "config");
  const fs::path opener = root / "opener.sh";
  std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> '" << (root / "opened").string() << "'\n";
  fs::permissions(opener, fs::perms::owner_all);
  std::ofstream(root / "share" / "applications" / "glintara-test-opener.desktop")
      << "[Desktop Entry]\nType=Application\nName=Test opener\nNoDisplay=true\n"
      << "Exec=" << opener.string() << " %u\n"
      << "MimeType=text/html;x-scheme-handler/https;x-scheme-handler/http;\n";
  std::ofstream(root / "config" / "mimeapps.list")
      << "[Default Applications]\ntext/html=glintara-test-opener.desktop\n"
      << "x-scheme-handler/https=glintara-test-opener.desktop\n"
      << "x-scheme-handler/http=glintara-test-opener.desktop\n";
  // The system's MIME database stays reachable (it tells an .htm file is HTML), its
  // applications do not matter: the user-level default above wins.
  setenv("XDG_DATA_HOME", (root / "share").c_str(), 1);
  setenv("XDG_DATA_DIRS", ((root / "share").string() + ":/usr/share").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  setenv("XDG_CONFIG_DIRS", (root / "config").c_str(), 1);
  // A fresh account too: nothing the program or the toolkit remembers for the user who runs
  // the tests (settings, recent files) reaches them, and nothing the tests do stays behind.
  setenv("HOME", root.c_str(), 1);
  setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
}

std::vector<std::string> OpenedByTestDesktop() {
  std::vector<std::string> opened;
  std::ifstream in(Root() / "opened");
  for (std::string line; std::getline(in, line);) opened.push_back(line);
  return opened;
}

std::vector<std::string> WaitForOpened(std::size_t lines) {
  std::vector<std::string> opened;
  PumpUntil([&] { return (opened = OpenedByTestDesktop()).size() >= lines; });
  return opened;
}

void ClearTestDesktop() {
  std::error_code ignored;
  fs::remove(Root() / "opened", ignored);
}

}  // namespace glintara::test
