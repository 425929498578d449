// The command line's options (CLI11) turned into the render core's input, checked, rendered on
// the headless context and written in the format the file name asks for; the exit status says
// how it went.
#include "cli/command_line.h"

#include "cli/number_options.h"
#include "image/image_file.h"
#include "render/data_files.h"
#include "render/headless_context.h"
#include "render/mode_defaults.h"
#include "render/offscreen_frame.h"
#include "render/picture_input.h"
#include "scene/errors.h"

#include <CLI/CLI.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <system_error>

namespace glintara {
namespace {

constexpr int kExitWritten = 0;
constexpr int kExitFailed = 1;
constexpr int kExitBadArgument = 2;
constexpr int kLargestSide = kLargestPictureSide;

// A bad argument: the option and the value it was given, and why it is refused.
struct TBadArgument {
  std::string text;
};

[[noreturn]] void Refuse(const std::string& option, const std::string& value, const std::string& why) {
  throw TBadArgument{option + ": \"" + value + "\" " + why};
}

// One settings row as an option: its names (outline meaning first, then the foam one) and
// the row it sets.
struct TRowOption {
  const char* names;
  const char* help;
  int row;
};
constexpr TRowOption kRowOptions[] = {
    {"--position", "row 0: position x,y,z", 0},
    {"--move,--deviation", "row 1: move vector (outline), balls deviation (foam)", 1},
    {"--rotation,--radius", "row 2: rotation vector in degrees (outline), min and max radius (foam)", 2},
    {"--jump,--shininess", "row 3: jump vector (outline), specular shininess (foam)", 3},
    {"--letter-scale", "row 4: letter scale x,y,z", 4},
    {"--texture-color,--diffuse-color", "row 5: texture colour (outline), ambient and diffuse (foam) r,g,b", 5},
    {"--object-color,--specular-color", "row 6: object colour (outline), specular colour (foam) r,g,b", 6},
};

// The options as given, before they are checked and turned into a TPictureInput.
struct TOptionTexts {
  std::string output;
  std::string text = "Glintara";
  std::string mode = "outline";
  std::string font = "Comic Sans MS";
  std::string vectorFont = "electro.fnt";
  std::string size = "320x428";
  int subdivisions = 20;
  std::string accum;          // empty: no accumulation
  std::string firstWeight = "0.25";
  std::array<std::string, 7> rows;  // empty: the mode's default
  std::string background = "0,0,0";
  std::string view = "0,-10,0";
  std::string kind = "balls";
  bool multicolored = false;
  bool noKerning = false;
  int ballsPerUnit = 10;
  int ballQuality = 8;
  std::uint32_t seed = 1;
  bool noAntialias = false;
  bool transparent = false;
};

const std::map<std::string, int> kModes = {{"outline", kOutlinePage}, {"foam", kFoamPage}};
const std::map<std::string, int> kSchemes = {
    {"none", accumNone}, {"selected-first", accumSelectedFirst}, {"linear", accumLinear}, {"exponent", accumExponent}};
const std::map<std::string, int> kKinds = {
    {"balls", ballKindBalls}, {"cubes", ballKindCubes}, {"tetrahedrons", ballKindTetrahedrons}};

std::string Names(const std::map<std::string, int>& choices) {
  std::string names;
  for (const auto& [name, value] : choices) names += (names.empty() ? "" : "|") + name;
  return names;
}

std::unique_ptr<CLI::App> MakeApp(TOptionTexts& o) {
  auto app = std::make_unique<CLI::App>(
      "Renders one picture of a line of text, without a window or a display, and writes it as PNG\n"
      "(or BMP, JPEG, TIFF, by the name's extension).\n"
      "Numbers use a point for decimals; vectors and colours are x,y,z (r,g,b from 0 to 1).",
      "glintara");
  app->set_version_flag("--version", std::string("glintara ") + GLINTARA_VERSION);
  app->add_option("--render", o.output, "the picture file to write")->type_name("OUT.png")->required();
  app->add_option("--text", o.text, "the text (UTF-8)")->capture_default_str();
  app->add_option("--mode", o.mode, "outline|foam")->capture_default_str();
  app->add_option("--font", o.font, "outline mode: the font's face name")->capture_default_str();
  app->add_flag("--no-kerning", o.noKerning, "outline mode: letters set by their advances alone, not kerned");
  app->add_option("--vector-font", o.vectorFont, "foam mode: the vector font file")->type_name("FILE")->capture_default_str();
  app->add_option("--size", o.size, "picture size in pixels, WxH")->capture_default_str();
  app->add_option("--subdivisions", o.subdivisions, "outline mode: samples per frame minus 1")
      ->check(CLI::Range(1, 1000))->capture_default_str();
  app->add_option("--accum", o.accum, "outline mode: motion blur with the weights " + Names(kSchemes))
      ->type_name("SCHEME");
  app->add_option("--first-weight", o.firstWeight, "weight of the first pass, 0 to 1")->capture_default_str();
  for (const TRowOption& row : kRowOptions)
    app->add_option(row.names, o.rows[row.row], row.help)->type_name("X,Y,Z");
  app->add_option("--background", o.background, "background colour r,g,b")->capture_default_str();
  app->add_option("--kind", o.kind, "foam mode: " + Names(kKinds))->capture_default_str();
  app->add_flag("--multicolored", o.multicolored, "foam mode: a colour walk from ball to ball");
  app->add_option("--balls-per-unit", o.ballsPerUnit, "foam mode: balls per unit of stroke")
      ->check(CLI::Range(1, 200))->capture_default_str();
  app->add_option("--ball-quality", o.ballQuality, "foam mode: ball tessellation")
      ->check(CLI::Range(2, 40))->capture_default_str();
  app->add_option("--view", o.view, "view angles about x,y,z, degrees")->capture_default_str();
  app->add_flag("--no-antialias", o.noAntialias, "jagged edges: one sample per pixel, no sub-pixel jitter of the blur");
  app->add_flag("--transparent", o.transparent, "a transparent background (PNG and TIFF)");
  app->add_option("--seed", o.seed, "seed of the random generator; the same seed gives the same picture")
      ->capture_default_str();
  return app;
}

int Choice(const std::map<std::string, int>& choices, const std::string& option, const std::string& value) {
  const auto found = choices.find(value);
  if (found == choices.end()) Refuse(option, value, "is none of " + Names(choices));
  return found->second;
}

TVec3 Triple(const std::string& option, const std::string& value) {
  const std::optional<TVec3> triple = ParseTriple(value);
  if (!triple) Refuse(option, value, "is not three numbers x,y,z");
  return *triple;
}

// The checked input; throws TBadArgument.
TPictureInput InputOf(const TOptionTexts& o) {
  TPictureInput input;
  if (!FormatOfName(o.output))
    Refuse("--render", o.output, "names no format that can be written: " + WritableFormatsText());
  input.mode = Choice(kModes, "--mode", o.mode);
  input.text = o.text;
  input.outlineFace = o.font;
  input.kerning = !o.noKerning;
  std::error_code error;
  if (!std::filesystem::is_regular_file(FindDataFile(o.vectorFont), error))
    Refuse("--vector-font", o.vectorFont, "is no such file");
  input.foamFontFile = o.vectorFont;
  const std::optional<TPixelSize> size = ParseSize(o.size, kLargestSide);
  if (!size) Refuse("--size", o.size, "is not WxH with sides of 1 to " + std::to_string(kLargestSide));
  input.width = size->width;
  input.height = size->height;
  input.subdivisions = o.subdivisions;
  input.accumulate = !o.accum.empty();
  if (input.accumulate) input.scheme = Choice(kSchemes, "--accum", o.accum);
  const std::optional<float> weight = ParseNumber(o.firstWeight);
  if (!weight || *weight < 0 || *weight > 1) Refuse("--first-weight", o.firstWeight, "is not a number from 0 to 1");
  input.firstWeight = *weight;
  const TVec3 background = Triple("--background", o.background);
  input.background = {background.x, background.y, background.z, 1};
  LoadModeDefaults(input.settings, input.mode, input.background);
  for (const TRowOption& row : kRowOptions) {
    if (o.rows[row.row].empty()) continue;
    const std::string names(row.names);
    const TVec3 value = Triple(names.substr(0, names.find(',')), o.rows[row.row]);
    float* components = input.settings.Row(row.row);
    components[0] = value.x;
    components[1] = value.y;
    components[2] = value.z;
  }
  input.view = Triple("--view", o.view);
  input.kind = Choice(kKinds, "--kind", o.kind);
  input.multicolored = o.multicolored;
  input.ballsPerUnit = o.ballsPerUnit;
  input.ballQuality = o.ballQuality;
  input.seed = o.seed;
  input.antialias = !o.noAntialias;
  input.transparent = o.transparent;
  const std::optional<ImageFormat> format = FormatOfName(o.output);
  if (input.transparent && format != ImageFormat::png && format != ImageFormat::tiff)
    Refuse("--render", o.output, "cannot be transparent: only PNG and TIFF keep a transparent background");
  return input;
}

}  // namespace

bool WantsCommandLine(int argc, char** argv) {
  TOptionTexts texts;
  const std::unique_ptr<CLI::App> app = MakeApp(texts);
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "-h" || argument == "--help") return true;
    if (argument.rfind("--", 0) != 0) continue;
    const std::string name = argument.substr(2, argument.find('=') - 2);
    if (app->get_option_no_throw("--" + name) != nullptr) return true;
  }
  return false;
}

int RunCommandLine(int argc, char** argv) {
  TOptionTexts texts;
  const std::unique_ptr<CLI::App> app = MakeApp(texts);
  TPictureInput input;
  try {
    app->parse(argc, argv);
    input = InputOf(texts);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app->exit(e);  // --help, --version
    std::fprintf(stderr, "glintara: %s\nRun with --help for the options.\n", e.what());
    return kExitBadArgument;
  } catch (const TBadArgument& bad) {
    std::fprintf(stderr, "glintara: %s\n", bad.text.c_str());
    return kExitBadArgument;
  }
  try {
    const THeadlessContext context;
    std::string warning;
    WriteImageFile(RenderPicture(input, &warning), texts.output);
    if (!warning.empty()) std::fprintf(stderr, "glintara: %s\n", warning.c_str());
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "glintara: not enough memory for a picture of %d × %d pixels\n", input.width, input.height);
    return kExitFailed;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "glintara: %s\n", e.what());
    return kExitFailed;
  }
  return kExitWritten;
}

}  // namespace glintara
