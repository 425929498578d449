// The memory a large export takes, measured as the real glintara binary's peak resident size:
// a picture of the largest size, in every format, within the 1 GiB budget the README states.
#include "export_support.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <string>
#include <vector>

namespace glintara::test {
namespace {

// Runs the program with these arguments, its outputs thrown away and no display; returns its
// peak resident size in bytes, or -1 when it did not exit with 0.
long PeakBytesOfRun(const std::vector<std::string>& arguments) {
  const pid_t pid = fork();
  if (pid == 0) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    std::vector<char*> argv{const_cast<char*>(GLINTARA_APP_PATH)};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss * 1024L;
}

// What the export of a 16384 × 16384 picture takes beyond the program's own (its libraries,
// fonts and GL, as for a small picture) stays within 1 GiB for every format.
TEST(ExportMemoryTest, LargestPictureStaysWithinTheBudgetInEveryFormat) {
  constexpr long kBudget = 1L << 30;
  TempFolder folder;
  const long base = PeakBytesOfRun({"--render", folder.Path("small.png"), "--size", "64x64"});
  ASSERT_GT(base, 0);
  for (const char* name : {"large.bmp", "large.png", "large.tif", "large.jpg"}) {
    const std::string path = folder.Path(name);
    const long peak = PeakBytesOfRun({"--render", path, "--size", "16384x16384"});
    ASSERT_GT(peak, 0) << name;
    EXPECT_LE(peak - base, kBudget) << name << ": " << (peak - base) / (1 << 20) << " MiB above a small picture's";
    EXPECT_GT(std::filesystem::file_size(path), 1u << 20) << name;
    std::filesystem::remove(path);
  }
}

}  // namespace
}  // namespace glintara::test
