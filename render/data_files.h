// Where the shipped data files ("glintarahlp.htm", "electro.fnt") are found: the current
// directory first, as the program has always looked them up, then the program's data folders.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace glintara {

// The data folders searched after the current directory: the build tree's data folder (for a
// program started from its build folder), then the data folder beside the program
// (<prefix>/share/glintara for <prefix>/bin/glintara, so an install under any prefix finds its
// files), then the data folder of the configured install prefix.
std::vector<std::filesystem::path> DataFolders();

// `name` unchanged when it names an existing file from the current directory (or is
// absolute); otherwise the path of the first folder that holds it; otherwise `name`
// unchanged, so that the caller's own handling of a missing file applies.
std::string FindDataFile(const std::string& name,
                         const std::vector<std::filesystem::path>& folders = DataFolders());

}  // namespace glintara
