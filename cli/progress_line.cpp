// The terminal's progress line: carriage return and erase-to-end rewrite it, so it takes one
// line whatever its length; a pipe or a file gets none of it.
#include "cli/progress_line.h"

#include <cmath>
#include <unistd.h>

namespace glintara {

std::string ProgressText(int done, int total, double seconds) {
  std::string text = "Frame " + std::to_string(done) + " of " + std::to_string(total);
  if (done <= 0 || done >= total) return text;
  const double left = seconds / done * (total - done);
  if (left < 60) return text + ", about " + std::to_string(static_cast<int>(std::ceil(left))) + " s left";
  const int minutes = static_cast<int>(left / 60), rest = static_cast<int>(left) % 60;
  return text + ", about " + std::to_string(minutes) + " min " + std::to_string(rest) + " s left";
}

TProgressLine::TProgressLine(std::FILE* out, bool enabled)
    : out_(out), enabled_(enabled && isatty(fileno(out)) == 1), start_(std::chrono::steady_clock::now()) {}

TProgressLine::~TProgressLine() {
  if (shown_) std::fputs("\n", out_);
}

void TProgressLine::Show(int done, int total) {
  if (!enabled_) return;
  const auto now = std::chrono::steady_clock::now();
  if (shown_ && done < total && now - last_ < std::chrono::milliseconds(100)) return;
  last_ = now;
  shown_ = true;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  std::fprintf(out_, "\r%s\033[K", ProgressText(done, total, seconds).c_str());
  std::fflush(out_);
}

}  // namespace glintara
