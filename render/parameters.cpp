// The rows of the parameter table, and what follows from them alone: the picture input's and
// the settings rows' defaults, and a value written as the command line takes it.
#include "render/parameters.h"

#include "render/accum_weights.h"
#include "render/mode_defaults.h"
#include "render/offscreen_frame.h"
#include "render/picture_input.h"

#include <cassert>
#include <charconv>
#include <cstdint>
#include <limits>

// The rows name only the fields they set; the others keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace glintara {
namespace {

using enum TParameterKind;

// Bounds of the rows with three signed numbers. They are written as doubles but end in float
// fields, and a double beyond the float range has no defined conversion, so least and most stop at
// the last finite float on each side.
constexpr double kLargestFloat = std::numeric_limits<float>::max();
// The value is 4294967295. A double holds whole numbers exactly up to 2^53, so a 32-bit seed
// passes through TParameterValue without losing a digit.
constexpr double kLargestSeed = std::numeric_limits<std::uint32_t>::max();

// One number in the first slot, with the other slots zero and the text empty. Integers, flags (0
// or 1) and choices (the index into the row's choices) share this form, so one value type serves
// every numeric kind.
TParameterValue Number(double value) { return {{value, 0, 0}, {}}; }
// Three numbers in the order the setters read them. A size uses the first two and leaves the third
// 0, as in the 320 by 428 default.
TParameterValue Triple(double x, double y, double z) { return {{x, y, z}, {}}; }
// For text and file rows; the numbers stay zero and are not read for these kinds. A row with no
// text by default passes an empty literal, not a null pointer.
TParameterValue Text(const char* text) { return {{}, text}; }

// The Assign overloads turn a table value into a field, and the field's type picks the overload.
// This one drops any fraction toward zero (20.9 becomes 20), and the number must already fit an
// int. Choice rows come here too, their index stored as it is.
void Assign(int& member, const TParameterValue& value) { member = static_cast<int>(value.numbers[0]); }
void Assign(float& member, const TParameterValue& value) { member = static_cast<float>(value.numbers[0]); }
// No row has to bind a double field for this overload to stay: the attribute silences the
// unused-function warning an unnamed namespace would otherwise give.
[[maybe_unused]] void Assign(double& member, const TParameterValue& value) { member = value.numbers[0]; }
// Anything but zero is true, the same test ParameterText uses to write "on".
void Assign(bool& member, const TParameterValue& value) { member = value.numbers[0] != 0; }
// Seeds need an overload of their own: those above 2147483647, up to kLargestSeed, do not fit an
// int, and converting them through one would be undefined.
void Assign(std::uint32_t& member, const TParameterValue& value) {
  member = static_cast<std::uint32_t>(value.numbers[0]);
}
// Text and file rows take the text part and ignore the numbers.
void Assign(std::string& member, const TParameterValue& value) { member = value.text; }
void Assign(TVec3& member, const TParameterValue& value) {
  member = {static_cast<float>(value.numbers[0]), static_cast<float>(value.numbers[1]),
            static_cast<float>(value.numbers[2])};
}
// A colour value carries three numbers, so alpha is fixed at 1 here; 0.5, 0.5, 0.5 is stored as
// 0.5, 0.5, 0.5, 1.
void Assign(TRGBA& member, const TParameterValue& value) {
  member = {static_cast<float>(value.numbers[0]), static_cast<float>(value.numbers[1]),
            static_cast<float>(value.numbers[2]), 1};
}

// Makes one setter for each field named in the table. The field is a template argument, so the
// setter captures nothing and has the same signature as the handwritten ones below. A field whose
// type no Assign overload accepts fails to compile when its row is added.
template <auto Member>
void Bind(TPictureInput& input, const TParameterValue& value) {
  Assign(input.*Member, value);
}

// Row 0 … 6 of the settings: x, y, z (or r, g, b with alpha 1).
template <int Row>
void SetRow(TPictureInput& input, const TParameterValue& value) {
  // Points into the settings themselves, so the writes below change the input in place.
  float* components = input.settings.Row(Row);
  for (int i = 0; i < 3; ++i) components[i] = static_cast<float>(value.numbers[i]);
  // The value has no fourth number. Without this line a colour row would keep whatever alpha it
  // held before.
  if (TSceneSettings::ComponentCount(Row) == 4) components[3] = 1;
}

// The mode is stored before the call because the call reads it from the input. The call is also
// handed the settings and the background, so values meant to last must be set after the mode. The
// table keeps to this order: its mode row stands ahead of the rows for position to object colour
// and of the background.
void SetMode(TPictureInput& input, const TParameterValue& value) {
  input.mode = static_cast<int>(value.numbers[0]);
  LoadModeDefaults(input.settings, input.mode, input.background);
}

// One option fills two fields, which Bind cannot do; the third number is unused.
void SetSize(TPictureInput& input, const TParameterValue& value) {
  input.width = static_cast<int>(value.numbers[0]);
  input.height = static_cast<int>(value.numbers[1]);
}

// The clamp sits in the setter, so each weight that comes through the table passes it, the
// constructor's default of 0.25 included.
void SetFirstWeight(TPictureInput& input, const TParameterValue& value) {
  input.firstWeight = ClampFirstWeight(value.numbers[0]);
}

// The letters' depth, the same in pictures and in the text's mesh.
void SetDepth(TPictureInput& input, const TParameterValue& value) {
  // The two copies differ in precision: the picture's depth is rounded to float, while the mesh
  // receives the number as given. For 0.07 the float is about 0.0700000003. Setting one without
  // the other would let picture and mesh drift apart.
  input.depth = static_cast<float>(value.numbers[0]);
  input.meshDepth = value.numbers[0];
}

// A hook for the scheme row's given, kept apart from its set. The constructor runs set alone, so
// storing the default scheme does not turn accumulation on, whereas naming a scheme can.
void Accumulate(TPictureInput& input) { input.accumulate = true; }

// A deviation given for the letters' curves is the mesh's too; 0 leaves the mesh its own.
void MeshDeviationGiven(TPictureInput& input) {
  // Reads the field, not the value, so it must run after the row's set has stored the deviation.
  // With 0.01 stored, the mesh takes 0.01; with 0 stored, it keeps what the mesh-deviation row
  // gave it, 0.005 by default.
  if (input.deviation > 0) input.meshDeviation = input.deviation;
}

// The sign carries meaning: DrawOutlineSamples takes 0 and above as a moment of the second, and
// anything below as the whole second in one picture. Time 0 is therefore a real still, not an
// unset value.
void SetTime(TPictureInput& input, const TParameterValue& value) { input.time = value.numbers[0]; }
void SetShutter(TPictureInput& input, const TParameterValue& value) { input.shutter = value.numbers[0]; }
// The animation's encoding (image/animation_writer.h).
void SetFps(TPictureInput& input, const TParameterValue& value) { input.animation.fps = value.numbers[0]; }
// A pointer to a member of TPictureInput cannot name a field inside its animation or bevel, so
// these rows have setters of their own instead of Bind. Assign still chooses the conversion from
// the field's type.
void SetLoops(TPictureInput& input, const TParameterValue& value) { Assign(input.animation.loops, value); }
void SetQuality(TPictureInput& input, const TParameterValue& value) { Assign(input.animation.quality, value); }
void SetCrf(TPictureInput& input, const TParameterValue& value) { Assign(input.animation.crf, value); }
// The quality row's given hook. The constructor stores quality 90 through set and leaves lossless
// alone, so asking for 90 explicitly differs from the default even though the number is the same.
void Lossy(TPictureInput& input) { input.animation.lossless = false; }
void SetBevelWidth(TPictureInput& input, const TParameterValue& value) {
  input.bevel.width = static_cast<float>(value.numbers[0]);
}
void SetBevelDepth(TPictureInput& input, const TParameterValue& value) {
  input.bevel.depth = static_cast<float>(value.numbers[0]);
}
void SetBevelProfile(TPictureInput& input, const TParameterValue& value) {
  // The number is an index into the row's choices and becomes the enumerator of the same value.
  // The cast checks nothing, so the index must be in range, and reordering either list without the
  // other would draw a different profile from the one named.
  input.bevel.profile = static_cast<BevelProfile>(static_cast<int>(value.numbers[0]));
}
void SetBevelSegments(TPictureInput& input, const TParameterValue& value) {
  input.bevel.segments = static_cast<int>(value.numbers[0]);
}

// Order matters in two ways. The constructor applies the rows from top to bottom, so a later row
// overwrites what an earlier one set, and the mode must precede the settings rows and the
// background. Within a row, designated initialisers must follow the order in which TParameter
// declares its fields, or the row does not compile. Names must be unique, as Parameter stops at
// the first match.
std::vector<TParameter> MakeTable() {
  // A row may hold two defaults: a fresh TPictureInput takes defaultValue, while
  // commandLineDefault is a separate value. Align is left in the first and center in the second.
  // Ball quality is 8 and 0, the latter below the row's least of 2, so it stands outside the
  // ordinary range. Rows without a set, such as page and the window's place, describe a setting
  // that has no field in the picture input.
  return {
      {.name = "text", .option = "--text", .key = "/Text", .kind = text, .defaultValue = Text("Glintara"),
       .help = "the text (UTF-8)", .set = Bind<&TPictureInput::text>},
      {.name = "mode", .option = "--mode", .kind = choice, .defaultValue = Number(kOutlinePage),
       .choices = {"outline", "foam"}, .help = "the render mode", .set = SetMode},
      {.name = "font", .option = "--font", .key = "/Outline/Face", .kind = text,
       .defaultValue = Text("Comic Sans MS"),
       .help = "outline mode: the face: a family, \"Family Style\" as font dialogs name it, or a fontconfig pattern (\"DejaVu Serif:bold\")",
       .valueName = "FACE", .set = Bind<&TPictureInput::outlineFace>},
      {.name = "font-file", .option = "--font-file", .kind = file, .defaultValue = Text(""),
       .help = "outline mode: a font file drawn instead of --font's face", .set = Bind<&TPictureInput::fontFile>},
      {.name = "face-index", .option = "--face-index", .kind = integer, .defaultValue = Number(0), .least = 0,
       .most = 65535, .help = "outline mode: which face of a font collection --font-file draws",
       .set = Bind<&TPictureInput::faceIndex>},
      {.name = "font-variations", .option = "--font-variations", .kind = text, .defaultValue = Text(""),
       .help = "outline mode: a variable face's axes, such as wght=700,wdth=80", .valueName = "AXES",
       .set = Bind<&TPictureInput::fontVariations>},
      {.name = "lang", .option = "--lang", .kind = text, .defaultValue = Text(""),
       .help = "outline mode: the language Han characters the face lacks are drawn in (zh-cn, zh-tw, ja, ko); "
               "default: the locale's, else zh-cn",
       .valueName = "LANG", .set = Bind<&TPictureInput::lang>},
      {.name = "kerning", .option = "--no-kerning", .key = "/Outline/Kerning", .kind = flag,
       .defaultValue = Number(1), .help = "outline mode: letters set by their advances alone, not kerned",
       .set = Bind<&TPictureInput::kerning>},
      {.name = "align", .option = "--align", .kind = choice, .defaultValue = Number(alignLeft),
       .commandLineDefault = Number(alignCenter), .choices = {"left", "center", "right"},
       .help = "outline mode: how the lines stand against each other (right-to-left lines mirrored)",
       .set = Bind<&TPictureInput::align>},
      {.name = "line-spacing", .option = "--line-spacing", .kind = number, .defaultValue = Number(0), .least = 0,
       .most = 100, .help = "outline mode: baseline to baseline in the face's line heights; 0: one em",
       .set = Bind<&TPictureInput::lineSpacing>},
      {.name = "letter-spacing", .option = "--letter-spacing", .kind = number, .defaultValue = Number(0),
       .least = -10, .most = 10, .help = "outline mode: em added to every letter's advance (may be negative)",
       .valueName = "EM", .set = Bind<&TPictureInput::letterSpacing>},
      {.name = "material", .option = "--material", .key = "/Outline/Material", .kind = choice,
       .defaultValue = Number(materialPlasma), .choices = {"plasma", "plain"},
       .help = "outline mode: the plasma texture, or the object colour alone", .set = Bind<&TPictureInput::material>},
      {.name = "depth", .option = "--depth", .kind = number, .defaultValue = Number(0.07), .least = 0.0001,
       .most = 100, .help = "outline mode and mesh: the letters' depth", .valueName = "EM", .set = SetDepth},
      {.name = "deviation", .option = "--deviation", .kind = number, .defaultValue = Number(0), .least = 0,
       .most = 1,
       .help = "outline mode: largest distance of the letters' polygons from their curves; 0: half a pixel at "
               "the size drawn (a mesh: 0.005 em)",
       .valueName = "EM", .set = Bind<&TPictureInput::deviation>, .given = MeshDeviationGiven},
      {.name = "frame", .option = "--frame", .key = "/Outline/Frame", .kind = choice, .defaultValue = Number(frameScene),
       .commandLineDefault = Number(frameFit), .choices = {"scene", "fit"},
       .help = "fit: the text's whole second of motion fills the picture, centred; scene: placed by the scene",
       .set = Bind<&TPictureInput::frame>},
      {.name = "margin", .option = "--margin", .kind = number, .defaultValue = Number(0.06), .least = 0, .most = 0.45,
       .help = "with --frame fit: the space kept clear round the text, a fraction of the shorter side",
       .set = Bind<&TPictureInput::margin>},
      // The choices in BevelProfile's order. The width and the profile are the Glintara page's
      // "Bevel" controls and saved; the depth and the segments have no control.
      {.name = "bevel", .option = "--bevel", .key = "/Outline/Bevel", .kind = number, .defaultValue = Number(0),
       .least = 0, .most = BevelStyle::kLargestWidth,
       .help = "outline mode: bevel width in em: the faces shrink inward, the outline stays (0: none)",
       .valueName = "WIDTH", .set = SetBevelWidth},
      {.name = "bevel-depth", .option = "--bevel-depth", .kind = number,
       .defaultValue = Number(0), .least = 0, .most = BevelStyle::kLargestWidth,
       .help = "outline mode: how far each bevel reaches into the depth, em (0: the width; at most 2/5 of the depth)",
       .valueName = "DEPTH", .set = SetBevelDepth},
      {.name = "bevel-profile", .option = "--bevel-profile", .key = "/Outline/BevelProfile", .kind = choice,
       .defaultValue = Number(0), .choices = {"round", "chamfer", "step"},
       .help = "outline mode: the bevel's cross-section", .valueName = "PROFILE", .set = SetBevelProfile},
      {.name = "bevel-segments", .option = "--bevel-segments", .kind = integer,
       .defaultValue = Number(4), .least = 1, .most = BevelStyle::kLargestSegments,
       .help = "outline mode: rings of a round bevel (at most: pictures take fewer where the deviation hides "
               "them), steps of a step one",
       .set = SetBevelSegments},
      {.name = "vector-font", .option = "--vector-font", .key = "/Foam/FontFile", .kind = file,
       .defaultValue = Text("electro.fnt"), .help = "foam mode: the vector font file",
       .set = Bind<&TPictureInput::foamFontFile>},
      {.name = "size", .option = "--size", .kind = size, .defaultValue = Triple(320, 428, 0), .least = 1,
       .most = kLargestPictureSide, .help = "picture size in pixels", .set = SetSize},
      {.name = "subdivisions", .option = "--subdivisions", .key = "/Outline/Subdivisions", .kind = integer,
       .defaultValue = Number(20), .least = 1, .most = 1000, .help = "outline mode: samples per frame minus 1",
       .set = Bind<&TPictureInput::subdivisions>},
      {.name = "scheme", .option = "--accum", .key = "/Outline/Scheme", .kind = choice,
       .defaultValue = Number(accumNone), .choices = {"none", "selected-first", "linear", "exponent"},
       .help = "outline mode: motion blur with these weights (default: no motion blur)",
       .valueName = "SCHEME", .set = Bind<&TPictureInput::scheme>, .given = Accumulate},
      {.name = "first-weight", .option = "--first-weight", .key = "/Outline/FirstWeight", .kind = number,
       .defaultValue = Number(0.25), .least = 0, .most = 1, .help = "weight of the first pass",
       .set = SetFirstWeight},
      // Below 0 the picture is the whole second, as without the option.
      {.name = "time", .option = "--time", .kind = number, .defaultValue = Number(-1), .least = -1, .most = 1,
       .help = "outline mode: a sharp still at this moment of the animation's second, in seconds; "
               "-1: the whole second in one picture",
       .valueName = "SECONDS", .set = SetTime},
      {.name = "shutter", .option = "--shutter", .kind = number,
       .defaultValue = Number(0.5), .least = 0, .most = 1,
       .help = "animation frames: the part of the frame interval that each frame's samples spread over "
               "(0: sharp)",
       .set = SetShutter},
      {.name = "position", .option = "--position", .key = "Row0", .kind = vector, .defaultValue = Triple(0, 0, 0),
       .settingsRow = 0, .foamDefault = Triple(0, 0, 0), .least = -kLargestFloat, .most = kLargestFloat,
       .help = "row 0: position", .set = SetRow<0>},
      {.name = "move", .option = "--move,--balls-deviation", .key = "Row1", .kind = vector,
       .defaultValue = Triple(0, 0, -1), .settingsRow = 1, .foamDefault = Triple(0.05, 0.05, 0.05),
       .least = -kLargestFloat, .most = kLargestFloat,
       .help = "row 1: move vector (outline), balls deviation (foam)", .set = SetRow<1>},
      // The foam mode keeps the rotation's z as it was (20 from the start).
      {.name = "rotation", .option = "--rotation,--radius", .key = "Row2", .kind = vector,
       .defaultValue = Triple(0, 0, 20), .settingsRow = 2, .foamDefault = Triple(0.08, 0.13, 20),
       .least = -kLargestFloat, .most = kLargestFloat,
       .help = "row 2: rotation vector in degrees (outline), min and max radius (foam)", .set = SetRow<2>},
      {.name = "jump", .option = "--jump,--shininess", .key = "Row3", .kind = vector, .defaultValue = Triple(0, 0, 0),
       .settingsRow = 3, .foamDefault = Triple(10, 0, 0), .least = -kLargestFloat, .most = kLargestFloat,
       .help = "row 3: jump vector (outline), specular shininess (foam)", .set = SetRow<3>},
      {.name = "letter-scale", .option = "--letter-scale", .key = "Row4", .kind = vector,
       .defaultValue = Triple(1.5, 1.5, 1.5), .settingsRow = 4, .foamDefault = Triple(1.5, 1.5, 1.5),
       .least = -kLargestFloat, .most = kLargestFloat, .help = "row 4: letter scale", .set = SetRow<4>},
      {.name = "texture-color", .option = "--texture-color,--diffuse-color", .key = "Row5", .kind = colour,
       .defaultValue = Triple(0.8, 0.8, 0.8), .settingsRow = 5, .foamDefault = Triple(0.5, 0.5, 0.5), .least = 0,
       .most = 1, .help = "row 5: texture colour (outline), ambient and diffuse (foam)", .set = SetRow<5>},
      {.name = "object-color", .option = "--object-color,--specular-color", .key = "Row6", .kind = colour,
       .defaultValue = Triple(0.8, 0.8, 0.8), .settingsRow = 6, .foamDefault = Triple(0.8, 0.2, 0.2), .least = 0,
       .most = 1, .help = "row 6: object colour (outline), specular colour (foam)", .set = SetRow<6>},
      {.name = "background", .option = "--background", .key = "/Background/Color", .kind = colour,
       .defaultValue = Triple(0, 0, 0), .least = 0, .most = 1, .help = "background colour",
       .set = Bind<&TPictureInput::background>},
      {.name = "kind", .option = "--kind", .key = "/Foam/Kind", .kind = choice, .defaultValue = Number(ballKindBalls),
       .choices = {"balls", "cubes", "tetrahedrons"}, .help = "foam mode: the shape of the balls",
       .set = Bind<&TPictureInput::kind>},
      {.name = "multicolored", .option = "--multicolored", .key = "/Foam/Multicolored", .kind = flag,
       .defaultValue = Number(0), .help = "foam mode: a colour walk from ball to ball",
       .set = Bind<&TPictureInput::multicolored>},
      {.name = "balls-per-unit", .option = "--balls-per-unit", .key = "/Foam/BallsPerUnit", .kind = integer,
       .defaultValue = Number(10), .least = 1, .most = 200, .help = "foam mode: balls per unit of stroke",
       .set = Bind<&TPictureInput::ballsPerUnit>},
      {.name = "ball-quality", .option = "--ball-quality", .key = "/Foam/Quality", .kind = integer,
       .defaultValue = Number(8), .commandLineDefault = Number(0), .least = 2, .most = 40,
       .help = "foam mode: ball tessellation; 0, the command line's default: enough for the balls' size on "
               "the picture",
       .set = Bind<&TPictureInput::ballQuality>},
      {.name = "view", .option = "--view", .kind = vector, .defaultValue = Triple(0, -10, 0),
       .least = -kLargestFloat, .most = kLargestFloat, .help = "view angles about x, y, z in degrees",
       .set = Bind<&TPictureInput::view>},
      {.name = "antialias", .option = "--no-antialias", .kind = flag, .defaultValue = Number(1),
       .help = "jagged edges: one sample per pixel, no sub-pixel jitter of the blur",
       .set = Bind<&TPictureInput::antialias>},
      {.name = "transparent", .option = "--transparent", .kind = flag, .defaultValue = Number(0),
       .help = "a transparent background (PNG and TIFF)", .set = Bind<&TPictureInput::transparent>},
      {.name = "seed", .option = "--seed", .kind = integer, .defaultValue = Number(1), .least = 0,
       .most = kLargestSeed, .help = "seed of the random generator; the same seed gives the same picture",
       .set = Bind<&TPictureInput::seed>},
      // How an animation is encoded.
      {.name = "fps", .option = "--fps", .kind = number, .defaultValue = Number(30), .least = 0.01, .most = 1000,
       .help = "animation: frames per second", .set = SetFps},
      {.name = "duration", .option = "--duration", .kind = number, .defaultValue = Number(1), .least = 0.001,
       .most = 86400, .help = "animation: its length in seconds; the scene's second repeats past 1",
       .valueName = "SECONDS", .set = Bind<&TPictureInput::duration>},
      {.name = "loop", .option = "--loop", .kind = integer, .defaultValue = Number(0), .least = 0, .most = 65535,
       .help = "WebP and GIF animation: times it is played, 0 for ever", .set = SetLoops},
      {.name = "quality", .option = "--quality", .kind = integer, .defaultValue = Number(90), .least = 0, .most = 100,
       .help = "WebP animation: lossy at this quality, 0 (smallest) to 100 (best); lossless without it",
       .set = SetQuality, .given = Lossy},
      {.name = "crf", .option = "--crf", .kind = integer, .defaultValue = Number(20), .least = 0, .most = 51,
       .help = "MP4 animation: the constant rate factor, 0 (lossless) to 51 (smallest)", .set = SetCrf},
      {.name = "quiet", .option = "--quiet", .kind = flag, .defaultValue = Number(0),
       .help = "no progress line on the terminal", .set = Bind<&TPictureInput::quiet>},
      // The text's mesh (--mesh).
      {.name = "mesh-height", .option = "--height", .kind = number, .defaultValue = Number(10), .least = 0.001,
       .most = 100000, .help = "mesh: the em height in millimetres", .valueName = "MM",
       .set = Bind<&TPictureInput::meshHeight>},
      // The mesh's deviation when --deviation is not given (or 0); given, --deviation sets it too.
      {.name = "mesh-deviation", .kind = number, .defaultValue = Number(0.005), .least = 0.0002, .most = 0.5,
       .help = "mesh: the largest distance from the true letter outlines, in em", .valueName = "EM",
       .set = Bind<&TPictureInput::meshDeviation>},
      // The window's own settings.
      {.name = "page", .key = "/Page", .kind = integer, .defaultValue = Number(kOutlinePage), .least = kOutlinePage,
       .most = kBackgroundPage, .help = "the page shown: outline, foam or background"},
      {.name = "accumulate", .key = "/Outline/Accum", .kind = flag, .defaultValue = Number(0),
       .help = "motion blur (\"Accum\")", .set = Bind<&TPictureInput::accumulate>},
      {.name = "outline-font-file", .key = "/Outline/FontFile", .kind = file, .defaultValue = Text(""),
       .help = "the file the outline face comes from; empty: an installed face"},
      {.name = "export-folder", .key = "/Export/Folder", .kind = file, .defaultValue = Text(""),
       .help = "the folder the save dialog starts in"},
      // The window's place: without one in the file the window places itself (no default).
      {.name = "window-x", .key = "/Window/X", .kind = integer, .least = -100000, .most = 100000,
       .help = "the window's left edge, pixels"},
      {.name = "window-y", .key = "/Window/Y", .kind = integer, .least = -100000, .most = 100000,
       .help = "the window's top edge, pixels"},
      {.name = "window-width", .key = "/Window/Width", .kind = integer, .least = 1, .most = 100000,
       .help = "the window's width, pixels"},
      {.name = "window-height", .key = "/Window/Height", .kind = integer, .least = 1, .most = 100000,
       .help = "the window's height, pixels"},
      {.name = "window-maximized", .key = "/Window/Maximized", .kind = flag, .defaultValue = Number(0),
       .help = "the window maximised"},
  };
}

// Writes the shortest text that reads back as exactly the same double, with a point for the
// decimals whatever the locale. A locale's decimal comma would clash with the commas that separate
// a vector's numbers.
std::string NumberText(double value) {
  // The longest shortest form of a double has 24 characters (sign, 17 digits, point and a
  // three-digit exponent), so the buffer cannot run out and the error code needs no look.
  char text[32];
  // With no format given, the shorter of fixed and scientific notation is taken, and fixed on a
  // tie: 20 gives 20, 0.005 gives 0.005, and 100000 gives 1e+05.
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  // to_chars writes no terminating zero, so the string is bounded by the end pointer.
  return std::string(text, end);
}

}  // namespace

