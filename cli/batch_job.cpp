// The batch line's JSON (nlohmann) checked key by key against the parameter table and written
// back as the command line's own arguments, numbers in their shortest exact form.
#include "cli/batch_job.h"

#include "cli/command_job.h"
#include "render/parameters.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <map>

namespace glintara {
namespace {

// The keys a line may have: each long name of each row with an option, "render", "animate" and
// "mesh".
// Null row: a file to write.
const std::map<std::string, const TParameter*, std::less<>>& Keys() {
  // Built on the first call and kept. The map holds the addresses of the table's rows, so the
  // table has to stay where it is for as long as jobs are read.
  static const std::map<std::string, const TParameter*, std::less<>> keys = [] {
    std::map<std::string, const TParameter*, std::less<>> made{{"render", nullptr}, {"animate", nullptr}, {"mesh", nullptr}};
    for (const TParameter& parameter : Parameters()) {
      std::string_view names = parameter.option;
      while (!names.empty()) {
        // Takes the text up to the next comma, or all that is left. With "-t,--text" the first
        // round takes "-t" and drops three characters, the second takes "--text". The last name
        // has no comma after it, so std::min keeps remove_prefix within the text.
        const std::string_view name = names.substr(0, names.find(','));
        // Short names are passed over, as a key is a long name without its dashes. emplace leaves
        // an existing key alone, so the three file keys keep their null row.
        if (name.starts_with("--")) made.emplace(std::string(name.substr(2)), &parameter);
        names.remove_prefix(std::min(names.size(), name.size() + 1));
      }
    }
    return made;
  }();
  return keys;
}

// Being noreturn, it lets ValueText end in a refusal without a value to return.
[[noreturn]] void RefuseKey(const std::string& key, const std::string& why) {
  throw TBadArgument{"\"" + key + "\" " + why};
}

// Whole numbers skip the double, which would round those beyond 2^53, and unsigned ones are read
// as such because the largest do not fit an int64. Other numbers get the shortest text that reads
// back as the same double, 0.1 as "0.1", which fits well within 32 characters.
std::string NumberText(const nlohmann::json& value) {
  if (value.is_number_integer()) return value.is_number_unsigned() ? std::to_string(value.get<std::uint64_t>())
                                                                   : std::to_string(value.get<std::int64_t>());
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value.get<double>()).ptr);
}

// An array of `count` numbers joined with `separator`; throws naming the key.
std::string NumbersText(const std::string& key, const nlohmann::json& value, std::size_t count,
                        const std::string& separator, const std::string& takes) {
  if (!value.is_array() || value.size() != count) RefuseKey(key, "takes " + takes);
  std::string text;
  for (const nlohmann::json& number : value) {
    if (!number.is_number()) RefuseKey(key, "takes " + takes);
    // The separator goes before each number but the first: [320, 428] with "x" becomes "320x428".
    // Whether the numbers suit the option is left to the argument parser.
    text += (text.empty() ? "" : separator) + NumberText(number);
  }
  return text;
}

// The value of `key` as the option's text; throws naming the key.
std::string ValueText(const std::string& key, const TParameter* parameter, const nlohmann::json& value) {
  // A string passes for any kind before the kind is looked at, so "1,2,3" serves for a vector as
  // well as an array does.
  if (value.is_string()) return value.get<std::string>();
  // Has to come before the switch, which reads the row.
  if (parameter == nullptr) RefuseKey(key, "takes the file's name as a string");
  switch (parameter->kind) {
    case TParameterKind::integer:
    case TParameterKind::number:
      if (!value.is_number()) RefuseKey(key, "takes a number");
      return NumberText(value);
    case TParameterKind::vector:
      return NumbersText(key, value, 3, ",", "three numbers [x, y, z] or \"x,y,z\"");
    case TParameterKind::colour:
      return NumbersText(key, value, 3, ",", "three numbers [r, g, b] or \"r,g,b\"");
    case TParameterKind::size:
      return NumbersText(key, value, 2, "x", "two whole numbers [W, H] or \"WxH\"");
    default:
      RefuseKey(key, "takes a string");
  }
}

}  // namespace

std::vector<std::string> JobArguments(std::string_view line) {
  nlohmann::json job;
  try {
    job = nlohmann::json::parse(line.begin(), line.end());
  } catch (const nlohmann::json::exception& e) {
    std::string why = e.what();
    // Drops the library's bracketed tag from the front of its message. Were there no closing
    // bracket, npos + 1 would wrap to 0 and nothing would be erased.
    if (why.starts_with("[json.exception.")) why.erase(0, why.find(']') + 1);
    while (why.starts_with(" ")) why.erase(0, 1);
    throw TBadArgument{"not JSON: " + why};
  }
  if (!job.is_object()) throw TBadArgument{"not a JSON object of options: " + std::string(job.type_name())};
  // Asks just for the presence of one; a line with two of them is refused later, in JobOf.
  if (!job.contains("render") && !job.contains("animate") && !job.contains("mesh"))
    throw TBadArgument{
        "no \"render\" (the picture file to write), \"animate\" (the animation) or \"mesh\" (the mesh file)"};
  std::vector<std::string> arguments;
  for (const auto& [key, value] : job.items()) {
    const auto found = Keys().find(key);
    if (found == Keys().end()) RefuseKey(key, "is no option");
    const TParameter* parameter = found->second;
    if (parameter != nullptr && parameter->kind == TParameterKind::flag) {
      if (!value.is_boolean()) RefuseKey(key, "takes true (given) or false (not given)");
      if (value.get<bool>()) arguments.push_back("--" + key);
      continue;
    }
    // Name and value travel as one argument, so a value that begins with a dash, such as -5, is
    // not taken for an option.
    arguments.push_back("--" + key + "=" + ValueText(key, parameter, value));
  }
  return arguments;
}

}  // namespace glintara
