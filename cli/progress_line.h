// The progress of a long run on the terminal: one line on stderr rewritten in place, "Frame 12
// of 30, about 4 s left", shown only when stderr is a terminal and the run lasts.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace glintara {

// The line's text after `done` of `total` steps in `seconds`, the steps named by `what`
// ("Frame", "Sample"): the estimate is the time left at the pace so far, from the first step
// done on.
std::string ProgressText(const char* what, int done, int total, double seconds);

// Writes to `out` (not owned) when it is a terminal and `enabled`, once the run has lasted half
// a second (or the seconds in GLINTARA_PROGRESS_AFTER, so tests need not wait on the machine's
// speed); otherwise does nothing.
class TProgressLine {
 public:
  TProgressLine(std::FILE* out, bool enabled, const char* what);
  // Ends the line, so what follows starts on a new one.
  ~TProgressLine();
  TProgressLine(const TProgressLine&) = delete;
  TProgressLine& operator=(const TProgressLine&) = delete;

  // Shows `done` of `total`, at most every tenth of a second besides the last step.
  void Show(int done, int total);

 private:
  std::FILE* out_;
  const char* what_;  // static text
  bool shown_ = false;
  bool enabled_;
  double after_;  // seconds before the line first shows
  std::chrono::steady_clock::time_point start_, last_;
};

}  // namespace glintara
