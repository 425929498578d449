// `glintara --render` as a script runs it, with DISPLAY unset: the picture of each mode at the
// size asked for, the same file for the same seed, and bad arguments refused with nothing
// written.
#include "export_support.h"
#include "render/parameters.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace glintara::test {
namespace {

struct ProgramRun {
  int status = -1;  // exit code, or -1 when the program did not end normally
  std::string out;  // standard output
  std::string err;  // standard error
};

std::string Drain(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, n);
  close(fd);
  return text;
}

// Runs the program (the build tree's unless another is named) with these arguments and no
// display (DISPLAY and WAYLAND_DISPLAY unset), plus the given environment settings.
ProgramRun Glintara(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {},
                    const std::string& program = GLINTARA_APP_PATH) {
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    close(out[0]);
    close(err[0]);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  ProgramRun run;
  run.out = Drain(out[0]);  // the outputs are small: reading one after the other cannot block
  run.err = Drain(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The decoder's view: "FORMAT W H MODE", then the pixels unlike the top-left one.
struct Picture {
  std::string format;
  int width = 0, height = 0;
  long others = 0;  // pixels of another colour than the top-left one (the background)
  int x0 = -1, y0 = -1, x1 = -1, y1 = -1;
};

Picture Decode(const std::string& path) {
  const Decoded corner = DecodeImage(path, {{0, 0}});
  Picture p{corner.format, corner.width, corner.height};
  if (corner.spots.empty()) return p;
  const RGB& c = corner.spots[0];
  const std::string command = std::string("/usr/bin/python3 ") + GLINTARA_DECODE_IMAGE + " '" + path + "' other:" +
                              std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
  FILE* pipe = popen(command.c_str(), "r");
  std::string text;
  char buffer[256];
  while (pipe != nullptr && fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
  if (pipe != nullptr) pclose(pipe);
  std::istringstream in(text);
  std::string skip;
  in >> skip >> skip >> skip >> skip >> p.others >> p.x0 >> p.y0 >> p.x1 >> p.y1;
  return p;
}

// Text of any script is shaped and kerned on the command line too: Chinese in the default
// face comes from a fallback face (wider and fuller than as many "?"), and --no-kerning
// moves kerned letters apart.
TEST(CommandLineTest, TextIsShapedAndKerningCanBeTurnedOff) {
  TempFolder folder;
  auto render = [&](const std::string& name, std::vector<std::string> options) {
    const std::string path = folder.Path(name);
    options.insert(options.begin(), {"--render", path, "--size", "640x240"});
    const ProgramRun run = Glintara(options);
    EXPECT_EQ(0, run.status) << name << ": " << run.err;
    return Decode(path);
  };
  const Picture marks = render("marks.png", {"--text", "??"});
  const Picture chinese = render("chinese.png", {"--text", "\u4f60\u597d"});
  EXPECT_GT(chinese.others, marks.others * 3 / 2);
  EXPECT_GT(chinese.x1 - chinese.x0, marks.x1 - marks.x0);
  const Picture kerned = render("kerned.png", {"--text", "VAV"});
  const Picture apart = render("apart.png", {"--text", "VAV", "--no-kerning"});
  EXPECT_GT(apart.x1 - apart.x0, kerned.x1 - kerned.x0 + 3);
}

TEST(CommandLineTest, WritesThePictureOfEachModeAtTheSizeAskedForWithoutADisplay) {
  TempFolder folder;
  const struct {
    const char* mode;
    int width, height;
  } rows[] = {{"outline", 320, 428}, {"outline", 640, 240}, {"foam", 320, 428}, {"foam", 500, 300}};
  for (const auto& row : rows) {
    const std::string size = std::to_string(row.width) + "x" + std::to_string(row.height);
    const std::string path = folder.Path(std::string(row.mode) + size + ".png");
    const ProgramRun run = Glintara({"--render", path, "--mode", row.mode, "--size", size, "--text", "Hello"});
    ASSERT_EQ(0, run.status) << row.mode << " " << size << ": " << run.err;
    EXPECT_EQ("", run.err);
    const Picture p = Decode(path);
    EXPECT_EQ("PNG", p.format);
    EXPECT_EQ(row.width, p.width);
    EXPECT_EQ(row.height, p.height);
    // The letters: a solid share of the picture, clear of its top and bottom edges (a long
    // text may run off at the sides, as it does on screen).
    EXPECT_GT(p.others, row.width * row.height / 200) << row.mode << " " << size;
    EXPECT_GT(p.x0, 0);
    EXPECT_GT(p.y0, 0);
    EXPECT_LT(p.y1, row.height - 1);
  }
  std::filesystem::copy_file(folder.Path("outline320x428.png"), std::string(GLINTARA_TEST_OUTPUT_DIR) + "/cli_outline.png",
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(folder.Path("foam320x428.png"), std::string(GLINTARA_TEST_OUTPUT_DIR) + "/cli_foam.png",
                             std::filesystem::copy_options::overwrite_existing);
}

std::string FileBytes(const std::string& path) { return ReadFileText(path); }

TEST(CommandLineTest, TheSameSeedGivesTheSameFileAndAnotherSeedAnotherPicture) {
  TempFolder folder;
  const struct {
    std::vector<std::string> options;
  } rows[] = {
      {{"--mode", "foam", "--multicolored"}},
      {{"--mode", "outline", "--accum", "linear", "--subdivisions", "30"}},
  };
  for (const auto& row : rows) {
    const auto render = [&](const std::string& name, const std::string& seed) {
      std::vector<std::string> arguments{"--render", folder.Path(name), "--seed", seed};
      arguments.insert(arguments.end(), row.options.begin(), row.options.end());
      EXPECT_EQ(0, Glintara(arguments).status) << name;
      return FileBytes(folder.Path(name));
    };
    const std::string first = render("a.png", "42");
    EXPECT_FALSE(first.empty());
    EXPECT_TRUE(first == render("b.png", "42")) << row.options[1];
    EXPECT_FALSE(first == render("c.png", "43")) << row.options[1];
  }
}

// Numbers are read with a point whatever the user's locale: a comma-decimal locale neither
// refuses "0.5" nor reads it as 0 or 5.
TEST(CommandLineTest, NumbersUseAPointInAnyLocale) {
  TempFolder folder;
  const std::string path = folder.Path("grey.png");
  const ProgramRun run = Glintara({"--render", path, "--background", "0.5,0.5,0.5", "--size", "20x20"},
                           {"LC_ALL=de_DE.UTF-8"});
  ASSERT_EQ(0, run.status) << run.err;
  const Decoded d = DecodeImage(path, {{0, 0}});
  ASSERT_EQ(1u, d.spots.size());
  EXPECT_EQ((RGB{128, 128, 128}), d.spots[0]);
}

TEST(CommandLineTest, BadArgumentsAreRefusedNamingTheOptionAndNothingIsWritten) {
  TempFolder folder;
  const std::string out = folder.Path("out.png");
  const struct {
    int status;
    std::string message;  // part of what standard error says
    std::vector<std::string> arguments;
  } rows[] = {
      {2, "--no-such-option", {"--render", out, "--no-such-option"}},
      {2, "--size: \"0x10\"", {"--render", out, "--size", "0x10"}},
      {2, "--size: \"99999x99999\"", {"--render", out, "--size", "99999x99999"}},
      {2, "--size: \"10\"", {"--render", out, "--size", "10"}},
      {2, "--subdivisions", {"--render", out, "--subdivisions", "0"}},
      {2, "--background: \"1,2\"", {"--render", out, "--background", "1,2"}},
      {2, "--view: \"1,2,x\"", {"--render", out, "--view", "1,2,x"}},
      {2, "--first-weight: \"0,5\"", {"--render", out, "--first-weight", "0,5"}},
      {2, "--accum: \"fast\"", {"--render", out, "--accum", "fast"}},
      {2, "--mode: \"lines\"", {"--render", out, "--mode", "lines"}},
      {2, "--bevel: \"nan\" is not a number from 0", {"--render", out, "--bevel", "nan"}},
      {2, "--bevel-profile: \"bumpy\" is none of", {"--render", out, "--bevel-profile", "bumpy"}},
      {2, "--vector-font: \"missing.fnt\" is no such file", {"--render", out, "--vector-font", "missing.fnt"}},
      {2, "--render: \"" + out + ".gif\" names no format that can be written: PNG", {"--render", out + ".gif"}},
      {2, "--render is required", {"--text", "Hello"}},
      {2, "--render: \"" + folder.Path("out.bmp") + "\" cannot be transparent: only PNG and TIFF",
       {"--render", folder.Path("out.bmp"), "--transparent"}},
      {1, "Cannot write the picture to \"" + folder.Path("no/such/folder.png") + "\"",
       {"--render", folder.Path("no/such/folder.png")}},
      {1, "Cannot write the picture to \"/proc/picture.png\"", {"--render", "/proc/picture.png"}},
  };
  for (const auto& row : rows) {
    const ProgramRun run = Glintara(row.arguments);
    EXPECT_EQ(row.status, run.status) << row.message << "\n" << run.err;
    EXPECT_NE(std::string::npos, run.err.find(row.message)) << run.err;
    EXPECT_EQ(std::vector<std::string>{}, folder.Entries()) << row.message;
  }
  EXPECT_FALSE(std::filesystem::exists("/proc/picture.png"));
}

// A mesh is made of the face of --font-file, as a picture is: the damaged fixture's glyph
// refuses the run with the picture's message, and nothing is written.
TEST(CommandLineTest, AMeshIsMadeOfTheFontFileGiven) {
  TempFolder folder;
  const ProgramRun run =
      Glintara({"--mesh", folder.Path("text.stl"), "--font-file", GLINTARA_DAMAGED_FIXTURE_FONT, "--text", "K"});
  EXPECT_EQ(1, run.status) << run.err;
  EXPECT_NE(std::string::npos, run.err.find("glyph 12 of \"" GLINTARA_DAMAGED_FIXTURE_FONT "\": cannot be loaded"))
      << run.err;
  EXPECT_EQ(std::vector<std::string>{}, folder.Entries());
}

// A scene that cannot be built exits 1 with the reason and writes nothing: vector fonts in
// which nothing printable draws, and an installed outline face with a glyph that cannot be
// loaded (the damaged fixture, installed through a fontconfig file of its own).
TEST(CommandLineTest, ScenesThatCannotBeBuiltExitWithTheReasonAndWriteNothing) {
  TempFolder folder, fonts;
  const std::string out = folder.Path("out.png");
  auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(fonts.Path(name), std::ios::binary) << bytes;
    return fonts.Path(name);
  };
  std::filesystem::create_directory(fonts.Path("faces"));
  std::filesystem::copy_file(GLINTARA_DAMAGED_FIXTURE_FONT, fonts.Path("faces/damaged.ttf"));
  std::ofstream(fonts.Path("fonts.conf")) << "<?xml version=\"1.0\"?><fontconfig><dir>" << fonts.Path("faces")
                                          << "</dir><cachedir>" << fonts.Path("cache") << "</cachedir></fontconfig>\n";
  const std::string fontconfig = "FONTCONFIG_FILE=" + fonts.Path("fonts.conf");
  const struct {
    std::string message;  // part of what standard error says
    std::vector<std::string> arguments;
  } rows[] = {
      {fonts.Path("empty.fnt") + ": no glyphs", {"--mode", "foam", "--vector-font", write("empty.fnt", "")}},
      {fonts.Path("zero.fnt") + ": no glyphs",
       {"--mode", "foam", "--vector-font", write("zero.fnt", std::string(1, '\0'))}},
      {fonts.Path("noise.fnt") + ": no glyphs",
       {"--mode", "foam", "--vector-font", write("noise.fnt", "\x13\x37\xC0\xDE\xFF\x01\x7F\x80 random bytes")}},
      {"code 75: glyph 12 of \"" + fonts.Path("faces/damaged.ttf") + "\": cannot be loaded",
       {"--font", "Glintara Fixture", "--text", "K"}},
      {"code 75: glyph 12 of \"" GLINTARA_DAMAGED_FIXTURE_FONT "\": cannot be loaded",
       {"--font-file", GLINTARA_DAMAGED_FIXTURE_FONT}},
  };
  for (const auto& row : rows) {
    std::vector<std::string> arguments{"--render", out};
    arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
    const ProgramRun run = Glintara(arguments, {fontconfig});
    EXPECT_EQ(1, run.status) << row.message << "\n" << run.err;
    EXPECT_NE(std::string::npos, run.err.find(row.message)) << run.err;
    EXPECT_EQ(std::vector<std::string>{}, folder.Entries()) << row.message;
  }
}

// Foam text with characters its vector font cannot draw is drawn without them, and standard
// error names them once.
TEST(CommandLineTest, FoamNamesTheCharactersItsVectorFontCannotDraw) {
  TempFolder folder;
  const std::string out = folder.Path("out.png");
  const struct {
    const char* text;
    std::string message;  // standard error; empty for none
  } rows[] = {
      {"\u4E2D Glintara \u4E2D\u20AC", "glintara: the vector font cannot draw \"\u4E2D\u20AC\"\n"},
      {"Glintara", ""},
  };
  for (const auto& row : rows) {
    const ProgramRun run = Glintara({"--render", out, "--mode", "foam", "--text", row.text, "--size", "64x48"});
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_EQ(row.message, run.err);
    EXPECT_EQ("PNG", Decode(out).format);
  }
}

// The decoder's answer to one query about a picture: the line after its header.
std::string Ask(const std::string& path, const std::string& query) {
  const std::string command = std::string("/usr/bin/python3 ") + GLINTARA_DECODE_IMAGE + " '" + path + "' '" + query + "'";
  FILE* pipe = popen(command.c_str(), "r");
  std::string text;
  char buffer[256];
  while (pipe != nullptr && fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
  if (pipe != nullptr) pclose(pipe);
  const auto line = text.find('\n');
  return line == std::string::npos ? "" : text.substr(line + 1);
}

// --transparent: the corners clear, the letters opaque, partial alpha only at the edges of a
// sharp picture (and in a blurred one's trails); composited over white and over black with
// Pillow, the picture drawn over those backgrounds, to within 2 per channel.
TEST(CommandLineTest, TransparentPicturesCompositeLikeThePictureOverThatBackground) {
  TempFolder folder;
  const struct {
    const char* name;
    bool sharp;  // partial alpha only next to clear or opaque pixels
    std::vector<std::string> options;
  } rows[] = {
      {"outline", true, {"--mode", "outline"}},
      {"blurred", false, {"--mode", "outline", "--accum", "linear"}},
      {"foam", true, {"--mode", "foam"}},
  };
  for (const auto& row : rows) {
    const auto render = [&](const std::string& name, std::vector<std::string> extra) {
      std::vector<std::string> arguments{"--render", folder.Path(std::string(row.name) + name)};
      arguments.insert(arguments.end(), row.options.begin(), row.options.end());
      arguments.insert(arguments.end(), extra.begin(), extra.end());
      const ProgramRun run = Glintara(arguments);
      EXPECT_EQ(0, run.status) << row.name << name << ": " << run.err;
      return folder.Path(std::string(row.name) + name);
    };
    const std::string transparent = render("-transparent.png", {"--transparent"});
    const std::string white = render("-white.png", {"--background", "1,1,1"});
    const std::string black = render("-black.png", {});
    EXPECT_EQ(std::vector<int>({0, 0, 0, 0}), DecodeAlpha(transparent, {{0, 0}, {319, 0}, {0, 427}, {319, 427}})) << row.name;
    long clear = 0, opaque = 0, partial = 0, lone = -1;
    std::istringstream(Ask(transparent, "alphas")) >> clear >> opaque >> partial >> lone;
    EXPECT_GT(partial, 0) << row.name;
    if (row.sharp) {
      EXPECT_GT(opaque, 320 * 428 / 200) << row.name << ": the letters are not opaque";
      EXPECT_EQ(0, lone) << row.name << ": partial alpha away from the edges";
    } else {
      EXPECT_GT(opaque, 0) << row.name;
    }
    for (const auto& [colour, over] : {std::pair{"255,255,255", white}, std::pair{"0,0,0", black}}) {
      int largest = -2;
      std::istringstream(Ask(transparent, std::string("over:") + colour + ":" + over)) >> largest;
      EXPECT_GE(largest, 0) << row.name;
      EXPECT_LE(largest, 2) << row.name << " over " << colour;
    }
  }
  std::filesystem::copy_file(folder.Path("blurred-transparent.png"),
                             std::string(GLINTARA_TEST_OUTPUT_DIR) + "/cli_transparent_blurred.png",
                             std::filesystem::copy_options::overwrite_existing);
}

TEST(CommandLineTest, HelpAndVersionPrintAndExitWithoutRendering) {
  const struct {
    const char* expected;  // part of standard output
    const char* argument;
  } rows[] = {{"--render OUT.png", "--help"}, {"--render OUT.png", "-h"}, {"glintara 0.", "--version"}};
  for (const auto& row : rows) {
    const ProgramRun run = Glintara({row.argument});
    EXPECT_EQ(0, run.status) << row.argument;
    EXPECT_NE(std::string::npos, run.out.find(row.expected)) << run.out;
    EXPECT_EQ("", run.err) << row.argument;
  }
}


// The options of the parameter table's rows, by kind.
std::vector<const TParameter*> OptionRows(std::initializer_list<TParameterKind> kinds) {
  std::vector<const TParameter*> rows;
  for (const TParameter& parameter : Parameters())
    if (!parameter.option.empty() && std::find(kinds.begin(), kinds.end(), parameter.kind) != kinds.end())
      rows.push_back(&parameter);
  return rows;
}

std::string OptionName(const TParameter& parameter) {
  return std::string(parameter.option.substr(0, parameter.option.find(',')));
}

std::string Number(double value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// Every numeric option of the table: both ends of its range give a picture, one step beyond
// either end is refused naming the option, and nothing is written then. The foam mode's own
// options are drawn in the foam mode.
TEST(CommandLineTest, EveryNumericOptionTakesTheEndsOfItsRangeAndRefusesOneStepBeyond) {
  TempFolder folder;
  const std::string out = folder.Path("out.png");
  for (const TParameter* row : OptionRows({TParameterKind::integer, TParameterKind::number, TParameterKind::vector,
                                           TParameterKind::colour, TParameterKind::size})) {
    const std::string option = OptionName(*row);
    const bool whole = row->kind == TParameterKind::integer || row->kind == TParameterKind::size;
    const bool huge = row->most > 1e30;  // a vector's range is every finite single
    const double step = whole ? 1 : (huge ? row->most * 0.05 : (row->most - row->least) / 1000);
    const auto text = [&](double value) {
      const std::string n = Number(value);
      if (row->kind == TParameterKind::vector || row->kind == TParameterKind::colour) return n + "," + n + "," + n;
      return n;
    };
    std::vector<std::string> ends{text(row->least), text(row->most)};
    std::vector<std::string> beyond{text(row->least - step), text(row->most + step)};
    if (row->kind == TParameterKind::size) {  // the long side against a short one, to keep it quick
      const std::string least = Number(row->least), most = Number(row->most);
      ends = {least + "x" + least, most + "x16", "16x" + most};
      beyond = {Number(row->least - 1) + "x16", Number(row->most + 1) + "x16", "16x" + Number(row->least - 1),
                "16x" + Number(row->most + 1)};
    }
    const std::string mode = row->help.starts_with("foam mode") ? "foam" : "outline";
    for (const std::string& end : ends) {
      const std::vector<std::string> arguments{"--render", out, "--mode", mode, option, end};
      const bool small = row->kind == TParameterKind::size;
      std::vector<std::string> sized = arguments;
      if (!small) sized.insert(sized.end(), {"--size", "16x16"});
      const ProgramRun run = Glintara(sized);
      ASSERT_EQ(0, run.status) << option << " " << end << ": " << run.err;
      const Picture picture = Decode(out);
      EXPECT_EQ("PNG", picture.format) << option << " " << end;
      if (small) {
        EXPECT_EQ(end, Number(picture.width) + "x" + Number(picture.height));
      }
      std::filesystem::remove(out);
    }
    for (const std::string& outside : beyond) {
      std::vector<std::string> arguments{"--render", out, option, outside};
      if (row->kind != TParameterKind::size) arguments.insert(arguments.end(), {"--size", "16x16"});
      const ProgramRun run = Glintara(arguments);
      EXPECT_EQ(2, run.status) << option << " " << outside;
      EXPECT_NE(std::string::npos, run.err.find(option + ": \"" + outside + "\"")) << run.err;
      EXPECT_EQ(std::vector<std::string>{}, folder.Entries()) << option << " " << outside;
    }
  }
}

// One rule for every option: an empty value is refused, and so is a value with a blank
// before or after it (texts and file names are taken as typed), whatever the kind.
TEST(CommandLineTest, EveryOptionRefusesAnEmptyValueAndBlanksAroundANumberOrAChoice) {
  TempFolder folder;
  const std::string out = folder.Path("out.png");
  std::vector<std::vector<std::string>> refused{{"--render", ""}};
  for (const TParameter* row : OptionRows({TParameterKind::integer, TParameterKind::number, TParameterKind::vector,
                                           TParameterKind::colour, TParameterKind::size, TParameterKind::choice,
                                           TParameterKind::text, TParameterKind::file})) {
    const std::string option = OptionName(*row);
    refused.push_back({"--render", out, option, ""});
    if (row->kind == TParameterKind::text || row->kind == TParameterKind::file) continue;
    const std::string value = ParameterText(*row, row->defaultValue);
    refused.push_back({"--render", out, option, " " + value});
    refused.push_back({"--render", out, option, value + " "});
  }
  for (const std::vector<std::string>& arguments : refused) {
    const ProgramRun run = Glintara(arguments);
    EXPECT_EQ(2, run.status) << arguments[arguments.size() - 2] << " \"" << arguments.back() << "\"";
    EXPECT_NE(std::string::npos, run.err.find(arguments[arguments.size() - 2] + ": \"" + arguments.back() + "\""))
        << run.err;
    EXPECT_EQ(std::vector<std::string>{}, folder.Entries());
  }
}

// Wrappers add options to a user's: the last of an option given twice wins, under either of
// its names; numbers of any size in range are taken; an unknown option is refused with the
// usage also without --render (and no window is tried).
TEST(CommandLineTest, TheLastOfARepeatedOptionWinsAndUnknownOptionsAreRefusedWithTheUsage) {
  TempFolder folder;
  const std::string out = folder.Path("out.png");
  const struct {
    int status;
    int width, height;    // of the picture written, status 0
    std::string message;  // part of standard error, status 2
    std::vector<std::string> arguments;
  } rows[] = {
      {0, 30, 20, "", {"--render", out, "--size", "10x10", "--size", "30x20"}},
      {0, 20, 10, "", {"--render", folder.Path("first.png"), "--render", out, "--size", "20x10"}},
      {0, 16, 16, "",
       {"--render", out, "--size", "16x16", "--move", "1,1,1", "--balls-deviation", "0,0,-1", "--move", "0,0,1"}},
      {0, 16, 16, "",
       {"--render", out, "--size", "16x16", "--transparent", "--transparent", "--accum", "fast", "--accum", "linear"}},
      {0, 16, 16, "", {"--render", out, "--size", "16x16", "--first-weight", "1e-50", "--accum", "exponent"}},
      {0, 16, 16, "", {"--render", out, "--size", "16x16", "--position", "1e-50,-1e-50,0"}},
      {2, 0, 0, "The following argument was not expected: --bogus", {"--bogus"}},
      {2, 0, 0, "The following argument was not expected: --bogus", {"--render", out, "--bogus"}},
      {2, 0, 0, "The following argument was not expected: picture.png", {"picture.png"}},
      {2, 0, 0, "--background: \"2,0,0\" is not three numbers r,g,b, each from 0 to 1",
       {"--render", out, "--background", "2,0,0"}},
      {2, 0, 0, "--texture-color: \"0,-0.5,0\" is not three numbers r,g,b",
       {"--render", out, "--diffuse-color", "0,-0.5,0"}},
      {2, 0, 0, "--seed: \"\"", {"--render", out, "--seed", ""}},
      {0, 16, 16, "", {"--render", out, "--size", "16x16", "--seed", "-1", "--seed", "4294967295"}},
  };
  for (const auto& row : rows) {
    const ProgramRun run = Glintara(row.arguments);
    EXPECT_EQ(row.status, run.status) << row.arguments.back() << ": " << run.err;
    if (row.status == 0) {
      const Picture picture = Decode(out);
      EXPECT_EQ(row.width, picture.width) << row.arguments.back();
      EXPECT_EQ(row.height, picture.height) << row.arguments.back();
      EXPECT_EQ(std::vector<std::string>{"out.png"}, folder.Entries()) << row.arguments.back();
      std::filesystem::remove(out);
    } else {
      EXPECT_NE(std::string::npos, run.err.find(row.message)) << run.err;
      EXPECT_NE(std::string::npos, run.err.find("Usage: glintara")) << run.err;
      EXPECT_EQ(std::vector<std::string>{}, folder.Entries()) << row.message;
    }
  }
}

// --help: the usage says the window opens without arguments, and each option of the table is
// shown with its value's form (R,G,B for a colour) and its default, the foam one too where the
// mode changes it.
// --time T: the still at that moment, the text moved, hopped and faded that far into the
// second, as the same text put there from the start shows it.
TEST(CommandLineTest, TimeGivesTheStillAtThatMomentOfTheSecond) {
  TempFolder folder;
  const std::string at = folder.Path("at.png"), placed = folder.Path("placed.png");
  // Placed by the scene: a fitted frame would fit each picture's own motion.
  const std::vector<std::string> common{"--size", "64x48", "--rotation", "0,0,0", "--frame", "scene"};
  const struct {
    std::vector<std::string> atMoment;  // besides the common arguments
    std::vector<std::string> fromStart;
  } rows[] = {
      {{"--time", "0.25", "--move", "0.8,0,-1", "--accum", "none"},
       {"--position", "0.2,0,-0.25", "--move", "0,0,0", "--accum", "none"}},
      {{"--time", "1", "--move", "0.8,0,-1", "--accum", "none"},
       {"--position", "0.8,0,-1", "--move", "0,0,0", "--accum", "none"}},
      {{"--time", "0.5", "--move", "0,0,0", "--jump", "0,0.6,0", "--accum", "none"},
       {"--position", "0,0.6,0", "--move", "0,0,0", "--accum", "none"}},
      {{"--time", "0.5", "--move", "0,0,0"},
       {"--object-color", "0.45,0.45,0.4", "--move", "0,0,0", "--accum", "none"}},
  };
  std::vector<std::array<int, 2>> everywhere;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) everywhere.push_back({x, y});
  const auto worst = [&](const std::string& a, const std::string& b) {
    const Decoded da = DecodeImage(a, everywhere), db = DecodeImage(b, everywhere);
    int w = 0;
    for (std::size_t i = 0; i < da.spots.size() && i < db.spots.size(); ++i)
      for (int c = 0; c < 3; ++c) w = std::max(w, std::abs(da.spots[i][c] - db.spots[i][c]));
    return da.spots.size() == everywhere.size() && db.spots.size() == everywhere.size() ? w : 256;
  };
  for (const auto& row : rows) {
    std::vector<std::string> a{"--render", at}, b{"--render", placed, "--time", "0"};
    a.insert(a.end(), common.begin(), common.end());
    a.insert(a.end(), row.atMoment.begin(), row.atMoment.end());
    b.insert(b.end(), common.begin(), common.end());
    b.insert(b.end(), row.fromStart.begin(), row.fromStart.end());
    ASSERT_EQ(0, Glintara(a).status) << row.atMoment[1];
    ASSERT_EQ(0, Glintara(b).status) << row.atMoment[1];
    EXPECT_LE(worst(at, placed), 3) << "--time " << row.atMoment[1] << " " << row.atMoment[3];
    a[a.size() - row.atMoment.size() + 1] = "0";  // the same scene at its start
    ASSERT_EQ(0, Glintara(a).status);
    EXPECT_GT(worst(at, placed), 40) << "--time " << row.atMoment[1] << " " << row.atMoment[3] << ": the start";
  }
}

TEST(CommandLineTest, HelpShowsEveryOptionWithItsDefault) {
  const ProgramRun run = Glintara({"--help"});
  ASSERT_EQ(0, run.status);
  EXPECT_NE(std::string::npos, run.out.find("glintara                                  opens the window")) << run.out;
  std::istringstream lines(run.out);
  std::vector<std::string> entries;  // an option's line and its wrapped description
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("  -")) entries.push_back(line);
    else if (!entries.empty() && line.starts_with("    ")) entries.back() += line;
  }
  for (const TParameter& row : Parameters()) {
    if (row.option.empty()) continue;
    const std::string names(row.option);
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [&](const std::string& e) { return e.starts_with("  " + names + " "); });
    ASSERT_NE(entries.end(), entry) << names << "\n" << run.out;
    if (row.kind == TParameterKind::colour) {
      EXPECT_NE(std::string::npos, entry->find(names + " R,G,B")) << *entry;
    }
    // The command line's own default where the row has one (a fitted, centred title card).
    const std::string value = ParameterText(row, row.commandLineDefault.value_or(row.defaultValue));
    if (row.given != nullptr) continue;  // its help says what leaving it out does
    if (value.empty() && (row.kind == TParameterKind::text || row.kind == TParameterKind::file)) continue;  // none
    const std::string shown = row.kind == TParameterKind::flag ? "default: " + std::string(row.name) + " " + value
                                                               : "(default " + value;
    EXPECT_NE(std::string::npos, entry->find(shown)) << *entry;
    if (row.foamDefault && ParameterText(row, *row.foamDefault) != value) {
      EXPECT_NE(std::string::npos, entry->find("foam " + ParameterText(row, *row.foamDefault))) << *entry;
    }
  }
}

// A run loads only the libraries it uses: the dynamic loader's own report (LD_DEBUG, written
// to files of its own, as it is long) names neither GTK nor wxWidgets for a picture, a mesh,
// an animation, the help or a refused option, while the same report of a start without
// arguments, which hands over to the window program, names both; and only an animation that
// FFmpeg, libwebp or giflib writes loads those (numbered PNG frames do not).
TEST(CommandLineTest, EachRunLoadsOnlyTheLibrariesItUses) {
  TempFolder folder;
  const struct {
    bool toolkit;     // GTK and wxWidgets loaded
    bool animation;   // FFmpeg's, libwebp's and giflib's libraries loaded
    std::vector<std::string> arguments;
  } rows[] = {
      {false, false, {"--render", folder.Path("picture.png"), "--size", "1x1"}},
      {false, false, {"--mesh", folder.Path("text.stl")}},
      {false, true, {"--animate", folder.Path("motion.mp4"), "--size", "16x16", "--fps", "2"}},
      {false, true, {"--animate", folder.Path("motion.gif"), "--size", "16x16", "--fps", "2"}},
      {false, false, {"--animate", folder.Path("frame%02d.png"), "--size", "16x16", "--fps", "2"}},
      {false, false, {"--help"}},
      {false, false, {"--no-such-option"}},
      {true, false, {}},  // the window, which then finds no display
  };
  int run = 0;
  for (const auto& row : rows) {
    const std::string report = folder.Path("loader-" + std::to_string(++run));
    Glintara(row.arguments, {"LD_DEBUG=libs", "LD_DEBUG_OUTPUT=" + report});
    std::string loaded;  // the report's files, one per process
    for (const std::string& name : folder.Entries()) {
      if (name.rfind("loader-" + std::to_string(run) + ".", 0) != 0) continue;
      std::ifstream file(folder.Path(name));
      loaded.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    const std::string what = row.arguments.empty() ? "no arguments" : row.arguments[0] + " " + row.arguments[1];
    ASSERT_NE(std::string::npos, loaded.find("libc.so")) << what << ": no report of the loader";
    EXPECT_EQ(row.toolkit, loaded.find("libgtk-3.so") != std::string::npos) << what;
    EXPECT_EQ(row.toolkit, loaded.find("libwx_") != std::string::npos) << what;
    for (const char* library : {"libavcodec.so", "libwebpmux.so", "libgif.so"})
      EXPECT_EQ(row.animation, loaded.find(library) != std::string::npos) << what << ": " << library;
  }
}

std::string ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A face not installed, asked for with a style, is drawn with a substitute of that style: the
// note names it, and the picture is that of the same query as a fontconfig pattern.
TEST(CommandLineTest, TheSubstituteOfAnUnknownFaceKeepsItsStyle) {
  TempFolder folder;
  const struct {
    const char* query;
    const char* pattern;  // the same ask in fontconfig's words
    const char* style;    // in the note
  } rows[] = {
      {"NoSuchFontXYZ Bold", "NoSuchFontXYZ:bold", " Bold\""},
      {"NoSuchFontXYZ Bold Italic", "NoSuchFontXYZ:bold:italic", " Bold Italic\""},
      {"NoSuchFontXYZ", "NoSuchFontXYZ", " Regular\""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.query);
    const ProgramRun named = Glintara({"--render", folder.Path("named.png"), "--size", "96x64", "--font", row.query});
    const ProgramRun pattern =
        Glintara({"--render", folder.Path("pattern.png"), "--size", "96x64", "--font", row.pattern});
    EXPECT_EQ(0, named.status) << named.err;
    EXPECT_NE(std::string::npos, named.err.find(row.style)) << named.err;
    EXPECT_EQ(ReadBytes(folder.Path("pattern.png")), ReadBytes(folder.Path("named.png")));
  }
}

}  // namespace
}  // namespace glintara::test