const std::vector<TParameter>& Parameters() {
  // Built on the first call, once even when several threads arrive together, so code running
  // during static initialisation can use the table too. MakeTable must not construct a
  // TPictureInput or TSceneSettings: their constructors call back here, and re-entering the
  // initialisation of a static is undefined.
  static const std::vector<TParameter> table = MakeTable();
  return table;
}

// A linear search for the exact name, so "font" does not find "font-file". The reference points
// into the static table and stays valid as long as the table does; callers need not copy the row.
const TParameter& Parameter(std::string_view name) {
  for (const TParameter& parameter : Parameters())
    if (parameter.name == name) return parameter;
  // A string literal is a non-null pointer, so its negation is false and the assertion fails,
  // showing the words. With assertions compiled out, the first row is returned: a valid reference,
  // but to the text parameter, so a misspelt name yields the wrong row and no error.
  assert(!"no parameter of that name");
  return Parameters().front();
}

// Finds the table row that describes one row of the scene settings. The test for row >= 0 keeps a
// negative argument from matching a parameter whose settingsRow is itself negative.
const TParameter& SettingsRowParameter(int row) {
  for (const TParameter& parameter : Parameters())
    if (parameter.settingsRow == row && row >= 0) return parameter;
  assert(!"settings row outside 0 … 6");
  // As in Parameter, a build without assertions falls back to the first row, whose numbers are all
  // zero.
  return Parameters().front();
}

