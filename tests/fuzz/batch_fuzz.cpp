// Fuzz target: arbitrary bytes as a batch file, every line through the reader (JSON to the
// command line's arguments) and the command line's own parse into a checked job. Nothing is
// drawn or written; a line either gives a job or is refused with TBadArgument, and anything
// else that escapes (another exception, a crash, a sanitizer's report) fails the input.
#include "cli/batch_job.h"
#include "cli/command_job.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    try {
      const glintara::TCommandJob job = glintara::ParseCommandJob(glintara::JobArguments(text.substr(start, end - start)));
      // A job names exactly one file to write.
      if (!job.render.empty() + !job.mesh.empty() + !job.animate.empty() != 1) __builtin_trap();
    } catch (const glintara::TBadArgument&) {
    }
    start = end + 1;
  }
  return 0;
}
