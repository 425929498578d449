// Remembered settings as a wxFileConfig file in the user's XDG configuration folder: written
// when the main window closes, read when it opens, every entry checked before it is used.
#include "app/remembered_settings.h"

#include "app/form1.h"
#include "window_core/number_text.h"
#include "render/data_files.h"
#include "render/mode_defaults.h"
#include "app/radio_group.h"
#include "render/accum_weights.h"
#include "render/mode_defaults.h"
#include "render/parameters.h"

#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/sstream.h>
#include <wx/textctrl.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

namespace glintara {
namespace {

// The saved-settings key of the parameter table's row `name`, and of settings row 0 … 6 in a
// mode's group.
wxString Key(std::string_view name) { return wxString::FromUTF8(std::string(Parameter(name).key)); }
wxString RowKey(int page, int row) {
  return wxString::FromUTF8(std::string(kModeGroups[page]) + "/" + std::string(SettingsRowParameter(row).key));
}

constexpr std::size_t kMaxBoxText = 1000;  // characters; a longer text is no text the user typed

// "x y z" or "r g b a": the floats of a row, always with a decimal point.
wxString RowText(const float* values, int count) {
  // to_chars ignores the locale and writes the shortest text that reads back as the same float, so
  // {0.9f, 0.25f, 1} becomes "0.9 0.25 1" and ParseRow recovers the exact values.
  std::string text;
  for (int i = 0; i < count; ++i) {
    char number[32];
    const auto end = std::to_chars(number, number + sizeof number, values[i]).ptr;
    if (i > 0) text += ' ';
    text.append(number, end);
  }
  return wxString::FromUTF8(text);
}

// The row's floats from its text; none unless it holds exactly `count` finite numbers.
std::optional<std::vector<float>> ParseRow(const wxString& text, int count) {
  const std::string s = text.utf8_string();
  std::vector<float> values;
  const char* at = s.data();
  const char* end = s.data() + s.size();
  while (at < end) {
    while (at < end && *at == ' ') ++at;
    if (at == end) break;
    float value = 0;
    const auto [next, error] = std::from_chars(at, end, value);
    // from_chars also accepts "inf" and "nan", hence the separate finiteness test. One bad number
    // rejects the whole row, so a caller never receives part of it.
    if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
    values.push_back(value);
    at = next;
  }
  if (static_cast<int>(values.size()) != count) return std::nullopt;
  return values;
}

// Each component brought to the nearest end of the setting's range, as the picture takes a
// colour.
void Clamp(std::vector<float>& values, const TParameter& setting) {
  for (float& value : values)
    value = std::clamp(value, static_cast<float>(setting.least), static_cast<float>(setting.most));
}

// A colour's r g b a from its text, each in the colour's range; "r g b" is opaque.
std::optional<TRGBA> ParseColour(const wxString& text, const TParameter& setting) {
  std::optional<std::vector<float>> values = ParseRow(text, 4);
  if (!values) values = ParseRow(text, 3);
  if (!values) return std::nullopt;
  values->resize(4, 1.0f);
  Clamp(*values, setting);
  return TRGBA{(*values)[0], (*values)[1], (*values)[2], (*values)[3]};
}

std::optional<long> ReadInteger(const wxConfigBase& config, const wxString& key, long least, long most) {
  wxString text;
  long value = 0;
  // The entry is read as text because ToLong then refuses trailing characters: "12x" gives no
  // value instead of 12. Both limits are inclusive, and a number outside them is dropped, not
  // clamped.
  if (!config.Read(key, &text) || !text.ToLong(&value) || value < least || value > most) return std::nullopt;
  return value;
}

// The table's integer row `name`: none when missing or outside its range.
std::optional<long> ReadInteger(const wxConfigBase& config, std::string_view name) {
  const TParameter& setting = Parameter(name);
  return ReadInteger(config, Key(name), static_cast<long>(setting.least), static_cast<long>(setting.most));
}

std::optional<bool> ReadFlag(const wxConfigBase& config, std::string_view name) {
  const std::optional<long> value = ReadInteger(config, Key(name), 0, 1);
  if (!value) return std::nullopt;
  return *value != 0;
}

// Absent and empty are different results here; callers for which an empty text is no usable value
// test for that themselves.
std::optional<wxString> ReadText(const wxConfigBase& config, const wxString& key) {
  wxString text;
  if (!config.Read(key, &text)) return std::nullopt;
  return text;
}

// Each row in its setting's range (the colours in 0 … 1); a row that is not numbers of its
// kind keeps its default.
void RestoreRows(TSceneSettings& rows, const wxConfigBase& config, int page) {
  const bool keepRotationZ = page == kFoamPage;
  for (int row = 0; row < TSceneSettings::kRowCount; ++row) {
    const int count = TSceneSettings::ComponentCount(row);
    const std::optional<wxString> text = ReadText(config, RowKey(page, row));
    if (!text) continue;
    const TParameter& setting = SettingsRowParameter(row);
    std::optional<std::vector<float>> values;
    if (setting.kind == TParameterKind::colour) {
      if (const std::optional<TRGBA> colour = ParseColour(*text, setting))
        values = std::vector<float>{colour->r, colour->g, colour->b, colour->a};
    } else {
      values = ParseRow(*text, count);
    }
    if (!values) continue;
    float* target = rows.Row(row);
    for (int i = 0; i < count; ++i) {
      if (keepRotationZ && row == 2 && i == 2) continue;  // the foam mode leaves it alone
      target[i] = (*values)[i];
    }
  }
}

void StoreRows(const TSceneSettings& rows, wxConfigBase& config, int page) {
  for (int row = 0; row < TSceneSettings::kRowCount; ++row)
    config.Write(RowKey(page, row), RowText(rows.Row(row), TSceneSettings::ComponentCount(row)));
}

// A spin box's value, when the file's is in the box's range (the table's).
void RestoreSpin(wxSpinCtrl* box, const wxConfigBase& config, std::string_view name) {
  if (const auto value = ReadInteger(config, name)) box->SetValue(static_cast<int>(*value));
}

// A choice's index, when the file's is one of the choices.
void RestoreChoice(TRadioGroup* group, const wxConfigBase& config, std::string_view name) {
  const long count = static_cast<long>(Parameter(name).choices.size());
  assert(count == static_cast<long>(group->Items().size()));
  if (const auto value = ReadInteger(config, Key(name), 0, count - 1)) group->SetItemIndex(static_cast<int>(*value));
}

void RestoreCheck(wxCheckBox* box, const wxConfigBase& config, std::string_view name) {
  if (const auto value = ReadFlag(config, name)) box->SetValue(*value);
}

// The window's rectangle when the file's one is usable: at least the least size, and its
// middle on one of the screens now attached.
void RestoreWindowPlace(TForm1& form, const wxConfigBase& config) {
  const auto x = ReadInteger(config, "window-x");
  const auto y = ReadInteger(config, "window-y");
  const auto w = ReadInteger(config, "window-width");
  const auto h = ReadInteger(config, "window-height");
  if (x && y && w && h) {
    wxRect place(static_cast<int>(*x), static_cast<int>(*y), static_cast<int>(*w), static_cast<int>(*h));
    wxSize size = place.GetSize();
    size.IncTo(form.ClientToWindowSize(form.GetMinClientSize()));
    place.SetSize(size);
    const wxPoint middle = place.GetPosition() + place.GetSize() / 2;
    if (wxDisplay::GetFromPoint(middle) != wxNOT_FOUND) form.SetSize(place);
  }
  if (ReadFlag(config, "window-maximized").value_or(false)) {
    form.unmaximizedPlace = form.GetRect();
    form.Maximize();
  }
}

}  // namespace

std::string SettingsFilePath() {
  std::filesystem::path folder;
  // A relative XDG_CONFIG_HOME is ignored, as the XDG rules require. With HOME "/home/u" the
  // result is "/home/u/.config/glintara/glintara.conf"; with neither variable usable the path is
  // relative to the working directory.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/') {
    folder = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    folder = std::filesystem::path(home) / ".config";
  } else {
    folder = ".config";
  }
  return (folder / "glintara" / "glintara.conf").string();
}