// The kind alone decides which part of the value is read, so the value must be of the parameter's
// kind. No range is checked: a number outside least and most is written as it stands.
std::string ParameterText(const TParameter& parameter, const TParameterValue& value) {
  switch (parameter.kind) {
    // Integers are held as doubles too, and a whole double is written without a decimal point, so
    // both kinds can share one path.
    case integer:
    case number:
      return NumberText(value.numbers[0]);
    case vector:
    case colour:
      // No spaces, so the result stays a single command-line word: the default move is 0,0,-1. A
      // colour's alpha is not written, as the setters put it back as 1.
      return NumberText(value.numbers[0]) + "," + NumberText(value.numbers[1]) + "," + NumberText(value.numbers[2]);
    case size:
      // The third number is left out; the default size reads 320x428.
      return NumberText(value.numbers[0]) + "x" + NumberText(value.numbers[1]);
    case choice: {
      // The number must not be negative, since converting a negative double to an unsigned type is
      // undefined.
      const auto index = static_cast<std::size_t>(value.numbers[0]);
      // An index past the last choice falls back to its number instead of reading beyond the list.
      // For the scheme, 2 gives linear and 4 gives 4.
      return index < parameter.choices.size() ? std::string(parameter.choices[index]) : NumberText(value.numbers[0]);
    }
    case flag:
      // Tells the state of the field, not whether the option was used: kerning reads "on" by
      // default although its option is --no-kerning.
      return value.numbers[0] != 0 ? "on" : "off";
    case text:
    case file:
      // The text goes out unchanged, with no quotes or escapes; a caller building a shell line has
      // to add them.
      return value.text;
  }
  // Reached only by a kind outside the enumeration. The switch has no default label, so a compiler
  // that checks switches can point out a kind added later without a case.
  return {};
}

