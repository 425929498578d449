// What the main window remembers between runs: the text, the page, each mode's settings rows
// and controls, the fonts, the background colour, the window's place and the export folder.
#pragma once

#include <memory>
#include <string>

class wxConfigBase;
class wxFileConfig;

namespace glintara {

class TForm1;

// The settings file: $XDG_CONFIG_HOME/glintara/glintara.conf ($HOME/.config when unset).
std::string SettingsFilePath();

// Brings the window to the settings in config, each at its key of the parameter table. Every
// entry that is missing or unreadable, and every whole number outside its control's range,
// leaves the window's own value (its default at start); colours are brought into 0 … 1 and the
// first weight outside 0 … 1 is shown as the frame takes it. A damaged or missing file gives
// the defaults, never an error. Draws nothing.
void RestoreSettings(TForm1& form, const wxConfigBase& config);
// Writes the window's settings into config (the rows under the mode of the page shown; the
// other mode's rows stay as the file had them).
void StoreSettings(const TForm1& form, wxConfigBase& config);

// The settings of a settings file's text, read by this program's own reader, which no input
// can make fail or assert: a group named twice is one group; lines of no use (no key before
// "=", a header or key that is no plain name, control characters, text that is not UTF-8) are
// left out; the rest is read as it stands (settings_file.cpp).
std::unique_ptr<wxFileConfig> ReadSettingsText(const std::string& text);

// The same two with the settings file. Loading never fails and reads at most 64 KiB of it;
// saving writes a clean file whole, through symbolic links, and reports a file that cannot be
// written (a folder of that name) on standard error and carries on (the window is closing),
// leaving no temporary file behind.
void RestoreSettingsFile(TForm1& form);
void StoreSettingsFile(const TForm1& form);

}  // namespace glintara
