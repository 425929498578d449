// Fuzz target: arbitrary bytes as the command line's arguments and a text file, parsed and
// checked into a job as `glintara` does before drawing anything: no input may crash or let an
// exception other than a refusal escape, and a job names one file to write.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_job.h"
#include "scratch_file.h"

namespace {

// An input is ARGUMENTS [NUL NUL NUL TEXT-FILE]: the arguments (no program's name), split
// at NUL bytes (more than kMostArguments are cut: more only repeat what a few say); an argument
// "@" names a file holding the bytes after the three NULs (empty without them). Standard
// input is empty, so "--text-file -" reads nothing.
constexpr std::size_t kMostArguments = 64;
constexpr char kTextFileMark[] = {'\0', '\0', '\0'};

[[noreturn]] void Fail(const char* why) {
  std::fprintf(stderr, "command line fuzz: %s\n", why);
  __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quietInput = std::freopen("/dev/null", "rb", stdin) != nullptr;
  if (!quietInput) Fail("standard input cannot be emptied");
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string textFile;
  if (const std::size_t mark = bytes.find(std::string_view(kTextFileMark, sizeof kTextFileMark));
      mark != std::string::npos) {
    textFile = bytes.substr(mark + sizeof kTextFileMark);
    bytes.resize(mark);
  }
  const std::string& path = glintara::fuzz::ScratchFile("text.txt");
  if (!glintara::fuzz::WriteScratchFile(path, reinterpret_cast<const std::uint8_t*>(textFile.data()), textFile.size()))
    return 0;

  std::vector<std::string> arguments;
  for (std::size_t start = 0; start <= bytes.size() && arguments.size() < kMostArguments;) {
    const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
    const std::string argument = bytes.substr(start, end - start);
    arguments.push_back(argument == "@" ? path : argument);
    start = end + 1;
  }
  try {
    const glintara::TCommandJob job = glintara::ParseCommandJob(arguments);
    const int files = !job.render.empty() + !job.mesh.empty() + !job.animate.empty();
    if (files != 1) Fail("a job with no single file to write");
    const glintara::TPictureInput& input = job.input;
    if (input.width < 1 || input.height < 1) Fail("a picture size below one pixel");
    if (input.text.empty()) Fail("an empty text accepted");
  } catch (const glintara::TBadArgument& refused) {
    if (refused.text.empty()) Fail("a refusal that says nothing");
  }
  std::remove(path.c_str());
  return 0;
}
