// Fuzz target: arbitrary bytes as the window's settings file, through the settings reader and
// every read the window makes of it, then written as the window writes it at close and read
// again: no input may assert or crash, and the file written reads back as the same settings.
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/sstream.h>

#include "app/remembered_settings.h"
#include "render/parameters.h"

namespace {

[[noreturn]] void Fail(const char* why) {
  std::fprintf(stderr, "settings fuzz: %s\n", why);
  __builtin_trap();
}

// A toolkit assertion fails the input, as it would stop the window with its dialog.
void TrapOnAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                  const wxString& message) {
  std::fprintf(stderr, "settings fuzz: toolkit assertion %s:%d %s: %s %s\n", file.utf8_string().c_str(), line,
               function.utf8_string().c_str(), condition.utf8_string().c_str(), message.utf8_string().c_str());
  __builtin_trap();
}

// Every entry under the config's groups, by full key, read as a text; each read also as the
// numbers and flags the window reads.
using Entries = std::map<std::string, std::string>;
void CollectEntries(wxFileConfig& config, const wxString& group, Entries& entries, int depth) {
  if (depth > 64) return;  // deeper groups than any file can name in 64 KiB and more
  config.SetPath(group);
  wxString name;
  long cookie = 0;
  for (bool more = config.GetFirstEntry(name, cookie); more; more = config.GetNextEntry(name, cookie)) {
    const wxString key = (group == "/" ? wxString() : group) + "/" + name;
    wxString text;
    if (!config.Read(key, &text)) continue;  // a name with '/' in it names no entry by path
    long whole = 0;
    double number = 0;
    bool flag = false;
    config.Read(key, &whole);
    config.Read(key, &number);
    config.Read(key, &flag);
    text.ToLong(&whole);
    text.ToCDouble(&number);
    entries[key.utf8_string()] = text.utf8_string();
  }
  std::vector<wxString> groups;
  for (bool more = config.GetFirstGroup(name, cookie); more; more = config.GetNextGroup(name, cookie)) {
    groups.push_back((group == "/" ? wxString() : group) + "/" + name);
  }
  for (const wxString& g : groups) CollectEntries(config, g, entries, depth + 1);
  config.SetPath("/");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool started = [] {
    wxSetAssertHandler(TrapOnAssert);
    return wxInitialize();
  }();
  if (!started) Fail("the toolkit's base cannot start");
  const wxLogNull quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);

  const std::unique_ptr<wxFileConfig> config = glintara::ReadSettingsText(text);
  // The reads the window makes: each key of the table, a row's key under each mode's group.
  for (const glintara::TParameter& parameter : glintara::Parameters()) {
    if (parameter.key.empty()) continue;
    const wxString key = wxString::FromUTF8(parameter.key.data(), parameter.key.size());
    wxString value;
    long whole = 0;
    if (key.StartsWith("/")) {
      config->Read(key, &value);
      config->Read(key, &whole);
    } else {
      for (const std::string_view group : glintara::kModeGroups) {
        config->Read(wxString::FromUTF8(group.data(), group.size()) + "/" + key, &value);
      }
    }
  }
  Entries read;
  CollectEntries(*config, "/", read, 0);

  // Written as the window writes it at close, the file reads back as the same settings.
  wxString written;
  wxStringOutputStream out(&written);
  if (!config->Save(out)) Fail("the settings cannot be written");
  const std::unique_ptr<wxFileConfig> again = glintara::ReadSettingsText(written.utf8_string());
  Entries readAgain;
  CollectEntries(*again, "/", readAgain, 0);
  if (readAgain != read) {
    for (const auto& [key, value] : read) {
      const auto other = readAgain.find(key);
      if (other == readAgain.end() || other->second != value)
        std::fprintf(stderr, "settings fuzz: %s=\"%s\" reads back as \"%s\"\n", key.c_str(), value.c_str(),
                     other == readAgain.end() ? "(missing)" : other->second.c_str());
    }
    Fail("the settings written read back as other settings");
  }
  return 0;
}
