// The settings file itself: read with a reader of this program's own that no bytes can make
// fail, bounded in size, and written whole through symbolic links, never leaving a temporary.
#include "app/remembered_settings.h"

#include "fonts/unicode_text.h"
#include "image/safe_file.h"
#include "scene/errors.h"

#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/sstream.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace glintara {
namespace {

// Bytes read of a settings file at most. The window's settings take about 1 KiB, with texts of
// up to 1000 characters each; the rest of a larger file is no settings file's and is not read.
constexpr std::size_t kMostSettingsBytes = 64 * 1024;

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// A name of a group or a key as this program writes them: letters, digits, '_', '-' and '.',
// but not "." or ".." (which the configuration reads as folders).
bool IsName(std::string_view s) {
  if (s.empty() || s == "." || s == "..") return false;
  for (const char c : s) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

// The group path of a header's inside ("Outline", "/a/b"), as "/Outline" or "/a/b"; empty
// when a part of it is no name.
std::string GroupPath(std::string_view inside) {
  std::string path;
  while (!inside.empty()) {
    const std::size_t slash = inside.find('/');
    const std::string_view part = inside.substr(0, slash);
    inside = slash == std::string_view::npos ? std::string_view() : inside.substr(slash + 1);
    if (part.empty()) continue;  // "//" and a leading '/' name no folder
    if (!IsName(part)) return "";
    path += '/';
    path += part;
  }
  return path.empty() ? "/" : path;
}

// A value as the configuration writes it: a string in quotes when it has spaces at its ends,
// the escapes \n \r \t \\ \" inside; any other escaped character is left out.
std::string UnescapedValue(std::string_view s) {
  std::string value;
  const bool quoted = !s.empty() && s.front() == '"';
  if (quoted) s.remove_prefix(1);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\\') {
      if (++i == s.size()) break;
      switch (s[i]) {
        case 'n': value += '\n'; break;
        case 'r': value += '\r'; break;
        case 't': value += '\t'; break;
        case '\\': value += '\\'; break;
        case '"': value += '"'; break;
        default: break;
      }
    } else if (c != '"' || !quoted) {
      value += c;
    }  // a quote inside a quoted value: the closing one, or misplaced; left out either way
  }
  return value;
}

bool HasControlCharacter(std::string_view line) {
  for (const char c : line)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return true;
  return false;
}

}  // namespace

// Each group is given to the configuration once, however often the file names it (its entries
// joined, a later value of a key replacing an earlier one); entries are written through the
// configuration's own functions, so its reader never parses the file. Lines of no use are left
// out: control characters, text that is not UTF-8, a header or key that is no name (then the
// entries up to the next usable header too), a line that is neither header nor entry.
std::unique_ptr<wxFileConfig> ReadSettingsText(const std::string& text) {
  wxStringInputStream empty(wxString{});
  const wxLogNull quiet;
  auto config = std::make_unique<wxFileConfig>(empty);
  config->SetExpandEnvVars(false);  // a "$" typed in a text stays as typed
  std::string group = "/";          // "" while the last header was unusable
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t newline = rest.find('\n');
    std::string_view line = rest.substr(0, newline);
    rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (HasControlCharacter(line)) continue;
    const std::string_view content = Trimmed(line);
    if (content.empty() || content.front() == '#' || content.front() == ';') continue;
    // Strict UTF-8 only: the toolkit's own reading takes code points beyond U+10FFFF, and
    // asserts when such a text is written back.
    if (FirstInvalidUtf8(std::string(content))) continue;
    if (content.front() == '[') {
      group = content.back() == ']' ? GroupPath(content.substr(1, content.size() - 2)) : "";
      continue;
    }
    const std::size_t equals = content.find('=');
    if (group.empty() || equals == std::string_view::npos) continue;
    const std::string_view key = Trimmed(content.substr(0, equals));
    if (!IsName(key)) continue;
    // An unquoted value keeps its trailing blanks: the configuration writes them as they are
    // (leading ones only in quotes), so "Text=Glintara  " is the text with both blanks.
    std::string_view raw = line.substr(static_cast<std::size_t>(content.data() - line.data()) + equals + 1);
    while (!raw.empty() && IsSpace(raw.front())) raw.remove_prefix(1);
    const std::string value = UnescapedValue(!raw.empty() && raw.front() == '"' ? Trimmed(raw) : raw);
    const std::string entry = (group == "/" ? "" : group) + "/" + std::string(key);
    config->Write(wxString::FromUTF8(entry), wxString::FromUTF8(value));
  }
  config->SetPath("/");
  return config;
}

namespace {

// The settings file's first kMostSettingsBytes bytes up to the end of their last whole line;
// empty when there is no file, or it is no regular file (a folder) or cannot be read.
std::string SettingsFileText() {
  const int fd = open(SettingsFilePath().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return "";
  struct stat status {};
  std::string text;
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    text.resize(kMostSettingsBytes);
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = read(fd, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    text.resize(done);
    if (done == kMostSettingsBytes) text.resize(text.rfind('\n') + 1);  // npos + 1: nothing
  }
  close(fd);
  return text;
}

}  // namespace

void RestoreSettingsFile(TForm1& form) { RestoreSettings(form, *ReadSettingsText(SettingsFileText())); }

// The other lines of the file stay (another mode's rows); the new file replaces the old one
// only once it is completely written.
void StoreSettingsFile(const TForm1& form) {
  const std::string path = SettingsFilePath();
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  const std::unique_ptr<wxFileConfig> config = ReadSettingsText(SettingsFileText());
  StoreSettings(form, *config);
  wxString text;
  wxStringOutputStream out(&text);
  const wxLogNull quiet;
  if (!config->Save(out)) {
    std::fprintf(stderr, "glintara: cannot write the settings file %s\n", path.c_str());
    return;
  }
  const std::string bytes = text.utf8_string();
  try {
    WriteFileSafely(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), path, "the settings");
  } catch (const Exception& e) {
    std::fprintf(stderr, "glintara: %s\n", e.what());
  }
}

}  // namespace glintara
