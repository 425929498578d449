// The parameter table: every setting of the picture and of the window, written once — its
// name, command-line option, saved-settings key, kind, default, range or choices and help.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Adding a setting:
//   1. A member in TPictureInput (render/picture_input.h) without a default of its own.
//      A setting of the window alone (no picture depends on it) needs none.
//   2. One row in the table in render/parameters.cpp: its name, option, key, kind, default,
//      range or choices, help text and `set` (Bind<&TPictureInput::member> for a member of
//      type int, float, double, bool, std::uint32_t, std::string, TVec3 or TRGBA, or a function
//      of its own for a member of another shape).
//   3. The code that uses the member.
// The default picture (TPictureInput's constructor), the command line's option with its help,
// its checks and its messages, and the saved settings' key then follow from the row.

namespace glintara {

struct TPictureInput;

enum class TParameterKind {
  integer,  // a whole number, least … most
  number,   // a decimal number, least … most
  vector,   // x,y,z, each component least … most
  colour,   // r,g,b, each component least … most (0 … 1); opaque (alpha 1)
  choice,   // one of `choices`, kept as its index
  flag,     // on or off; the option, given, turns it to the opposite of its default
  text,     // any text, UTF-8
  file,     // a file name: the vector font's is looked up as FindDataFile does
  size,     // W×H, each side an integer least … most
};

// A setting's value in the shape of its kind.
struct TParameterValue {
  // integer, number, choice index, flag (0 or 1): numbers[0]; vector and colour: x,y,z or
  // r,g,b; size: width, height.
  double numbers[3] = {};
  std::string text;  // text and file
};

struct TParameter {
  std::string_view name;    // the setting's own name, "subdivisions"
  // The command-line names, "--move,--balls-deviation": the first names it in messages, the
  // rest are aliases (the foam mode's meaning of a settings row). Empty: not on the command
  // line.
  std::string_view option;
  // The saved-settings key, "/Outline/Subdivisions". A key without a leading "/" ("Row1") is
  // kept under each mode's group, /Outline and /Foam. Empty: not saved.
  std::string_view key;
  TParameterKind kind = TParameterKind::text;
  TParameterValue defaultValue;
  // The settings rows, whose meaning and default change with the mode: the row (0 … 6) and
  // its foam default (defaultValue is the outline one). -1 for every other setting.
  int settingsRow = -1;
  std::optional<TParameterValue> foamDefault;
  // The command line's own default where it differs from the window's (defaultValue, which
  // TPictureInput starts from): a picture made on the command line is a title card, fitted and
  // centred, while the window keeps its first picture until the user asks otherwise.
  std::optional<TParameterValue> commandLineDefault;
  double least = 0, most = 0;              // integer, number, vector, colour, size
  std::vector<std::string_view> choices;   // choice: the names, index order
  std::string_view help;
  std::string_view valueName;              // the value's name in --help, "FILE"; empty: by kind
  // Writes a value of the row's kind into the picture's input. Null: a window setting alone.
  void (*set)(TPictureInput& input, const TParameterValue& value) = nullptr;
  // What giving the option does besides setting its value (--accum also accumulates); null:
  // nothing.
  void (*given)(TPictureInput& input) = nullptr;
};

// The saved-settings groups of the modes' settings rows, by page (kOutlinePage, kFoamPage).
constexpr std::string_view kModeGroups[] = {"/Outline", "/Foam"};

// The table, in the order of --help. The mode's row comes before the rows whose defaults the
// mode chooses: setting the mode loads its defaults into the settings rows.
const std::vector<TParameter>& Parameters();

// The row of that name; asserts there is one (a name in code is the programmer's).
const TParameter& Parameter(std::string_view name);

// The row of settings row 0 … 6; asserts on any other.
const TParameter& SettingsRowParameter(int row);

// A value written as the command line takes it: "20", "0.25", "0,0,-1", "320x428", "linear",
// "on"/"off" for a flag, the text itself. Numbers in their shortest exact form, with a point.
std::string ParameterText(const TParameter& parameter, const TParameterValue& value);

}  // namespace glintara
