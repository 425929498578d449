// The application on an X server of this suite's own, driven with xdotool and read with
// xclip; every process started here is stopped again by the session.
#include "desktop_session.h"

#include "support/private_display.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace glintara::test {
namespace {

// Called in forked children between fork and exec, so the suite's own environment stays as it was.
// Both GDK_BACKEND and the removed WAYLAND_DISPLAY keep a GTK program off the desktop's own
// Wayland session.
void SetDisplayEnvironment(const std::string& display) {
  setenv("DISPLAY", display.c_str(), 1);
  setenv("GDK_BACKEND", "x11", 1);
  unsetenv("WAYLAND_DISPLAY");
  setenv("NO_AT_BRIDGE", "1", 1);  // no accessibility bus on a bare server
}

[[noreturn]] void Exec(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  // Reached only when execvp fails; 127 is the shell's status for a command not found. _exit skips
  // the exit handlers and stdio buffers the child inherited from the test process.
  _exit(127);
}

// Asks with SIGTERM, polls for about two seconds (100 × 20 ms), then kills. The guard matters
// because kill treats 0 and -1, the result of a failed fork, as groups of processes.
void Stop(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 100 && waitpid(pid, nullptr, WNOHANG) == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // If the loop already collected the child, waitpid now returns -1 rather than 0, so no signal
  // goes to a pid that may have been reused.
  if (waitpid(pid, nullptr, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  pid = 0;
}

}  // namespace

// A program that is not found gives status 127 from Exec; -1 means that the pipe or fork failed or
// that a signal ended the command.
CommandResult RunCommand(const std::vector<std::string>& argv, const std::string& display) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid < 0) return {};
  if (pid == 0) {
    SetDisplayEnvironment(display);
    dup2(fds[1], STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    Exec(argv);
  }
  // While the parent held this end open, the read loop below would never see the end of the
  // output.
  close(fds[1]);
  CommandResult result;
  char buffer[65536];
  // The output is drained before waitpid: a command writing more than the pipe holds would
  // otherwise block while the parent waits for it. The loop ends once every holder of the write
  // end has closed it, including background processes the command leaves behind.
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) result.out.append(buffer, n);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// The time done() itself takes comes on top of the pauses: 1200 rounds are 60 seconds of sleeping.
// The final call catches a change during the last pause.
bool WaitFor(const std::function<bool()>& done, int rounds) {
  for (int i = 0; i < rounds; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

DesktopSession::DesktopSession(const std::string& workingDir, bool withGLX, const std::string& program)
    : DesktopSession(workingDir, SessionOptions{program, {}, false, 1, withGLX}) {}

DesktopSession::DesktopSession(const std::string& workingDir, const SessionOptions& options)
    : workingDir_(workingDir), options_(options) {
  server_ = StartXvfb("1280x1024x24", display_, options_.withGLX);
  if (options_.windowManager) {
    windowManager_ = fork();
    if (windowManager_ == 0) {
      // The kernel sends SIGTERM when the parent dies, so a crashed test run leaves no process
      // behind. A fork clears this setting, so each child sets it for itself, and it survives the
      // exec.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      SetDisplayEnvironment(display_);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
      Exec({"openbox", "--sm-disable"});
    }
    // openbox has taken over once it names itself on the root window.
    WaitFor([&] { return RunCommand({"wmctrl", "-m"}, display_).status == 0; }, 200);
  }
  StartApp();
}

void DesktopSession::StartApp() {
  app_ = fork();
  if (app_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (chdir(workingDir_.c_str()) != 0) _exit(126);
    SetDisplayEnvironment(display_);
    setenv("LC_ALL", "C.UTF-8", 1);  // number boxes with a decimal point
    // A fresh account: no dialog settings or recent files carried over from other runs.
    setenv("HOME", workingDir_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (workingDir_ + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (workingDir_ + "/.local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (workingDir_ + "/.cache").c_str(), 1);
    // Applied after the fixed settings, so a session's options can override any of them.
    for (const auto& [name, value] : options_.environment) setenv(name.c_str(), value.c_str(), 1);
    // The relative path lands in workingDir_ because of the chdir above. Appending keeps the first
    // run's messages when StartApp is called again.
    const int log = open("glintara.log", O_WRONLY | O_CREAT | O_APPEND, 0644);
    dup2(log, STDOUT_FILENO);
    dup2(log, STDERR_FILENO);
    Exec({options_.program});
  }
  window_ = WaitForWindow("^Glintara$");
  if (window_.empty()) throw std::runtime_error("the Glintara window did not appear");
}

bool DesktopSession::QuitApp() {
  Xdo({"mousemove", "--window", window_, "5", "5"});
  Xdo({"windowfocus", "--sync", window_});
  Key("ctrl+q");
  return WaitForExit();
}

bool DesktopSession::WaitForExit() {
  int status = -1;
  // waitpid returns 0 while the program runs and its pid once, when it collects the exit status.
  const bool ended = WaitFor([&] { return waitpid(app_, &status, WNOHANG) == app_; });
  if (!ended) return false;
  // Cleared only after the exit, so the destructor does not signal a collected pid; after a
  // timeout app_ stays set and Stop still ends the program.
  app_ = 0;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The X server goes last, so its clients can shut down while their display still exists.
DesktopSession::~DesktopSession() {
  Stop(app_);
  Stop(windowManager_);
  Stop(keeper_);
  Stop(server_);
}

bool DesktopSession::StartClipboardKeeper() {
  int fds[2];
  if (keeper_ > 0 || pipe(fds) != 0) return false;
  keeper_ = fork();
  if (keeper_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    SetDisplayEnvironment(display_);
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    Exec({GLINTARA_CLIPBOARD_KEEPER_PATH});
  }
  close(fds[1]);
  char ready[6] = {};
  // Blocks until the keeper reports itself. If it cannot start, its exit closes the pipe and read
  // returns 0, which gives false. The sixth, zeroed byte ends the string.
  const bool started = read(fds[0], ready, 5) == 5 && std::string(ready) == "ready";
  close(fds[0]);
  return started;
}

bool DesktopSession::Quit() {
  if (RunCommand({GLINTARA_CLOSE_WINDOW_PATH, window_}, display_).status != 0) return false;
  return WaitForExit();
}

// The app_ > 0 check is needed because waitpid takes 0 to mean any child in the caller's process
// group.
bool DesktopSession::AppRunning() const { return app_ > 0 && waitpid(app_, nullptr, WNOHANG) == 0; }

bool DesktopSession::Xdo(const std::vector<std::string>& args) const {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunCommand(argv, display_).status == 0;
}

bool DesktopSession::Click(int x, int y, int button) const {
  return Xdo({"mousemove", "--window", window_, std::to_string(x), std::to_string(y)}) &&
         Xdo({"click", std::to_string(button)});
}

bool DesktopSession::ClickSidePanel(int x, int y, int button) const {
  constexpr int kSidePanelWidth = 329;
  const int scale = options_.scale;
  // Measured from the right edge, with design pixels scaled to device pixels: in a window 2000
  // wide at scale 2, x = 83 gives 2000 - (329 - 83) * 2 = 1508.
  return Click(WindowSize().first - (kSidePanelWidth - x) * scale, y * scale, button);
}

std::string DesktopSession::ClipboardText() const {
  // The timeout bounds the wait for a clipboard owner that does not answer, which would otherwise
  // hang RunCommand.
  return RunCommand({"timeout", "30", "xclip", "-selection", "clipboard", "-o"}, display_).out;
}

std::pair<int, int> DesktopSession::WindowSize() const {
  const std::string info = RunCommand({"xwininfo", "-id", window_}, display_).out;
  // sscanf leaves a number alone on lines that do not match, so the size stays 0 × 0 if xwininfo
  // fails.
  std::pair<int, int> size{0, 0};
  std::istringstream in(info);
  for (std::string line; std::getline(in, line);) {
    std::sscanf(line.c_str(), "  Width: %d", &size.first);
    std::sscanf(line.c_str(), "  Height: %d", &size.second);
  }
  return size;
}

bool DesktopSession::Drag(int button, int x0, int y0, int x1, int y1) const {
  bool ok = Xdo({"mousemove", "--window", window_, std::to_string(x0), std::to_string(y0)}) &&
            Xdo({"mousedown", std::to_string(button)});
  const int steps = 8;
  for (int i = 1; ok && i <= steps; ++i) {
    // Multiplying before dividing keeps rounding from adding up: from 150 to 210 the first step is
    // 150 + 60 / 8 = 157 and the eighth is exactly 210.
    const int x = x0 + (x1 - x0) * i / steps, y = y0 + (y1 - y0) * i / steps;
    ok = Xdo({"mousemove", "--window", window_, std::to_string(x), std::to_string(y)});
  }
  // The release comes before the test of ok, so a failed move does not leave the button held down
  // for later input.
  return Xdo({"mouseup", std::to_string(button)}) && ok;
}

std::string DesktopSession::FindWindow(const std::string& titlePattern) const {
  const CommandResult r =
      RunCommand({"xdotool", "search", "--onlyvisible", "--name", titlePattern}, display_);
  std::istringstream in(r.out);
  std::string id;
  in >> id;
  return id;
}

std::vector<std::string> DesktopSession::OpenMenus() const {
  std::vector<std::string> menus;
  std::istringstream ids(RunCommand({"xdotool", "search", "--onlyvisible", "--class", ""}, display_).out);
  for (std::string id; ids >> id;) {
    const std::string type = RunCommand({"xprop", "-id", id, "_NET_WM_WINDOW_TYPE"}, display_).out;
    for (const char* menu : {"_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_WINDOW_TYPE_POPUP_MENU",
                             "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU"})
      if (type.find(menu) != std::string::npos) {
        menus.push_back(id);
        // A window can list several types; stopping at the first match enters its id once.
        break;
      }
  }
  return menus;
}

std::string DesktopSession::WaitForWindow(const std::string& titlePattern) const {
  std::string id;
  WaitFor([&] { return !(id = FindWindow(titlePattern)).empty(); });
  return id;
}

std::string DesktopSession::WaitForDialog(const std::string& titlePattern) const {
  const std::string id = WaitForWindow(titlePattern);
  if (!id.empty()) {
    Xdo({"mousemove", "--window", id, "20", "20"});
    Xdo({"windowfocus", "--sync", id});
  }
  return id;
}

std::vector<std::string> DesktopSession::ClipboardTargets() const {
  const CommandResult r = RunCommand(
      {"timeout", "30", "xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"}, display_);
  std::vector<std::string> targets;
  std::istringstream in(r.out);
  for (std::string t; in >> t;) targets.push_back(t);
  return targets;
}

bool DesktopSession::ClipboardToFile(const std::string& target, const std::string& path) const {
  const CommandResult r = RunCommand(
      {"timeout", "30", "xclip", "-selection", "clipboard", "-t", target, "-o"}, display_);
  // Checked before the file is opened, so a failed read leaves an existing file at path untouched.
  if (r.status != 0 || r.out.empty()) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(r.out.data(), 1, r.out.size(), f) == r.out.size();
  // fclose writes out what is still buffered, so its result counts as well; it runs first so that
  // the file is closed even after a short write.
  return std::fclose(f) == 0 && ok;
}

}  // namespace glintara::test
