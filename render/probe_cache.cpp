// The probe cache file: found under XDG_CACHE_HOME or HOME, read line by line trusting only an
// exact key, written whole through a temporary file and a rename.
#include "render/probe_cache.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace glintara {
namespace {

// Keeps short answers by key in one small text file, oldest entry first. Lookup and store both go
// through the same tolerant reader, and a store writes the surviving entries back with the new one
// last. Nothing is held in memory between calls, so each call finds the path and reads the file
// afresh.
constexpr std::size_t kKeptKeys = 16;
constexpr std::size_t kLongestLine = 4096;  // a longer line is damage

// The lines of the file that are "name<TAB>key", in order.
std::vector<std::pair<std::string, std::string>> ReadEntries(const std::string& file) {
  std::vector<std::pair<std::string, std::string>> entries;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  // Stops at 64 accepted lines, so an overgrown file cannot fill the list; skipped lines do not
  // count.
  while (entries.size() < 4 * kKeptKeys && std::getline(in, line)) {
    const std::size_t tab = line.find('\t');
    if (line.size() > kLongestLine || tab == std::string::npos || tab == 0 || tab + 1 == line.size()) continue;
    if (line.find('\0') != std::string::npos || line.find('\t', tab + 1) != std::string::npos) continue;
    entries.emplace_back(line.substr(0, tab), line.substr(tab + 1));
  }
  return entries;
}

bool Plain(std::string_view text) { return !text.empty() && text.find_first_of("\t\n\r") == std::string_view::npos; }

}  // namespace

std::string ProbeCacheFile() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  std::filesystem::path folder;
  // A relative XDG_CACHE_HOME is ignored and HOME is tried instead.
  if (cache != nullptr && cache[0] == '/') {
    folder = cache;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    folder = std::filesystem::path(home) / ".cache";
  } else {
    return {};
  }
  return (folder / "glintara" / "accumulation-probe").string();
}

std::optional<std::string> CachedProbe(const std::string& key) {
  const std::string file = ProbeCacheFile();
  if (file.empty()) return std::nullopt;
  for (const auto& [name, entryKey] : ReadEntries(file))
    if (entryKey == key) return name;
  return std::nullopt;
}

void KeepProbe(const std::string& key, const std::string& name) {
  const std::string file = ProbeCacheFile();
  // The extra 1 is the tab, so a line written here stays within the length ReadEntries accepts.
  if (file.empty() || !Plain(key) || !Plain(name) || key.size() + name.size() + 1 > kLongestLine) return;
  std::vector<std::pair<std::string, std::string>> entries;
  for (auto& entry : ReadEntries(file))
    if (entry.second != key) entries.push_back(std::move(entry));
  // Makes room for the new entry by dropping from the old end: of 20 entries the first 5 go, 15
  // stay, and the append makes 16.
  if (entries.size() >= kKeptKeys) entries.erase(entries.begin(), entries.end() - (kKeptKeys - 1));
  entries.emplace_back(name, key);

  std::error_code error;
  const std::filesystem::path path(file);
  std::filesystem::create_directories(path.parent_path(), error);
  if (error) return;
  // The process id keeps two running programs from writing the same temporary file.
  const std::string temporary = file + "." + std::to_string(getpid()) + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    for (const auto& [entryName, entryKey] : entries) out << entryName << '\t' << entryKey << '\n';
    // Flushing first brings buffered write errors into the stream state tested next.
    out.flush();
    if (!out) {
      std::filesystem::remove(temporary, error);
      return;
    }
  }
  std::filesystem::rename(temporary, path, error);
  if (error) std::filesystem::remove(temporary, error);
}

}  // namespace glintara