// The settings member is already built by its own constructor when this body starts. The rows then
// run in table order: the mode loads its defaults first, and the settings rows and the background
// write theirs after it. Rows without a setter are skipped, and given hooks are not called, so
// defaults do not count as choices of the user.
TPictureInput::TPictureInput() {
  for (const TParameter& parameter : Parameters())
    if (parameter.set != nullptr) parameter.set(*this, parameter.defaultValue);
}

// Takes each row's defaultValue and not its foamDefault, so settings built on their own start with
// the outline mode's numbers: a letter scale of 1.5 and a rotation of 20 degrees about z.
TSceneSettings::TSceneSettings() {
  // The table needs a parameter for each row below kRowCount. One that is missing would trip the
  // assertion in SettingsRowParameter or, with assertions off, fill the row with zeros.
  for (int row = 0; row < kRowCount; ++row) {
    // A reference is enough, because the value lives in the static table and outlasts the loop.
    const TParameterValue& value = SettingsRowParameter(row).defaultValue;
    float* components = Row(row);
    // The same copy as SetRow makes. SetRow takes its row as a template argument, which a loop
    // variable cannot supply, so a change to how rows are filled has to be made in both places.
    for (int i = 0; i < 3; ++i) components[i] = static_cast<float>(value.numbers[i]);
    // Gives the colour rows an opaque start: the texture colour becomes 0.8, 0.8, 0.8, 1.
    if (ComponentCount(row) == 4) components[3] = 1;
  }
}

}  // namespace glintara
