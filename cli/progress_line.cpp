// The progress line: carriage return and the line redrawn over itself, cleared to its end.
#include "cli/progress_line.h"

#include <cstdio>
#include <cstdlib>

namespace glintara {
namespace {

// Seconds of work before the line shows: half a second, or GLINTARA_PROGRESS_AFTER when it
// holds a number of seconds from 0 (tests show the line whatever the machine's speed).
double ShowAfter() {
  const char* text = std::getenv("GLINTARA_PROGRESS_AFTER");
  if (text == nullptr || *text == '\0') return 0.5;
  char* end = nullptr;
  const double seconds = std::strtod(text, &end);
  return *end == '\0' && seconds >= 0 ? seconds : 0.5;
}

}  // namespace

TProgressLine::TProgressLine(bool shown) : shown_(shown) {}

TProgressLine::~TProgressLine() {
  if (drawn_) std::fputs("\n", stderr);
}

bool TProgressLine::Step(int done, int total) {
  if (!shown_ || total <= 0) return true;
  const Clock::time_point now = Clock::now();
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  if (elapsed < ShowAfter() || (drawn_ && now - lastDrawn_ < std::chrono::milliseconds(100) && done < total)) return true;
  const double left = done > 0 ? elapsed * (total - done) / done : 0;
  std::fprintf(stderr, "\rglintara: %d of %d samples, %.1f s, about %.1f s left\x1b[K", done, total, elapsed, left);
  std::fflush(stderr);
  lastDrawn_ = now;
  drawn_ = true;
  return true;
}

}  // namespace glintara
