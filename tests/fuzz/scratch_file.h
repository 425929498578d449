// The file a fuzz target writes each input's bytes to, for readers that take a file's name:
// one per process, in a folder of its own under the temporary folder.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace glintara::fuzz {

// The scratch file's path, `name` in a folder made once per process (so that the thousands of
// writes a second happen in no folder anything else watches); the folder goes at a normal
// exit (libFuzzer's own exits leave it behind, empty, once the caller removed the file).
inline const std::string& ScratchFile(const char* name) {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "glintara-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    std::atexit([] { rmdir(folder.c_str()); });
    return pattern;
  }();
  static const std::string path = folder + "/" + name;
  return path;
}

// Writes the bytes as the scratch file; false when it cannot be written.
inline bool WriteScratchFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}

}  // namespace glintara::fuzz