namespace glintara::test {
namespace {

// The title card of one command: by default the text's whole motion is fitted, centred, with
// the margin kept (a few pixels of anti-aliased edge aside), whatever the aspect.
TEST(CommandLineTest, ADefaultPictureIsAWholeCentredTitleCard) {
  TempFolder folder;
  const struct {
    int width, height;
  } sizes[] = {{640, 240}, {240, 640}};
  for (const auto& size : sizes) {
    const std::string path = folder.Path("card" + std::to_string(size.width) + ".png");
    const ProgramRun run = Glintara({"--render", path, "--text", "Happy New Year 2027", "--size",
                                     std::to_string(size.width) + "x" + std::to_string(size.height)});
    ASSERT_EQ(0, run.status) << run.err;
    const Picture p = Decode(path);
    const double clear = 0.06 * std::min(size.width, size.height) - 1;
    EXPECT_GE(p.x0, clear);
    EXPECT_GE(p.y0, clear);
    EXPECT_LE(p.x1, size.width - clear);
    EXPECT_LE(p.y1, size.height - clear);
    EXPECT_NEAR((p.x0 + p.x1) / 2.0, size.width / 2.0, 0.05 * size.width);
    EXPECT_NEAR((p.y0 + p.y1) / 2.0, size.height / 2.0, 0.05 * size.height);
  }
}

// A face asked for and not installed is drawn with fontconfig's substitute, named on standard
// error; the picture is written (exit 0). An installed face, a style of it, and the default
// face say nothing.
TEST(CommandLineTest, AnUnknownFaceNamesItsSubstitute) {
  TempFolder folder;
  const struct {
    bool noted;
    std::vector<std::string> options;
  } rows[] = {
      {true, {"--font", "NoSuchFontXYZ"}},
      {false, {"--font", "DejaVu Serif Bold"}},
      {false, {"--font", "DejaVu Serif:bold"}},
      {false, {}},
  };
  for (const auto& row : rows) {
    std::vector<std::string> options{"--render", folder.Path("face.png"), "--size", "64x64"};
    options.insert(options.end(), row.options.begin(), row.options.end());
    const ProgramRun run = Glintara(options);
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_EQ(row.noted, run.err.find("\"NoSuchFontXYZ\": drawn with \"") != std::string::npos) << run.err;
    if (!row.noted) {
      EXPECT_EQ("", run.err);
    }
  }
}

}  // namespace
}  // namespace glintara::test

