// Ctrl+C and SIGTERM turned into a request to stop: while a TStopSignals lives, the signals set
// a flag that the long work reads between frames and samples, and the process is not killed.
#pragma once

namespace glintara {

// One at a time; the handlers before it are put back by its destructor.
class TStopSignals {
 public:
  TStopSignals();
  ~TStopSignals();
  TStopSignals(const TStopSignals&) = delete;
  TStopSignals& operator=(const TStopSignals&) = delete;

  // The signal that asked to stop (SIGINT or SIGTERM), or 0 while none has.
  int Received() const;
  // Ends the process as the signal received would have (after the caller cleaned up), so a
  // shell sees it stopped by that signal. Asserts one was received.
  [[noreturn]] void EndAsSignalled() const;
};

}  // namespace glintara
