// The one updating line a long render shows on a terminal: samples done of all, the time
// taken and an estimate of the time left, on standard error.
#pragma once

#include <chrono>

namespace glintara {

class TProgressLine {
 public:
  // Shows nothing unless `shown` (standard error is a terminal and the user did not ask for
  // quiet); then only once the work has run longer than half a second (or the seconds in
  // GLINTARA_PROGRESS_AFTER).
  explicit TProgressLine(bool shown);
  // Ends the line when one was shown.
  ~TProgressLine();
  TProgressLine(const TProgressLine&) = delete;
  TProgressLine& operator=(const TProgressLine&) = delete;

  // done of total steps; redraws the line at most ten times a second. Always true (go on).
  bool Step(int done, int total);

 private:
  using Clock = std::chrono::steady_clock;
  const bool shown_;
  const Clock::time_point start_ = Clock::now();
  Clock::time_point lastDrawn_{};
  bool drawn_ = false;
};

}  // namespace glintara
