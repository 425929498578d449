// The application run as a person runs it: its own Xvfb for this suite, the real glintara
// binary started on it, and the desktop tools (xdotool, xclip) a test drives it with.
#pragma once

#include <functional>
#include <utility>
#include <string>
#include <vector>

#include <sys/types.h>

namespace glintara::test {

// Output and exit status of a finished command.
struct CommandResult {
  int status = -1;  // exit code, or -1 when the command could not run or was killed
  std::string out;
};

// Runs argv (argv[0] looked up on PATH) with DISPLAY set to display; waits for it to end.
CommandResult RunCommand(const std::vector<std::string>& argv, const std::string& display);

// Calls done() every 50 ms until it is true or `rounds` calls (a minute by default) have
// passed; returns its last value. Used to wait for the application to react, never to
// measure it.
bool WaitFor(const std::function<bool()>& done, int rounds = 1200);

// How a session runs the program.
struct SessionOptions {
  std::string program = GLINTARA_APP_PATH;
  std::vector<std::pair<std::string, std::string>> environment;  // set for the program
  bool windowManager = false;  // openbox manages the server's windows
  int scale = 1;               // the program's GDK_SCALE, for the side panel's spots
  bool withGLX = true;         // the X server offers OpenGL
};

// An X server of the suite's own (so no other test's windows take the keyboard or the
// clipboard) and the application running on it; both stopped when the session ends.
class DesktopSession {
 public:
  // Starts Xvfb (with GLX unless told otherwise) and then the program (the built application
  // unless given) in workingDir; waits until its main window shows.
  explicit DesktopSession(const std::string& workingDir, bool withGLX = true,
                          const std::string& program = GLINTARA_APP_PATH);
  DesktopSession(const std::string& workingDir, const SessionOptions& options);
  ~DesktopSession();
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  const std::string& Display() const { return display_; }
  // Starts the program again (after QuitApp) and waits for its main window.
  void StartApp();
  // Ctrl+Q in the main window; true when the program then ended with exit status 0.
  bool QuitApp();
  bool AppRunning() const;
  // The main window's X id as xdotool names it.
  const std::string& MainWindow() const { return window_; }

  // xdotool with the given arguments; true when it succeeded.
  bool Xdo(const std::vector<std::string>& args) const;
  // Presses a key combination such as "alt+r" in the focused window.
  bool Key(const std::string& keys) const { return Xdo({"key", "--clearmodifiers", keys}); }
  bool Type(const std::string& text) const { return Xdo({"type", "--delay", "20", text}); }
  // Moves the pointer to (x, y) inside the main window and clicks button (1 left, 3 right).
  bool Click(int x, int y, int button = 1) const;
  // Clicks at (x, y) from the top-left corner of the open side panel, which sits at the main
  // window's right edge with its design width.
  bool ClickSidePanel(int x, int y, int button = 1) const;
  // The main window's client size, as X reports it now.
  std::pair<int, int> WindowSize() const;
  // Drags with button from (x0, y0) to (x1, y1) inside the main window, in small steps.
  bool Drag(int button, int x0, int y0, int x1, int y1) const;
  // Id of a visible window whose title matches the pattern, or "" when there is none now /
  // when none appears in time.
  std::string FindWindow(const std::string& titlePattern) const;
  // Ids of the menus on the screen now (a list's popup, a context menu), told from tooltips
  // and other untitled windows by the window type the toolkit gives them.
  std::vector<std::string> OpenMenus() const;
  std::string WaitForWindow(const std::string& titlePattern) const;
  // Waits for a dialog as WaitForWindow does and gives it the keyboard: with no window
  // manager the keys go to the window under the pointer, so the pointer moves onto it too.
  std::string WaitForDialog(const std::string& titlePattern) const;

  // The clipboard's text.
  std::string ClipboardText() const;
  // Starts a clipboard keeper for this server's desktop (tests/support/clipboard_keeper);
  // true once it runs. It is stopped with the session.
  bool StartClipboardKeeper();
  // Closes the main window as a window manager's close button does and waits for the program
  // to end; true when it ended by itself with exit status 0.
  bool Quit();

  // The clipboard's offered formats, and its contents in one of them (xclip).
  std::vector<std::string> ClipboardTargets() const;
  bool ClipboardToFile(const std::string& target, const std::string& path) const;

 private:
  // Waits for the program to end; true when it ended by itself with exit status 0.
  bool WaitForExit();

  std::string workingDir_;
  SessionOptions options_;
  std::string display_;
  pid_t server_ = 0;
  pid_t windowManager_ = 0;
  pid_t app_ = 0;
  pid_t keeper_ = 0;
  std::string window_;
};

}  // namespace glintara::test
