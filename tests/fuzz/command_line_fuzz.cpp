// Fuzz target: arbitrary bytes as the command line's arguments and a text file, parsed and
// checked as `glintara` does before drawing anything: no input may crash or let an exception
// escape, and every outcome is one of the documented ones.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "scratch_file.h"

namespace {

// An input is ARGUMENTS [NUL NUL NUL TEXT-FILE]: the arguments after the program's name, split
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

  std::vector<std::string> arguments{"glintara"};
  for (std::size_t start = 0; start <= bytes.size() && arguments.size() <= kMostArguments;) {
    const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
    const std::string argument = bytes.substr(start, end - start);
    arguments.push_back(argument == "@" ? path : argument);
    start = end + 1;
  }
  std::vector<const char*> argv;
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  argv.push_back(nullptr);

  const glintara::TCommandLine line = glintara::ParseCommandLine(static_cast<int>(arguments.size()), argv.data());
  if (line.status == -1) {
    // One file to write: a picture, an animation or a mesh.
    const int files = !line.picturePath.empty() + !line.meshPath.empty() + !line.animationPath.empty();
    if (files != 1) Fail("parsed with no single file to write");
    const glintara::TPictureInput& input = line.input;
    if (input.width < 1 || input.height < 1) Fail("a picture size below one pixel");
    if (input.text.empty()) Fail("an empty text accepted");
  } else if (line.status != 0 && line.status != 2) {
    Fail("an exit status other than 0 or 2 before drawing");
  }
  std::remove(path.c_str());
  return 0;
}
