// Where the shipped data files are found: the current directory, the build tree's data
// folder, the data folder beside the program, the configured install folder.
#include "render/data_files.h"

#include <algorithm>
#include <system_error>

namespace glintara {

namespace {

// The running program's own file, or an empty path when the system does not tell.
std::filesystem::path ProgramFile() {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : program;
}

bool IsInside(const std::filesystem::path& file, const std::filesystem::path& folder) {
  const auto [end, rest] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
  return end == folder.end();
}

}  // namespace

std::vector<std::filesystem::path> DataFolders() {
  std::vector<std::filesystem::path> folders;
  const std::filesystem::path program = ProgramFile();
  if (program.empty() || IsInside(program, GLINTARA_BINARY_DIR)) folders.push_back(GLINTARA_DATA_BUILD_DIR);
  // An installed program, wherever its prefix: <prefix>/bin/glintara beside
  // <prefix>/share/glintara.
  if (!program.empty())
    folders.push_back(program.parent_path().parent_path() / GLINTARA_DATA_RELATIVE_DIR);
  folders.push_back(GLINTARA_DATA_INSTALL_DIR);
  return folders;
}

std::string FindDataFile(const std::string& name, const std::vector<std::filesystem::path>& folders) {
  std::error_code error;
  const std::filesystem::path path(name);
  if (name.empty() || path.is_absolute() || std::filesystem::is_regular_file(path, error))
    return name;
  for (const std::filesystem::path& folder : folders) {
    const std::filesystem::path candidate = folder / path;
    if (std::filesystem::is_regular_file(candidate, error)) return candidate.string();
  }
  return name;
}

}  // namespace glintara
