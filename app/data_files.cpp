// Where the shipped data files are found.
#include "app/data_files.h"

#include <system_error>

namespace glintara {

// Turns a shipped file's name into a path by searching the folders in order, the build folder
// before the install folder.
std::vector<std::filesystem::path> DataFolders() {
  return {GLINTARA_DATA_BUILD_DIR, GLINTARA_DATA_INSTALL_DIR};
}

std::string FindDataFile(const std::string& name, const std::vector<std::filesystem::path>& folders) {
  std::error_code error;
  const std::filesystem::path path(name);
  // A file found from the working directory wins over a shipped one.
  if (name.empty() || path.is_absolute() || std::filesystem::is_regular_file(path, error))
    return name;
  for (const std::filesystem::path& folder : folders) {
    const std::filesystem::path candidate = folder / path;
    if (std::filesystem::is_regular_file(candidate, error)) return candidate.string();
  }
  // The unresolved name goes back unchanged, so callers must check it.
  return name;
}

}  // namespace glintara