namespace glintara::test {
namespace {

// The exit status of the program run by the shell with `input` as its standard input and its
// standard error in `err`.
int GlintaraWithInput(const std::string& arguments, const std::string& inputFile, const std::string& errFile) {
  const std::string command = std::string("env -u DISPLAY ") + GLINTARA_APP_PATH + " " + arguments + " < '" + inputFile +
                              "' 2> '" + errFile + "'";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// --text-file reads the text from a file or, for "-", from standard input: the same picture as
// --text of the same text. Bytes that are not UTF-8 are refused naming the first one's offset,
// with nothing written (exit 2).
TEST(CommandLineTest, TheTextComesFromAFileOrStandardInput) {
  TempFolder folder;
  const std::string text = "Happy\nNew Year";
  const std::string textFile = folder.Path("text.txt"), badFile = folder.Path("bad.txt"), err = folder.Path("err");
  std::ofstream(textFile, std::ios::binary) << text;
  std::ofstream(badFile, std::ios::binary) << "Happy \xC3\x28 day";
  ASSERT_EQ(0, Glintara({"--render", folder.Path("given.png"), "--size", "200x120", "--text", text}).status);
  const struct {
    int status;
    const char* why;  // in the message; empty: none
    std::string options, input;
  } rows[] = {
      {0, "", "--text-file '" + textFile + "'", "/dev/null"},
      {0, "", "--text-file -", textFile},
      {2, "byte 6 (0xC3)", "--text-file -", badFile},
      {2, "byte 6 (0xC3)", "--text-file '" + badFile + "'", "/dev/null"},
      {2, "cannot be read", "--text-file '" + folder.Path("none.txt") + "'", "/dev/null"},
      {2, "is empty", "--text-file -", "/dev/null"},
  };
  for (const auto& row : rows) {
    const std::string out = folder.Path("read.png");
    std::remove(out.c_str());
    EXPECT_EQ(row.status, GlintaraWithInput("--render '" + out + "' --size 200x120 " + row.options, row.input, err))
        << row.options;
    EXPECT_NE(std::string::npos, FileBytes(err).find(row.why)) << FileBytes(err);
    if (row.status == 0) {
      EXPECT_EQ(FileBytes(folder.Path("given.png")), FileBytes(out)) << row.options;
    } else {
      EXPECT_FALSE(std::filesystem::exists(out)) << row.options;
    }
  }
}

}  // namespace
}  // namespace glintara::test

namespace glintara::test {
namespace {

// What the program shows on a terminal (a pseudo-terminal made by script(1)), both streams.
std::string OnATerminal(const std::string& arguments) {
  const std::string command = std::string("env -u DISPLAY GLINTARA_PROGRESS_AFTER=0 script -qec \"") + GLINTARA_APP_PATH + " " + arguments +
                              "\" /dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  std::string text;
  char buffer[4096];
  while (pipe != nullptr && fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
  if (pipe != nullptr) pclose(pipe);
  return text;
}

// A picture shows, on a terminal, one line counting its samples up to all of them once it has
// run longer than its delay (none here, so the test does not hang on the machine's speed); --quiet shows none (and off a terminal none shows: see the
// empty standard error of the other tests).
TEST(CommandLineTest, ALongPictureShowsItsProgressOnATerminal) {
  TempFolder folder;
  const std::string slow = "--render '" + folder.Path("slow.png") + "' --size 960x540 --subdivisions 200 --accum linear";
  const struct {
    bool shown;
    std::string arguments;
  } rows[] = {{true, slow}, {false, slow + " --quiet"}};
  for (const auto& row : rows) {
    const std::string shown = OnATerminal(row.arguments);
    EXPECT_EQ(row.shown, shown.find("of 201") != std::string::npos) << shown.substr(0, 400);
    EXPECT_EQ(row.shown, shown.find("Sample 201 of 201") != std::string::npos) << shown.substr(0, 400);
    EXPECT_TRUE(std::filesystem::exists(folder.Path("slow.png")));
  }
}

// Installed under any prefix, the program loads the animation and mesh writers installed
// beside it (under that prefix, not the build tree's nor another installation's) and writes
// with them.
TEST(CommandLineTest, TheInstalledProgramLoadsTheModulesInstalledWithIt) {
  TempFolder folder;
  const std::string prefix = folder.Path("prefix");
  const std::string install = "'" + std::string(GLINTARA_CMAKE) + "' --install '" + GLINTARA_BUILD_DIR +
                              "' --prefix '" + prefix + "' >/dev/null 2>&1";
  ASSERT_EQ(0, std::system(install.c_str())) << install;
  const struct {
    std::vector<std::string> arguments;
    const char* module;
  } rows[] = {
      {{"--animate", folder.Path("motion.gif"), "--size", "16x16", "--fps", "2"}, "glintara_animation_formats.so"},
      {{"--mesh", folder.Path("letters.glb")}, "glintara_mesh_formats.so"},
  };
  int run = 0;
  for (const auto& row : rows) {
    const std::string report = folder.Path("loader-" + std::to_string(++run));
    const ProgramRun result = Glintara(row.arguments, {"LD_DEBUG=libs", "LD_DEBUG_OUTPUT=" + report}, prefix + "/bin/glintara");
    EXPECT_EQ(0, result.status) << result.err;
    EXPECT_TRUE(std::filesystem::exists(row.arguments[1]));
    std::string loaded;
    for (const std::string& name : folder.Entries()) {
      if (name.rfind("loader-" + std::to_string(run) + ".", 0) != 0) continue;
      std::ifstream file(folder.Path(name));
      loaded.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    std::string started;  // the loader's line starting the module
    std::istringstream lines(loaded);
    for (std::string line; std::getline(lines, line);) {
      if (line.find("calling init: ") != std::string::npos && line.find(row.module) != std::string::npos) started = line;
    }
    EXPECT_NE(std::string::npos, started.find("calling init: " + prefix + "/")) << row.module << ": " << started;
  }
}

}  // namespace
}  // namespace glintara::test
