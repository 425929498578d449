// Entry of `glintara`: the command line when the arguments are its own (no toolkit is linked,
// no display needed); without arguments the window program beside this one, started in this
// process's place.
#include "cli/command_line.h"
#include "scene/fpmask.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// The window program in this program's folder; exec keeps the process, its arguments (argv[0]
// too, which names the settings and the desktop's window class) and its environment. Returns
// only when it cannot be started: the exit status 1, with the reason naming the file.
int StartWindowProgram(char** argv) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::filesystem::path window =
      (error ? std::filesystem::path(argv[0]).parent_path() : self.parent_path()) / GLINTARA_WINDOW_PROGRAM;
  execv(window.c_str(), argv);
  std::fprintf(stderr, "glintara: the window program \"%s\" cannot be started: %s\n", window.c_str(),
               std::strerror(errno));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  glintara::MaskFPExceptions();
  if (glintara::WantsCommandLine(argc, argv)) return glintara::RunCommandLine(argc, argv);
  return StartWindowProgram(argv);
}
