// The progress line: carriage return and the line redrawn over itself, cleared to its end.
#include "cli/progress_line.h"

#include <cstdio>

namespace glintara {

TProgressLine::TProgressLine(bool shown) : shown_(shown) {}

TProgressLine::~TProgressLine() {
  if (drawn_) std::fputs("\n", stderr);
}

bool TProgressLine::Step(int done, int total) {
  if (!shown_ || total <= 0) return true;
  const Clock::time_point now = Clock::now();
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  if (elapsed < 0.5 || (drawn_ && now - lastDrawn_ < std::chrono::milliseconds(100) && done < total)) return true;
  const double left = done > 0 ? elapsed * (total - done) / done : 0;
  std::fprintf(stderr, "\rglintara: %d of %d samples, %.1f s, about %.1f s left\x1b[K", done, total, elapsed, left);
  std::fflush(stderr);
  lastDrawn_ = now;
  drawn_ = true;
  return true;
}

}  // namespace glintara
