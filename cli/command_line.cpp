// The command line's options (CLI11) turned into the render core's input, checked, rendered on
// the headless context and written in the format the file name asks for; the exit status says
// how it went.
#include "cli/command_line.h"

#include "cli/animation_export.h"
#include "cli/batch.h"
#include "cli/command_job.h"
#include "cli/progress_line.h"
#include "fonts/unicode_text.h"
#include "image/animation_writer.h"
#include "render/mesh_input.h"
#include "render/number_options.h"
#include "image/image_file.h"
#include "mesh/mesh_export.h"
#include "render/data_files.h"
#include "render/font_cache.h"
#include "render/headless_context.h"
#include "render/offscreen_frame.h"
#include "render/outline_text.h"
#include "render/parameters.h"
#include "render/picture_input.h"
#include "scene/errors.h"

#include <CLI/CLI.hpp>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace glintara {
namespace {

// TJobResult uses the same numbers, so RunCommandLine can return a job's status unchanged.
constexpr int kExitWritten = 0;
constexpr int kExitFailed = 1;
constexpr int kExitBadArgument = 2;

// The message reads as one sentence, as in --shard: "3/2" is not I/N, so `why` has to begin with a
// verb that follows on from the quoted value.
[[noreturn]] void Refuse(const std::string& option, const std::string& value, const std::string& why) {
  throw TBadArgument{option + ": \"" + value + "\" " + why};
}

// Printed in two places: at the head of --help, and after the message when a command line is
// refused.
constexpr const char* kUsage =
    "Usage: glintara                                  opens the window\n"
    "       glintara --render OUT.png [OPTIONS]       writes one picture, without a window or a display\n"
    "       glintara --animate OUT.webp [OPTIONS]     writes the animation (.webp, .gif, .mp4, or\n"
    "                                                 numbered PNG frames: frame-%04d.png)\n"
    "       glintara --mesh OUT.stl [OPTIONS]         writes the text's letters as a closed solid\n"
    "                                                 (.stl, .obj, .glb or .3mf), without GL\n"
    "       glintara --batch JOBS.jsonl [--shard I/N] [--workers N] [--verbose]\n"
    "                                                 writes the file of each line's job, one JSON\n"
    "                                                 object of options a line, in one process\n"
    "       glintara --help | --version\n";

// The usage in place of CLI11's one line, before the description.
class THelpFormatter : public CLI::Formatter {
 public:
  // Left empty because make_usage already puts the description after the usage; otherwise --help
  // would show it twice.
  std::string make_description(const CLI::App*) const override { return {}; }
  std::string make_usage(const CLI::App* app, std::string) const override {
    return std::string(kUsage) + "\n" + app->get_description() + "\n";
  }
};

// The options as given: --render, and each table row's last text (a flag's is its presence).
struct TOptionTexts {
  std::string output;
  std::string textFile;               // --text-file: the text's file, "-" for standard input
  std::string mesh;                   // --mesh: the mesh file to write instead of a picture
  std::string animation;              // --animate: the animation to write instead of a picture
  std::string batch;                  // --batch: the file of jobs
  std::string shard;                  // --shard I/N
  std::string workers;                // --workers N
  // CLI11 writes into these strings through references taken in MakeApp, so the vector must not be
  // resized, nor the struct moved, between MakeApp and the end of the parse.
  std::vector<std::string> values;    // by row of Parameters()
  std::vector<CLI::Option*> options;  // by row; null for a row with no option. CLI11 owns them.
};

// Joins the names as "a|b|c", both for the value's name in --help and for the refusal of an
// unknown choice.
std::string ChoiceNames(const TParameter& parameter) {
  std::string names;
  for (std::string_view name : parameter.choices) names += (names.empty() ? "" : "|") + std::string(name);
  return names;
}

// to_chars ignores the locale, so the point stays a point in help and messages, just as the
// options expect it. The text is the shortest that reads back as the same number.
std::string NumberText(double value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string RangeText(const TParameter& parameter) {
  return NumberText(parameter.least) + " to " + NumberText(parameter.most);
}

// The option's value as --help names it.
std::string ValueName(const TParameter& parameter) {
  // A name given in the row wins over the one its kind would get.
  if (!parameter.valueName.empty()) return std::string(parameter.valueName);
  switch (parameter.kind) {
    case TParameterKind::integer: return "N";
    case TParameterKind::number: return "X";
    case TParameterKind::vector: return "X,Y,Z";
    case TParameterKind::colour: return "R,G,B";
    case TParameterKind::choice: return ChoiceNames(parameter);
    case TParameterKind::size: return "WxH";
    case TParameterKind::file: return "FILE";
    // Text falls through to the return below. A flag has no value to name, and MakeApp does not
    // ask for one.
    case TParameterKind::text:
    case TParameterKind::flag: break;
  }
  return "TEXT";
}

// The row's help with its range and its default (and the foam default where it differs).
std::string HelpText(const TParameter& parameter) {
  // The text grows in a fixed order: the row's help, its range if the kind shows one, then the
  // default. Several kinds of row return early below, before the default is added.
  std::string help(parameter.help);
  switch (parameter.kind) {
    case TParameterKind::integer:
    case TParameterKind::number:
      help += ", " + RangeText(parameter);
      break;
    case TParameterKind::colour:
      help += ", each " + RangeText(parameter);
      break;
    case TParameterKind::size:
      help += ", sides of " + RangeText(parameter);
      break;
    default:
      break;
  }
  // A flag sets the opposite of its row's default, so the help names the row and the value it has
  // without the flag.
  if (parameter.kind == TParameterKind::flag)
    return help + " (default: " + std::string(parameter.name) + " " +
           ParameterText(parameter, parameter.defaultValue) + ")";
  if (parameter.given != nullptr) return help;  // its help says what not giving it means
  // The command line starts from its own default where the row has one.
  const TParameterValue& start = parameter.commandLineDefault.value_or(parameter.defaultValue);
  // An empty text or file default would print as "(default )", so such a row ends with its help
  // alone.
  const bool textual = parameter.kind == TParameterKind::text || parameter.kind == TParameterKind::file;
  if (textual && start.text.empty()) return help;
  help += " (default " + ParameterText(parameter, start);
  if (parameter.foamDefault) {
    // The comparison is between printed texts and against the row's own default, not the command
    // line's, so a foam value that reads the same as that default adds nothing.
    const std::string foam = ParameterText(parameter, *parameter.foamDefault);
    if (foam != ParameterText(parameter, parameter.defaultValue)) help += "; foam " + foam;
  }
  return help + ")";
}

// The app keeps references to the strings in `o`, and `o` keeps pointers to options the app owns.
// So `o` has to outlive the app without moving, and its option pointers may be used just while the
// app lives. Both callers declare the texts before the app for this reason.
std::unique_ptr<CLI::App> MakeApp(TOptionTexts& o) {
  auto app = std::make_unique<CLI::App>(
      "Renders one picture of a line of text and writes it as PNG (or BMP, JPEG, TIFF, by the\n"
      "name's extension). Numbers use a point for decimals and no blanks; vectors are x,y,z and\n"
      "colours r,g,b. An option given twice takes its last value.",
      "glintara");
  app->formatter(std::make_shared<THelpFormatter>());
  app->get_formatter()->column_width(36);
  // CLI11 reports --version and --help by throwing a ParseError whose exit code is 0, which is
  // what the callers test for to tell them from a real mistake.
  app->set_version_flag("--version", std::string("glintara ") + GLINTARA_VERSION);
  // Without TakeLast, CLI11 refuses a single-valued option that is given twice. Each option with a
  // value sets it here, so that a later one can override an earlier one in a script.
  app->add_option("--render", o.output, "the picture file to write")
      ->type_name("OUT.png")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app->add_option("--text-file", o.textFile, "the text read from a file (UTF-8; - for standard input), instead of --text")
      ->type_name("FILE")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app->add_option("--animate", o.animation, "the animation to write instead of a picture: .webp, .gif, .mp4 or "
                  "numbered PNG frames (a name with %d or %04d)")
      ->type_name("OUT.webp")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app->add_option("--mesh", o.mesh, "the text's mesh file to write instead of a picture")
      ->type_name("OUT.stl")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app->add_option("--batch", o.batch,
                  "the jobs to run, one JSON object a line: each key an option's long name without its dashes "
                  "(\"render\" or \"mesh\" among them), each value its text, a number, an array or true")
      ->type_name("JOBS.jsonl")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app->add_option("--shard", o.shard,
                  "with --batch: only every N-th job, starting from job I (counted from 0; blank lines are no jobs)")
      ->type_name("I/N")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app->add_option("--workers", o.workers,
                  "with --batch: the processes the jobs are split over, each with its own GL context (default 1)")
      ->type_name("N")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  // Bound to no variable: its presence is read later with app.count("--verbose").
  app->add_flag("--verbose")->description("with --batch: each file written and the fonts built and reused");
  const std::vector<TParameter>& table = Parameters();
  // Sized before the loop because CLI11 is given the address of each o.values[row]; growing the
  // vector while options are added would leave the earlier ones dangling. The pointers start as
  // null.
  o.values.resize(table.size());
  o.options.resize(table.size());
  for (std::size_t row = 0; row < table.size(); ++row) {
    const TParameter& parameter = table[row];
    // The row is skipped but keeps its place and its null pointer, so the same index fits the
    // table, the values and the options.
    if (parameter.option.empty()) continue;
    const std::string names(parameter.option);
    // A flag has no text to bind, so its entry in o.values stays empty and InputOf goes by the
    // option's count.
    if (parameter.kind == TParameterKind::flag) {
      o.options[row] = app->add_flag(names)->description(HelpText(parameter));
    } else {
      o.options[row] = app->add_option(names, o.values[row], HelpText(parameter))
                           ->type_name(ValueName(parameter))
                           ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    }
  }
  return app;
}

// The first of the row's names, the one messages use.
std::string OptionName(const TParameter& parameter) {
  // Without a comma, find gives npos and the whole text is taken, so a row with a single name
  // works as well.
  const std::string_view names = parameter.option;
  return std::string(names.substr(0, names.find(',')));
}

// Both ends belong to the range. A NaN compares false with either bound and so counts as outside.
bool InRange(const TParameter& parameter, double value) { return value >= parameter.least && value <= parameter.most; }

// The text given for a row, checked by its kind; throws TBadArgument naming the option, the
// value and what the option takes.
TParameterValue ValueOf(const TParameter& parameter, const std::string& text) {
  // Whatever the kind, the result goes into the same TParameterValue: numbers from numbers[0] on,
  // or the text. Each case checks before it stores, so a value that is returned has passed its
  // row's check.
  const std::string option = OptionName(parameter);
  TParameterValue value;
  switch (parameter.kind) {
    case TParameterKind::integer: {
      // ParseWhole gives nothing for a text that is no whole number. That is tested first, so
      // *number is read just when there is one.
      const std::optional<long long> number = ParseWhole(text);
      if (!number || !InRange(parameter, static_cast<double>(*number)))
        Refuse(option, text, "is not a whole number from " + RangeText(parameter));
      value.numbers[0] = static_cast<double>(*number);
      break;
    }
    case TParameterKind::number: {
      const std::optional<double> number = ParseDouble(text);
      if (!number || !InRange(parameter, *number)) Refuse(option, text, "is not a number from " + RangeText(parameter));
      value.numbers[0] = *number;
      break;
    }
    case TParameterKind::vector:
    case TParameterKind::colour: {
      // Vector and colour share the parsing and the range check on each component, and differ in
      // the words of the refusal.
      const bool colour = parameter.kind == TParameterKind::colour;
      const std::optional<TVec3> triple = ParseTriple(text);
      if (!triple || !InRange(parameter, triple->x) || !InRange(parameter, triple->y) || !InRange(parameter, triple->z))
        Refuse(option, text, colour ? "is not three numbers r,g,b, each from " + RangeText(parameter)
                                    : std::string("is not three numbers x,y,z"));
      value.numbers[0] = triple->x;
      value.numbers[1] = triple->y;
      value.numbers[2] = triple->z;
      break;
    }
    case TParameterKind::choice: {
      // The value stored is the name's position among the choices, so the third name gives 2. The
      // order of a row's choices therefore carries meaning: reordering them changes what each name
      // sets.
      const auto found = std::find(parameter.choices.begin(), parameter.choices.end(), text);
      if (found == parameter.choices.end()) Refuse(option, text, "is none of " + ChoiceNames(parameter));
      value.numbers[0] = static_cast<double>(found - parameter.choices.begin());
      break;
    }
    case TParameterKind::size: {
      const std::optional<TPixelSize> size = ParseSize(text, static_cast<int>(parameter.most));
      if (!size) Refuse(option, text, "is not WxH with sides of " + RangeText(parameter));
      value.numbers[0] = size->width;
      value.numbers[1] = size->height;
      break;
    }
    case TParameterKind::file: {
      // With an error_code, is_regular_file answers false instead of throwing, so a path that
      // cannot be examined is refused like a missing one. FindDataFile's result serves for this
      // check alone, and the value keeps the name as it was typed.
      std::error_code error;
      if (text.empty()) Refuse(option, text, "is empty: give a file");
      if (!std::filesystem::is_regular_file(FindDataFile(text), error)) Refuse(option, text, "is no such file");
      value.text = text;
      break;
    }
    case TParameterKind::text:
      if (text.empty()) Refuse(option, text, "is empty: give a text");
      value.text = text;
      break;
    case TParameterKind::flag:
      // The flag's text is not looked at: a default of 1 becomes 0 and a default of 0 becomes 1.
      // As it starts from the default and not from the current value, giving the flag twice does
      // the same as giving it once.
      value.numbers[0] = parameter.defaultValue.numbers[0] != 0 ? 0 : 1;
      break;
  }
  return value;
}

// The byte as two hexadecimal digits.
std::string HexByte(char c) {
  // The cast comes first because a plain char may be negative, and shifting it would index before
  // the digits. Byte 0xE9 gives 14 and 9, hence "E9".
  static const char digits[] = "0123456789ABCDEF";
  const auto byte = static_cast<unsigned char>(c);
  return std::string{digits[byte >> 4], digits[byte & 15]};
}

// The whole text of a file, or of standard input for "-"; throws TBadArgument when it cannot
// be read, is empty or is not UTF-8 (naming the first bad byte's offset).
std::string TextOfFile(const std::string& name) {
  std::string text;
  if (name == "-") {
    // Reads until the input ends. A stream buffer iterator skips no blanks or line breaks, so the
    // text arrives whole.
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    // A folder opens as a file and fails only when read (the stream then throws).
    std::error_code error;
    if (std::filesystem::is_directory(name, error)) Refuse("--text-file", name, "is a folder, not a text file");
    // Opened as binary so that the bytes are the file's own and the offset named in the UTF-8
    // refusal can be found in it.
    std::ifstream file(name, std::ios::binary);
    if (!file) Refuse("--text-file", name, "cannot be read");
    try {
      text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
      Refuse("--text-file", name, "cannot be read");
    }
    if (file.bad()) Refuse("--text-file", name, "cannot be read");
  }
  // The offset counts from 0, as it also indexes the text: in the bytes 61 62 FF the refusal names
  // byte 2 (0xFF). An empty text has no bad byte and goes on to the test below.
  if (const std::optional<std::size_t> bad = FirstInvalidUtf8(text)) {
    Refuse("--text-file", name,
           "is not UTF-8: byte " + std::to_string(*bad) + " (0x" + HexByte(text[*bad]) + ") begins no character");
  }
  if (text.empty()) Refuse("--text-file", name, "is empty: give a text");
  return text;
}

// What --animate can write at the input's size and transparency; throws TBadArgument naming
// the option that cannot be had.
void CheckAnimation(const TPictureInput& input, const std::string& path) {
  // InputOf has already refused a name without a format, so one is known here. Numbered PNG frames
  // match none of the tests and pass at whatever size the --size row allows.
  const std::optional<AnimationFormat> format = AnimationFormatOfName(path);
  const std::string size = std::to_string(input.width) + "x" + std::to_string(input.height);
  if (format == AnimationFormat::mp4) {
    if (input.transparent)
      Refuse("--transparent", path, "cannot be transparent: MP4 video has no transparency; write .webp, .gif or PNG frames");
    // 4:2:0 keeps one colour sample for each block of 2 x 2 pixels, so 321x428 is refused while
    // 320x428 passes.
    if (input.width % 2 != 0 || input.height % 2 != 0)
      Refuse("--size", size, "is not even on both sides, as MP4 video (4:2:0) needs");
    // A side of 8192 still passes. An odd one such as 8193 was already refused above, so the first
    // side this line catches is 8194.
    if (input.width > 8192 || input.height > 8192) Refuse("--size", size, "is larger than MP4's 8192x8192");
  }
  if ((format == AnimationFormat::webp || format == AnimationFormat::gif) && (input.width > 16383 || input.height > 16383))
    Refuse("--size", size, "is larger than WebP's and GIF's 16383x16383");
}

// The checked input; throws TBadArgument. Rows are applied in the table's order, so the mode
// loads its defaults before the settings rows given are set.
TPictureInput InputOf(const TOptionTexts& o, bool mesh, bool animation) {
  // The output's name is checked before any value is parsed or any text read, so a mistyped
  // extension is reported at once. JobOf sets at most one of `mesh` and `animation`; with neither,
  // the job is a picture.
  if (animation) {
    if (!AnimationFormatOfName(o.animation))
      Refuse("--animate", o.animation,
             "names no animation format that can be written: .webp, .gif, .mp4, or numbered PNG frames "
             "(a .png name with one %d or %04d for the frame's number)");
  } else if (mesh) {
    if (!mesh::MeshFormatOfName(o.mesh))
      Refuse("--mesh", o.mesh, "names no mesh format that can be written: .stl, .obj, .glb or .3mf");
  } else {
    if (o.output.empty()) Refuse("--render", o.output, "is empty: give the picture file to write");
    if (!FormatOfName(o.output))
      Refuse("--render", o.output, "names no format that can be written: " + WritableFormatsText());
  }
  TPictureInput input;
  const std::vector<TParameter>& table = Parameters();
  // All the command line's own defaults go in before the first given option. In a single pass, the
  // default of a later row could undo what an earlier given row, such as the mode, had set.
  for (const TParameter& parameter : table) {
    if (parameter.commandLineDefault && parameter.set != nullptr) parameter.set(input, *parameter.commandLineDefault);
  }
  for (std::size_t row = 0; row < table.size(); ++row) {
    const TParameter& parameter = table[row];
    // A null pointer marks a row with no option, and a count of 0 an option not given; both leave
    // the input as it is. The counts belong to the app, so this has to run after the parse and
    // while the app lives.
    if (o.options[row] == nullptr || o.options[row]->count() == 0) continue;
    const TParameterValue value = ValueOf(parameter, o.values[row]);
    parameter.set(input, value);
    // Called after the value is set, for rows where being given at all means something beyond the
    // value itself.
    if (parameter.given != nullptr) parameter.given(input);
  }
  // Comes after the rows, so the file's text replaces one set by --text when both are given. It
  // also means that a bad value elsewhere is refused before standard input is waited for.
  if (!o.textFile.empty()) input.text = TextOfFile(o.textFile);
  if (mesh) {
    // The limits come from the mesh-deviation row, while the text quoted in the refusal is what
    // was typed for --deviation. The second row is looked up just for its index into o.values, so
    // the table has to keep a row named "deviation".
    const TParameter& finest = Parameter("mesh-deviation");
    const auto given = std::find_if(table.begin(), table.end(), [](const TParameter& p) { return p.name == "deviation"; });
    const std::size_t row = static_cast<std::size_t>(given - table.begin());
    if (input.meshDeviation < finest.least || input.meshDeviation > finest.most)
      Refuse("--deviation", o.values[row],
             "is no deviation a mesh can be made at: from " + ParameterText(finest, {{finest.least, 0, 0}, {}}) +
                 " to " + ParameterText(finest, {{finest.most, 0, 0}, {}}) + " em, or 0 for " +
                 ParameterText(finest, finest.defaultValue) + " em");
    // Returns before the transparency check below, which concerns pictures alone.
    return input;
  }
  if (animation) {
    CheckAnimation(input, o.animation);
    return input;
  }
  // The name's format was found to exist at the top, so for a picture this holds a value.
  const std::optional<ImageFormat> format = FormatOfName(o.output);
  if (input.transparent && format != ImageFormat::png && format != ImageFormat::tiff)
    Refuse("--render", o.output, "cannot be transparent: only PNG and TIFF keep a transparent background");
  return input;
}


// The text's mesh of the checked input, through the mesh library, which needs no GL context.
// Its messages go to `errors`.
int RunMesh(const TPictureInput& input, const std::string& path, std::ostream& errors) {
  return mesh::RunMeshExport(MeshOptionsOf(input, path), errors);
}

// The options given besides these, counted.
std::size_t OthersGiven(const CLI::App& app, std::initializer_list<std::string_view> these) {
  // Sums how often each other option was given, so --text twice adds 2; the caller just asks
  // whether the sum is above 0. The names in `these` need their dashes, because get_name returns
  // them that way.
  std::size_t given = 0;
  for (const CLI::Option* option : app.get_options()) {
    if (std::find(these.begin(), these.end(), option->get_name()) == these.end()) given += option->count();
  }
  return given;
}

// Checks the options of one picture or mesh; throws TBadArgument.
TCommandJob JobOf(const CLI::App& app, const TOptionTexts& texts) {
  // A batch line's job reaches this with any of the four. From RunCommandLine, --batch has already
  // been dealt with, so there it catches the other three given without it.
  if (app.count("--batch") > 0 || app.count("--shard") > 0 || app.count("--workers") > 0 ||
      app.count("--verbose") > 0)
    throw TBadArgument{"--batch, --shard, --workers and --verbose go with --batch alone, never in a job"};
  // Goes by the count and not by the text, so --render with an empty name counts as given and gets
  // its own refusal in InputOf.
  const bool render = app.count("--render") > 0, mesh = app.count("--mesh") > 0, animate = app.count("--animate") > 0;
  if (!render && !mesh && !animate)
    throw TBadArgument{"--render is required (or --animate, for an animation, or --mesh, for the text's solid)"};
  // The bools add up as 0 or 1, so a picture and a mesh together make 2.
  if (render + mesh + animate > 1)
    throw TBadArgument{"--render, --animate and --mesh: give one of them, a picture, an animation or a mesh"};
  TCommandJob job;
  job.input = InputOf(texts, mesh, animate);
  // Just the name asked for is filled in. RunCommandJob and RunCommandLine choose what to do by
  // which of the names is not empty, so the others have to stay empty.
  if (mesh) job.mesh = texts.mesh;
  if (animate) job.animate = texts.animation;
  if (render) job.render = texts.output;
  return job;
}

// The batch's own options checked and run; throws TBadArgument.
int RunBatchOptions(const CLI::App& app, const TOptionTexts& texts) {
  // A job's options belong in the file, so one beside --batch is refused instead of being silently
  // ignored.
  if (OthersGiven(app, {"--batch", "--shard", "--workers", "--verbose"}) > 0)
    throw TBadArgument{
        "--batch takes every other option from its file: only --shard, --workers and --verbose go with it"};
  // Starts as shard 0 of 1: any job number leaves 0 when divided by 1, so without --shard each job
  // is run.
  TBatchShard shard;
  if (app.count("--shard") > 0) {
    const std::optional<TBatchShard> given = ParseBatchShard(texts.shard);
    if (!given) Refuse("--shard", texts.shard, "is not I/N with N from 1 and I from 0 to N - 1");
    shard = *given;
  }
  int workers = 1;
  if (app.count("--workers") > 0) {
    const std::optional<long long> given = ParseWhole(texts.workers);
    // The range is checked on the long long, before the cast to int below, so the cast cannot
    // change the number.
    if (!given || *given < 1 || *given > kMostBatchWorkers)
      Refuse("--workers", texts.workers, "is not a whole number from 1 to " + std::to_string(kMostBatchWorkers));
    workers = static_cast<int>(*given);
  }
  return RunBatch(texts.batch, shard, app.count("--verbose") > 0, workers);
}

}  // namespace

// Each call builds a new app and new texts, so nothing given in one batch line carries over to the
// next.
TCommandJob ParseCommandJob(const std::vector<std::string>& arguments) {
  TOptionTexts texts;
  const std::unique_ptr<CLI::App> app = MakeApp(texts);
  try {
    // CLI11 takes a vector of arguments from its back, so they go in reversed: {"--text=A",
    // "--text=B"} is passed as B, A and read as A, B. In the given order, the last value would no
    // longer be the one that wins.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    app->parse(reversed);
  } catch (const CLI::ParseError& e) {
    // Exit code 0 marks help or version, which is no error to CLI11 but is one in a job. Both
    // cases become TBadArgument because that is the type the batch catches around each line; a
    // ParseError would pass it by and end the run.
    if (e.get_exit_code() == 0) throw TBadArgument{"--help and --version print: they make no job"};
    throw TBadArgument{e.what()};
  }
  return JobOf(*app, texts);
}

// Three paths, tried in this order: mesh, animation, picture. Each turns its failure into a status
// and a reason without the program's name, so that the caller can put its own prefix, such as a
// batch's file and line number, in front.
TJobResult RunCommandJob(const TCommandJob& job, TOutlineFontCache* fonts, bool onTerminal) {
  if (!job.mesh.empty()) {
    // The mesh library writes its messages to a stream; they are caught here to become the reason.
    std::ostringstream errors;
    TJobResult result;
    result.status = RunMesh(job.input, job.mesh, errors);
    result.reason = errors.str();
    constexpr std::string_view kProgram = "glintara: ";
    // Callers print the prefix and the line's end themselves, so both come off: "glintara: no
    // letters\n" would become "no letters".
    if (result.reason.starts_with(kProgram)) result.reason.erase(0, kProgram.size());
    while (!result.reason.empty() && result.reason.back() == '\n') result.reason.pop_back();
    return result;
  }
  if (!job.animate.empty()) {
    // The stop is answered with false each time, so stoppedAfter stays at -1 and need not be
    // passed on. A single command's animation goes through RunAnimation instead, which listens for
    // signals.
    const TAnimationResult written = WriteAnimation(job.input, job.animate, onTerminal, [] { return false; });
    return {written.status, written.reason, ""};
  }
  TJobResult result;
  try {
    TProgressLine progress(stderr, onTerminal && !job.input.quiet, "Sample");
    const RGBImage picture = RenderPicture(
        job.input, &result.warning,
        [&progress](int drawn, int total) {
          progress.Show(drawn, total);
          // As in WriteAnimation's callbacks, true means go on: a picture is not stopped from
          // here.
          return true;
        },
        fonts);
    // Reached after the whole picture has been drawn, so a failed render does not touch the file.
    // A failure to write is caught below like one of the drawing.
    WriteImageFile(picture, job.render);
  } catch (const std::bad_alloc&) {
    result.status = kExitFailed;
    result.reason = "not enough memory for a picture of " + std::to_string(job.input.width) + " × " +
                    std::to_string(job.input.height) + " pixels";
  } catch (const std::exception& e) {
    result.status = kExitFailed;
    result.reason = e.what();
  }
  return result;
}

// argc counts the program's name too, so a bare `glintara` has 1 and gets the window. Any argument
// at all, even an unknown one, goes to the command line and is judged there.
bool WantsCommandLine(int argc, char**) { return argc > 1; }

// Options are parsed and checked in the first try, before any GL context exists, so a refused
// command line returns 2 without needing a working GL. What fails later, while a picture or an
// animation is made, returns 1.
int RunCommandLine(int argc, char** argv) {
  TOptionTexts texts;
  const std::unique_ptr<CLI::App> app = MakeApp(texts);
  TCommandJob job;
  try {
    app->parse(argc, argv);
    // Run inside the try so that a refused --shard or --workers is reported with the usage, like
    // any other bad option. It comes before JobOf, which would refuse --batch.
    if (app->count("--batch") > 0) return RunBatchOptions(*app, texts);
    job = JobOf(*app, texts);
  } catch (const CLI::ParseError& e) {
    // exit prints the help or the version and returns 0.
    if (e.get_exit_code() == 0) return app->exit(e);  // --help, --version
    std::fprintf(stderr, "glintara: %s\n%sRun with --help for the options.\n", e.what(), kUsage);
    return kExitBadArgument;
  } catch (const TBadArgument& bad) {
    std::fprintf(stderr, "glintara: %s\n%sRun with --help for the options.\n", bad.text.c_str(), kUsage);
    return kExitBadArgument;
  }
  // Written straight to standard error with no prefix added here; RunCommandJob, by contrast,
  // strips the program's name from these messages.
  if (!job.mesh.empty()) return RunMesh(job.input, job.mesh, std::cerr);
  // Leaves before the context below is made, because RunAnimation makes its own along with its
  // signal handling.
  if (!job.animate.empty()) return RunAnimation(job.input, job.animate);
  TJobResult result;
  try {
    // A face asked for and not installed is drawn all the same, with the substitute named.
    if (job.input.mode == kOutlinePage && FaceAskedFor(job.input)) {
      if (const std::string note = SubstituteNote(OutlineFace(job.input)); !note.empty()) {
        std::fprintf(stderr, "glintara: %s\n", note.c_str());
      }
    }
    // Inside the try because making the context can fail, and declared before the job runs because
    // the drawing needs it current. No font cache is passed, as there is no second picture to
    // reuse a font.
    const THeadlessContext context;
    result = RunCommandJob(job, nullptr, true);
  } catch (const std::exception& e) {
    result.status = kExitFailed;
    result.reason = e.what();
  }
  // Printed apart from the status, since a picture that was written can still carry a warning.
  if (!result.warning.empty()) std::fprintf(stderr, "glintara: %s\n", result.warning.c_str());
  if (result.status != kExitWritten) std::fprintf(stderr, "glintara: %s\n", result.reason.c_str());
  return result.status;
}

}  // namespace glintara
