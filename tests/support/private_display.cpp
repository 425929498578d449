// The tests' private X server: the suite's shared Xvfb when CTest started one, otherwise a
// server of this process's own.
#include "support/private_display.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace glintara::test {
namespace {

pid_t ownServer = 0;  // Xvfb started by this process, stopped at exit

void StopOwnServer() {
  if (ownServer > 0) {
    kill(ownServer, SIGTERM);
    waitpid(ownServer, nullptr, 0);
    ownServer = 0;
  }
}

// The display of the suite's shared server, or "" when there is none or it has died.
std::string SharedServerDisplay() {
  const std::string dir = GLINTARA_XVFB_DIR;
  std::ifstream pidFile(dir + "/pid"), displayFile(dir + "/display");
  long pid = 0;
  std::string display;
  if (!(pidFile >> pid) || !(displayFile >> display)) return "";
  if (pid <= 0 || kill(static_cast<pid_t>(pid), 0) != 0) return "";
  return display;
}

std::string StartOwnServer() {
  std::string display;
  ownServer = StartXvfb("1600x1200x24", display);
  std::atexit(StopOwnServer);
  return display;
}

}  // namespace

namespace {

std::string& ChosenDisplay() {
  static std::string display;
  return display;
}

std::string UseDisplay(bool shared) {
  std::string& display = ChosenDisplay();
  if (display.empty()) {
    try {
      if (shared) display = SharedServerDisplay();
      if (display.empty()) display = StartOwnServer();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "private display: %s\n", e.what());
      std::abort();
    }
    setenv("DISPLAY", display.c_str(), 1);
    setenv("GDK_BACKEND", "x11", 1);
    unsetenv("WAYLAND_DISPLAY");
  }
  return display;
}

}  // namespace

pid_t StartXvfb(const std::string& screen, std::string& display, bool withGLX) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    close(fds[0]);
    setsid();
    // The server ends with this process even when it is killed or crashes (no atexit then).
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    const std::string fd = std::to_string(fds[1]);
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
           withGLX ? "+extension" : "-extension", "GLX", "-nolisten", "tcp", "-noreset",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    throw std::runtime_error("Xvfb did not start (is the xvfb package installed?)");
  }
  display = ":" + number;
  return pid;
}

std::string EnsurePrivateDisplay() { return UseDisplay(true); }

std::string EnsureOwnPrivateDisplay() { return UseDisplay(false); }

}  // namespace glintara::test