void RestoreSettings(TForm1& form, const wxConfigBase& config) {
  if (const auto text = ReadText(config, Key("text")); text && text->length() <= kMaxBoxText) {
    form.Edit1->ChangeValue(*text);
  }

  RestoreSpin(form.SpinEdit1, config, "subdivisions");
  // Ticked, its two controls follow it; unticked they stay as the window starts them.
  if (ReadFlag(config, "accumulate").value_or(false)) {
    form.CheckBox1->SetValue(true);
    }
  RestoreChoice(form.RadioGroup2, config, "scheme");
  RestoreCheck(form.CheckBox3, config, "kerning");
  RestoreCheck(form.CheckBox4, config, "frame");  // frameScene 0, frameFit 1
  RestoreCheck(form.CheckBox5, config, "material");  // materialPlasma 0, materialPlain 1
  if (const auto width = ReadText(config, Key("bevel"))) {
    const TParameter& setting = Parameter("bevel");
    double value = 0;
    if (width->ToCDouble(&value) && value >= setting.least && value <= setting.most) form.SpinEdit4->SetValue(value);
  }
  if (const auto profile = ReadInteger(config, Key("bevel-profile"), 0,
                                       static_cast<long>(Parameter("bevel-profile").choices.size()) - 1)) {
    form.ComboBox1->SetSelection(static_cast<int>(*profile));
  }
  // The box's own text, in the number format it was typed in; the frame reads it as it reads
  // anything typed there. A number outside the setting's range shows as the frame would take
  // it (ClampFirstWeight).
  if (const auto weight = ReadText(config, Key("first-weight")); weight && weight->length() <= kMaxBoxText) {
    const TParameter& setting = Parameter("first-weight");
    const double typed = SafeStrToFloat(weight->ToStdString());
    if (typed >= setting.least && typed <= setting.most) {
      form.Edit5->ChangeValue(*weight);
    } else {
      form.Edit5->ChangeValue(FloatToFixedText(ClampFirstWeight(typed)));
    }
  }
  if (const auto face = ReadText(config, Key("font")); face && !face->empty()) form.FontDialog1.Face = *face;
  // A remembered font file that is gone gives the default font, and one line in the status
  // line once the window shows (no message box before the window exists).
  std::error_code missing;
  if (const auto file = ReadText(config, Key("outline-font-file")); file && !file->empty()) {
    if (std::filesystem::is_regular_file(file->utf8_string(), missing)) {
      form.UseOutlineFontFile(file->utf8_string(), false);
    } else {
      form.FontDialog1 = TFontDialog();
      form.settingsNotice = "The remembered font file " + file->utf8_string() + " cannot be read: the default font is used";
    }
  }

  RestoreSpin(form.SpinEdit2, config, "balls-per-unit");
  RestoreCheck(form.CheckBox2, config, "multicolored");
  RestoreSpin(form.SpinEdit3, config, "ball-quality");
  RestoreChoice(form.RadioGroup4, config, "kind");
  if (const auto file = ReadText(config, Key("vector-font")); file && !file->empty()) {
    if (std::filesystem::is_regular_file(FindDataFile(file->utf8_string()), missing)) {
      form.foamFontFile = file->utf8_string();
    } else {
      form.settingsNotice = "The remembered vector font file " + file->utf8_string() + " cannot be read: the default font is used";
    }
  }

  if (const auto color = ReadText(config, Key("background"))) {
    if (const auto colour = ParseColour(*color, Parameter("background"))) form.backgroundColor = *colour;
  }
  if (const auto folder = ReadText(config, Key("export-folder"))) form.SaveDialog1.Folder = *folder;

  const long shownAtStart = static_cast<long>(Parameter("page").defaultValue.numbers[0]);
  const int page = static_cast<int>(ReadInteger(config, "page").value_or(shownAtStart));
  form.PageControl1->ChangeSelection(page);
  LoadModeDefaults(form.SceneSettings, page, form.backgroundColor);
  if (page == kOutlinePage || page == kFoamPage) RestoreRows(form.SceneSettings, config, page);
  TRadioGroup* const lists[] = {form.RadioGroup1, form.RadioGroup3, form.RadioGroup5};
  form.RadioGroup1Click(lists[page]);

  RestoreWindowPlace(form, config);
}

