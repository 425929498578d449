// The parameter table's own rules, which every row added must keep: names, options and keys
// unique, each default (the foam one too) within its range or among its choices.
#include "render/parameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace glintara {
namespace {

// The row's option names, "--move,--deviation" as two.
std::vector<std::string> OptionNames(const TParameter& row) {
  std::vector<std::string> names;
  std::string_view rest = row.option;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    names.emplace_back(rest.substr(0, comma));
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  return names;
}

// Empty when the value suits the row, else what is wrong with it.
std::string Fault(const TParameter& row, const TParameterValue& value) {
  const auto inRange = [&](double x) { return x >= row.least && x <= row.most; };
  switch (row.kind) {
    case TParameterKind::integer:
      if (value.numbers[0] != std::floor(value.numbers[0])) return "not whole";
      [[fallthrough]];
    case TParameterKind::number:
      return inRange(value.numbers[0]) ? "" : "outside its range";
    case TParameterKind::vector:
    case TParameterKind::colour:
      for (double x : value.numbers)
        if (!inRange(x)) return "a component outside its range";
      return "";
    case TParameterKind::size:
      return inRange(value.numbers[0]) && inRange(value.numbers[1]) ? "" : "a side outside its range";
    case TParameterKind::choice:
      return value.numbers[0] >= 0 && value.numbers[0] < static_cast<double>(row.choices.size()) ? ""
                                                                                                : "none of its choices";
    case TParameterKind::flag:
      return value.numbers[0] == 0 || value.numbers[0] == 1 ? "" : "neither on nor off";
    case TParameterKind::text:
    case TParameterKind::file:
      return "";
  }
  return "of no kind";
}

TEST(ParametersTest, NamesOptionsAndKeysAreUniqueAndEveryDefaultSuitsItsRow) {
  std::set<std::string> names, options, keys;
  for (const TParameter& row : Parameters()) {
    const std::string name(row.name);
    EXPECT_TRUE(names.insert(name).second) << name << ": a second row of that name";
    for (const std::string& option : OptionNames(row)) {
      EXPECT_TRUE(option.starts_with("--")) << name << ": " << option;
      EXPECT_TRUE(options.insert(option).second) << name << ": " << option << " is another row's option";
    }
    if (!row.key.empty()) {
      EXPECT_TRUE(keys.insert(std::string(row.key)).second) << name << ": " << row.key;
    }
    if (!row.option.empty()) {
      EXPECT_NE(nullptr, row.set) << name << ": an option that sets nothing";
    }
    EXPECT_FALSE(row.help.empty()) << name;
    // The window's place has no default: without one in the file the window places itself.
    if (!name.starts_with("window-")) {
      EXPECT_EQ("", Fault(row, row.defaultValue)) << name << ": the default is " << Fault(row, row.defaultValue);
    }
    EXPECT_EQ(row.settingsRow >= 0, row.foamDefault.has_value()) << name;
    if (row.foamDefault) {
      EXPECT_EQ("", Fault(row, *row.foamDefault)) << name << ": the foam default";
    }
  }
  for (int row = 0; row < 7; ++row) EXPECT_EQ(row, SettingsRowParameter(row).settingsRow);
}

}  // namespace
}  // namespace glintara
