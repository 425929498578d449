// Fuzz target: arbitrary bytes as the command line's arguments (split at NUL bytes, after the
// program's name), parsed and checked as `glintara` does before drawing anything: no input
// may crash or let an exception escape, and every outcome is one of the documented ones.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace {

// More arguments than this are cut: more of them only repeat what a few say.
constexpr std::size_t kMostArguments = 64;

[[noreturn]] void Fail(const char* why) {
  std::fprintf(stderr, "command line fuzz: %s\n", why);
  __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments{"glintara"};
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (std::size_t start = 0; start <= bytes.size() && arguments.size() <= kMostArguments;) {
    const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
    arguments.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  std::vector<const char*> argv;
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  argv.push_back(nullptr);

  const glintara::TCommandLine line = glintara::ParseCommandLine(static_cast<int>(arguments.size()), argv.data());
  if (line.status == -1) {
    // A picture or a mesh, never both and never neither.
    if (line.picturePath.empty() == line.meshPath.empty()) Fail("parsed with no single file to write");
    const glintara::TPictureInput& input = line.input;
    if (input.width < 1 || input.height < 1) Fail("a picture size below one pixel");
    if (input.text.empty()) Fail("an empty text accepted");
  } else if (line.status != 0 && line.status != 2) {
    Fail("an exit status other than 0 or 2 before drawing");
  }
  return 0;
}
