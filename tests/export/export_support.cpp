// Helpers for the export tests: temporary folders and the call to the independent decoder,
// which reports a file's format, size, mode and the colours at the asked spots.
#include "export_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <algorithm>

namespace glintara::test {

TempFolder::TempFolder() {
  // mkdtemp fills in the six X's in place, so the pattern must be a writable string; root_ takes
  // the name only once the folder exists.
  std::string pattern = (std::filesystem::temp_directory_path() / "glintara-export-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // Removing entries needs write and search permission on the folder, so the owner's rights are
  // added back in case a test took them away. Both calls report through an error code, since a
  // destructor must not throw.
  std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(root_, ignored);
}

std::vector<std::string> TempFolder::Entries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(root_)) {
    names.push_back(entry.path().filename().string());
  }
  // A directory iterator gives no fixed order; sorting lets tests compare the names with a literal
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

// What the decoder prints for the asked queries, each spot prefixed; "" when it failed.
std::string RunDecoder(const std::string& path, const std::vector<std::array<int, 2>>& spots,
                       const std::string& prefix) {
  // The single quotes carry spaces in the path through the shell; the path itself must hold no
  // single quote.
  std::string command = std::string(GLINTARA_DECODE_IMAGE) + " '" + path + "'";
  // The spot {4, 0} with the prefix "alpha:" becomes the argument "alpha:4,0".
  for (const auto& s : spots) command += " " + prefix + std::to_string(s[0]) + "," + std::to_string(s[1]);
  command += " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "";
  std::string out;
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  // A non-zero exit status discards whatever was printed before it, so callers parse complete
  // output or none.
  if (pclose(pipe) != 0) return "";
  return out;
}

}  // namespace

std::vector<int> DecodeAlpha(const std::string& path, const std::vector<std::array<int, 2>>& spots) {
  std::istringstream in(RunDecoder(path, spots, "alpha:"));
  // Format, width, height and mode come before the alphas and are read past here.
  std::string skip;
  in >> skip >> skip >> skip >> skip;
  std::vector<int> alphas(spots.size());
  for (int& a : alphas) in >> a;
  if (!in) return {};
  return alphas;
}

Decoded DecodeImage(const std::string& path, const std::vector<std::array<int, 2>>& spots) {
  std::istringstream in(RunDecoder(path, spots, ""));
  Decoded d;
  in >> d.format >> d.width >> d.height >> d.mode;
  for (std::size_t i = 0; i < spots.size(); ++i) {
    RGB c{};
    in >> c[0] >> c[1] >> c[2];
    d.spots.push_back(c);
  }
  // One missing or malformed value fails the stream and gives an empty result rather than a
  // half-filled one. Reaching the end right after the last number does not count as a failure.
  if (!in) return {};
  return d;
}

std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace glintara::test
