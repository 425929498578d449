// The terminal's progress line: carriage return and erase-to-end rewrite it, so it takes one
// line whatever its length; a pipe or a file gets none of it.
#include "cli/progress_line.h"

#include <cmath>
#include <cstdlib>
#include <unistd.h>

namespace glintara {
namespace {

// Half a second, or GLINTARA_PROGRESS_AFTER when it holds a number of seconds from 0.
double ShowAfter() {
  const char* text = std::getenv("GLINTARA_PROGRESS_AFTER");
  if (text == nullptr || *text == '\0') return 0.5;
  char* end = nullptr;
  const double seconds = std::strtod(text, &end);
  return *end == '\0' && seconds >= 0 ? seconds : 0.5;
}

}  // namespace

std::string ProgressText(const char* what, int done, int total, double seconds) {
  std::string text = std::string(what) + " " + std::to_string(done) + " of " + std::to_string(total);
  if (done <= 0 || done >= total) return text;
  const double left = seconds / done * (total - done);
  if (left < 60) return text + ", about " + std::to_string(static_cast<int>(std::ceil(left))) + " s left";
  const int minutes = static_cast<int>(left / 60), rest = static_cast<int>(left) % 60;
  return text + ", about " + std::to_string(minutes) + " min " + std::to_string(rest) + " s left";
}

TProgressLine::TProgressLine(std::FILE* out, bool enabled, const char* what)
    : out_(out),
      what_(what),
      enabled_(enabled && isatty(fileno(out)) == 1),
      after_(ShowAfter()),
      start_(std::chrono::steady_clock::now()) {}

TProgressLine::~TProgressLine() {
  if (shown_) std::fputs("\n", out_);
}

void TProgressLine::Show(int done, int total) {
  if (!enabled_) return;
  const auto now = std::chrono::steady_clock::now();
  const double seconds = std::chrono::duration<double>(now - start_).count();
  if (seconds < after_) return;
  if (shown_ && done < total && now - last_ < std::chrono::milliseconds(100)) return;
  last_ = now;
  shown_ = true;
  std::fprintf(out_, "\r%s\033[K", ProgressText(what_, done, total, seconds).c_str());
  std::fflush(out_);
}

}  // namespace glintara