void StoreSettings(const TForm1& form, wxConfigBase& config) {
  config.Write(Key("text"), form.Edit1->GetValue());
  const int page = form.PageControl1->GetSelection();
  config.Write(Key("page"), page);
  if (page == kOutlinePage || page == kFoamPage) StoreRows(form.SceneSettings, config, page);

  config.Write(Key("subdivisions"), form.SpinEdit1->GetValue());
  config.Write(Key("accumulate"), form.CheckBox1->GetValue() ? 1 : 0);
  config.Write(Key("scheme"), form.RadioGroup2->ItemIndex());
  config.Write(Key("kerning"), form.CheckBox3->GetValue() ? 1 : 0);
  config.Write(Key("frame"), static_cast<int>(form.CheckBox4->GetValue() ? frameFit : frameScene));
  config.Write(Key("material"), static_cast<int>(form.CheckBox5->GetValue() ? materialPlain : materialPlasma));
  config.Write(Key("bevel"), wxString::FromCDouble(form.SpinEdit4->GetValue()));
  config.Write(Key("bevel-profile"), form.ComboBox1->GetSelection());
  config.Write(Key("first-weight"), form.Edit5->GetValue());
  config.Write(Key("font"), form.FontDialog1.FaceName());
  config.Write(Key("outline-font-file"), wxString::FromUTF8(form.outlineFontFile));

  config.Write(Key("balls-per-unit"), form.SpinEdit2->GetValue());
  config.Write(Key("multicolored"), form.CheckBox2->GetValue() ? 1 : 0);
  config.Write(Key("ball-quality"), form.SpinEdit3->GetValue());
  config.Write(Key("kind"), form.RadioGroup4->ItemIndex());
  config.Write(Key("vector-font"), wxString::FromUTF8(form.foamFontFile));

  const TRGBA& c = form.backgroundColor;
  const float color[4] = {c.r, c.g, c.b, c.a};
  config.Write(Key("background"), RowText(color, 4));
  config.Write(Key("export-folder"), form.SaveDialog1.Folder);

  const bool maximized = form.IsMaximized();
  config.Write(Key("window-maximized"), maximized ? 1 : 0);
  if (!maximized) {
    const wxRect place = form.GetRect();
    config.Write(Key("window-x"), place.x);
    config.Write(Key("window-y"), place.y);
    config.Write(Key("window-width"), place.width);
    config.Write(Key("window-height"), place.height);
  }
}

}  // namespace glintara
