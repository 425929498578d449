// Bevelled glyphs, extruded and read back from the real GL, are closed outward solids whose
// triangles never cross, whose widest section is the flat glyph's outline, and whose faces shrink.
#include "fonts/outline_bevel.h"
#include "fonts/outline_extruder.h"
#include "fonts/unicode_text.h"

#include "support/closed_solid.h"
#include "support/feedback_mesh.h"
#include "support/gl_fixture.h"
#include "support/true_outline.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace glintara::test {
namespace {

constexpr float kExtrusion = 0.07f;
constexpr float kDeviation = 0.01f;

struct FaceRow {
  const char* label;
  const char* pattern;  // fontconfig pattern of the face
};
// The outline solids' faces: every outline technology, hairlines, overlapping contours.
const FaceRow kFaces[] = {
    {"DejaVuSans", "DejaVu Sans:style=Book"},
    {"LiberationSerif", "Liberation Serif:style=Regular"},
    {"NotoSerifDisplay", "Noto Serif Display:style=Regular"},
    {"InterVariable", "Inter:style=Regular:variable=true"},
    {"GentiumPlus", "Gentium Plus:style=Regular"},
    {"NimbusRomanType1", "Nimbus Roman:style=Regular:fontformat=Type 1"},
    {"ComicNeue", "Comic Neue:style=Regular"},
    {"LatinModernRoman", "Latin Modern Roman:style=Regular"},
    {"EBGaramond", "EB Garamond:style=Regular"},
    {"Junicode", "Junicode Two Beta:style=Regular:width=100"},
    {"Symbola", "Symbola:style=Regular"},
};

FaceFile FindFace(const char* pattern) {
  FaceFile found;
  FcInit();
  FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  FcConfigSubstitute(nullptr, query, FcMatchPattern);
  FcDefaultSubstitute(query);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, query, &result)) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) found.path = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(match, FC_INDEX, 0, &found.index);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(query);
  return found;
}

bool Printable(int code) {
  return code > 0x20 && code != 0x7F && code != 0xA0 && (code < 0x80 || Windows1252ToUnicode(code) != 0);
}

OutlineStyle Bevelled(float width, BevelProfile profile) {
  OutlineStyle style{kDeviation, kExtrusion, WallNormals::smooth, {}};
  style.bevel.width = width;
  style.bevel.profile = profile;
  return style;
}

// Largest distance from a point of the segments `from` to the nearest of `to` (em).
double FarthestFrom(const std::vector<Segment2>& from, const std::vector<Segment2>& to) {
  auto distance = [](Point2 p, const Segment2& s) {
    const double dx = s.b[0] - s.a[0], dy = s.b[1] - s.a[1], l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((p[0] - s.a[0]) * dx + (p[1] - s.a[1]) * dy) / l2, 0.0, 1.0) : 0;
    return std::hypot(p[0] - s.a[0] - t * dx, p[1] - s.a[1] - t * dy);
  };
  double farthest = 0;
  for (const Segment2& s : from) {
    for (const Point2 p : {s.a, s.b, Point2{(s.a[0] + s.b[0]) / 2, (s.a[1] + s.b[1]) / 2}}) {
      double nearest = 1e9;
      for (const Segment2& t : to) nearest = std::min(nearest, distance(p, t));
      farthest = std::max(farthest, nearest);
    }
  }
  return to.empty() && !from.empty() ? 1e9 : farthest;
}

// What a bevelled glyph must be: a sound solid whose cut at mid-depth (the straight wall
// between the bevels) lies within the deviation of the flat glyph's outline, both ways.
std::string Judge(const ListCapture& bevelled, const ListCapture& flat) {
  const ClosedSolidReport solid = CheckClosedSolid(bevelled, -kExtrusion / 2);
  if (!solid.fault.empty()) return solid.fault;
  const std::vector<Segment2> outline = CheckClosedSolid(flat, -kExtrusion / 2).section;
  const double off = std::max(FarthestFrom(solid.section, outline), FarthestFrom(outline, solid.section));
  if (off > kDeviation) return "the mid-depth section lies " + std::to_string(off) + " em off the flat outline";
  return {};
}

struct BevelCase {
  FaceRow face;
  float width;
  BevelProfile profile;
};

void PrintTo(const BevelCase& c, std::ostream* os) {
  *os << c.face.label << " bevelled " << BevelProfileName(c.profile) << " by " << c.width << " em";
}

std::string CaseName(const ::testing::TestParamInfo<BevelCase>& info) {
  char name[96];
  std::snprintf(name, sizeof name, "%s_%s_%03d", info.param.face.label, BevelProfileName(info.param.profile),
                static_cast<int>(std::lround(info.param.width * 1000)));
  return name;
}

class BevelSolidsTest : public GLTest, public ::testing::WithParamInterface<BevelCase> {};

// Every printable glyph at 0.03 em; every fifth one, and the letters whose bevels meet
// themselves soonest, at the other widths.
TEST_P(BevelSolidsTest, GlyphsAreClosedSolidsKeepingTheirOutline) {
  const BevelCase& c = GetParam();
  const FaceFile face = FindFace(c.face.pattern);
  ASSERT_FALSE(face.path.empty()) << c.face.pattern;
  const GLuint base = glGenLists(256), flat = glGenLists(256);
  std::string error;
  ASSERT_TRUE(CompileOutlineLists(face, base, Bevelled(c.width, c.profile), &error)) << error;
  ASSERT_TRUE(CompileOutlineLists(face, flat, Bevelled(0, c.profile), &error)) << error;
  int printable = 0;
  for (int code = 0; code < 256; ++code) {
    if (!Printable(code)) continue;
    const bool sampled = c.width == 0.03f || printable++ % 5 == 0 || std::strchr("eGgsW%&@8", code) != nullptr;
    if (!sampled) continue;
    const TrueGlyph truth = LoadTrueGlyph(face.path, face.index, Windows1252ToUnicode(code));
    ASSERT_TRUE(truth.loaded);
    if (truth.contours.empty()) continue;
    EXPECT_EQ("", Judge(CaptureList(base + code), CaptureList(flat + code)))
        << c.face.label << " (" << face.path << ") code " << code << " U+" << std::hex
        << unsigned(Windows1252ToUnicode(code));
  }
  glDeleteLists(base, 256);
  glDeleteLists(flat, 256);
}

std::vector<BevelCase> AllCases() {
  std::vector<BevelCase> cases;
  for (const FaceRow& face : kFaces) {
    for (const float width : {0.01f, 0.03f, 0.2f}) {
      for (const BevelProfile profile : {BevelProfile::round, BevelProfile::chamfer}) cases.push_back({face, width, profile});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Faces, BevelSolidsTest, ::testing::ValuesIn(AllCases()), CaseName);

// Glyphs beyond the code page, made one at a time as shaped text makes them: a sample of
// Chinese, Arabic and Devanagari letters, thin joins and dense strokes among them.
class ScriptBevelTest : public GLTest, public ::testing::WithParamInterface<BevelCase> {};

TEST_P(ScriptBevelTest, ShapedGlyphsAreClosedSolidsKeepingTheirOutline) {
  const BevelCase& c = GetParam();
  const FaceFile face = FindFace(c.face.pattern);
  ASSERT_FALSE(face.path.empty()) << c.face.pattern;
  const struct {
    const char* pattern;
    std::u32string letters;
  } scripts[] = {
      {"Noto Sans CJK SC:style=Regular", U"漢字書龍鬱國"},
      {"Noto Sans Arabic:style=Regular", U"بشهعكلا"},
      {"Noto Sans Devanagari:style=Regular", U"कषञॐदह"},
  };
  for (const auto& script : scripts) {
    if (std::strcmp(script.pattern, c.face.pattern) != 0) continue;
    GlyphExtruder bevelled(face, Bevelled(c.width, c.profile)), flat(face, Bevelled(0, c.profile));
    ASSERT_TRUE(bevelled.Ready()) << bevelled.Error();
    const GLuint list = glGenLists(2);
    for (const char32_t letter : script.letters) {
      const TrueGlyph truth = LoadTrueGlyph(face.path, face.index, letter);
      ASSERT_TRUE(truth.loaded);
      ASSERT_NE(0u, truth.glyphIndex) << c.face.label << " U+" << std::hex << unsigned(letter);
      std::string error;
      ASSERT_TRUE(bevelled.Compile(truth.glyphIndex, list, &error)) << error;
      ASSERT_TRUE(flat.Compile(truth.glyphIndex, list + 1, &error)) << error;
      EXPECT_EQ("", Judge(CaptureList(list), CaptureList(list + 1))) << c.face.label << " U+" << std::hex
                                                                       << unsigned(letter);
    }
    glDeleteLists(list, 2);
  }
}

std::vector<BevelCase> ScriptCases() {
  const FaceRow faces[] = {{"NotoSansCJK", "Noto Sans CJK SC:style=Regular"},
                           {"NotoSansArabic", "Noto Sans Arabic:style=Regular"},
                           {"NotoSansDevanagari", "Noto Sans Devanagari:style=Regular"}};
  std::vector<BevelCase> cases;
  for (const FaceRow& face : faces) {
    for (const float width : {0.01f, 0.03f, 0.2f}) {
      for (const BevelProfile profile : {BevelProfile::round, BevelProfile::chamfer}) cases.push_back({face, width, profile});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptBevelTest, ::testing::ValuesIn(ScriptCases()), CaseName);

// The front face of a glyph shrinks as the bevel widens, for every profile, down to nothing
// where the bevel closes over the whole glyph; and every one of them is a sound solid.
using BevelFaceTest = GLTest;

TEST_F(BevelFaceTest, FrontFaceShrinksAsTheBevelWidens) {
  const FaceFile fixture{GLINTARA_FIXTURE_FONT, 0, "Glintara Fixture"};
  const FaceFile comic = FindFace("Comic Neue:style=Regular");
  const struct {
    const FaceFile* face;
    char code;
    const char* what;
  } rows[] = {
      {&fixture, 'F', "a ring 0.02 em thin"},
      {&fixture, 'H', "a square with 3 x 3 square holes"},
      {&fixture, 'D', "squares touching at a corner"},
      {&comic, 'O', "a round counter"},
      {&comic, 'e', "a bowl with a bar"},
      {&comic, 'W', "sharp joins"},
  };
  const float widths[] = {0, 0.004f, 0.01f, 0.02f, 0.04f, 0.08f, 0.16f, 0.5f};
  const GLuint base = glGenLists(256);
  for (const BevelProfile profile : {BevelProfile::round, BevelProfile::chamfer, BevelProfile::step}) {
    for (const auto& row : rows) {
      double last = 1e9;
      for (const float width : widths) {
        SCOPED_TRACE(std::string(row.what) + ", " + BevelProfileName(profile) + " by " + std::to_string(width));
        std::string error;
        ASSERT_TRUE(CompileOutlineLists(*row.face, base, Bevelled(width, profile), &error, 0)) << error;
        const ClosedSolidReport solid = CheckClosedSolid(CaptureList(base + row.code), -kExtrusion / 2);
        EXPECT_EQ("", solid.fault);
        if (last > 0) {
          EXPECT_LT(solid.frontArea, last);
        } else {
          EXPECT_EQ(0, solid.frontArea);
        }
        last = solid.frontArea;
      }
      EXPECT_EQ(0, last) << row.what << ": half an em closes the bevel over the whole glyph";
    }
  }
  glDeleteLists(base, 256);
}

// A bevelled letter lit from the upper left, front-on, catches the light along its upper and
// left edges: pixels brighter than its face, which a flat letter has none of.
TEST_F(BevelFaceTest, LitBevelShowsAHighlightAlongTheEdges) {
  constexpr int kSide = 256;
  window = std::make_unique<GLWindow>(kSide, kSide);
  window->MakeCurrent();
  glViewport(0, 0, kSide, kSide);
  const GLfloat position[] = {-0.4f, 0.5f, 1, 0}, ambient[] = {0.15f, 0.15f, 0.15f, 1},
                diffuse[] = {0.8f, 0.8f, 0.8f, 1};
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glMatrixMode(GL_PROJECTION);
  glOrtho(-0.05, 0.75, -0.05, 0.75, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  const FaceFile face = FindFace("DejaVu Sans:style=Book");
  const GLuint base = glGenLists(256);
  const struct {
    int highlighted;  // pixels brighter than the face: at least (bevelled) or at most (flat)
    float width;
    BevelProfile profile;
  } rows[] = {{0, 0, BevelProfile::round}, {1000, 0.04f, BevelProfile::round}, {1000, 0.04f, BevelProfile::chamfer}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(BevelProfileName(row.profile)) + " by " + std::to_string(row.width));
    std::string error;
    ASSERT_TRUE(CompileOutlineLists(face, base, Bevelled(row.width, row.profile), &error)) << error;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glCallList(base + 'O');
    const std::vector<std::uint8_t> rgba = Pixels();
    SaveTestPNG(std::string("bevel_highlight_") + BevelProfileName(row.profile) + "_" +
                    std::to_string(static_cast<int>(row.width * 1000)) + ".png",
                kSide, kSide, rgba);
    // The face is the letter's commonest shade.
    int counts[256] = {};
    for (std::size_t i = 0; i < rgba.size(); i += 4) ++counts[rgba[i]];
    counts[0] = 0;
    const int faceShade = static_cast<int>(std::max_element(counts, counts + 256) - counts);
    EXPECT_GT(faceShade, 100);
    int brighter = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4) brighter += rgba[i] > faceShade + 8;
    if (row.width == 0) {
      EXPECT_LE(brighter, row.highlighted);
    } else {
      EXPECT_GE(brighter, row.highlighted);
    }
  }
  glDeleteLists(base, 256);
}

// Widths out of range are named with the range; the extruder clamps them (NaN and negative
// ones to no bevel, wide ones to half an em).
TEST(BevelStyleTest, OutOfRangeValuesAreNamedWithTheRange) {
  const struct {
    const char* expected;  // part of the message; empty: no problem
    float width, depth;
    int segments;
  } rows[] = {
      {"", 0, 0, 4},
      {"", 0.5f, 0.5f, 32},
      {"bevel width -0.010000 em is not within 0 … 0.5 em", -0.01f, 0, 4},
      {"bevel width nan em is not within 0 … 0.5 em", NAN, 0, 4},
      {"bevel width 0.600000 em is not within 0 … 0.5 em", 0.6f, 0, 4},
      {"bevel depth nan em is not within 0 … 0.5 em", 0.1f, NAN, 4},
      {"bevel depth -1.000000 em is not within 0 … 0.5 em", 0.1f, -1, 4},
      {"bevel segments 0 is not within 1 … 32", 0.1f, 0, 0},
      {"bevel segments 33 is not within 1 … 32", 0.1f, 0, 33},
  };
  for (const auto& row : rows) {
    BevelStyle style;
    style.width = row.width;
    style.depth = row.depth;
    style.segments = row.segments;
    EXPECT_EQ(row.expected, BevelStyleProblem(style));
  }
}

// A round bevel's lists have no more rings than the deviation lets one see (chords within a
// quarter of it from the profile), two at least for the highlight between the ends and no
// more than asked; chamfer and step keep theirs.
TEST(BevelStyleTest, RoundSegmentsAreAsFewAsTheDeviationLetsOneSee) {
  const struct {
    int expected;
    BevelProfile profile;
    float width, depth;
    int segments;
    double deviation;  // em
  } rows[] = {
      {2, BevelProfile::round, 0.02f, 0.02f, 4, 0.05},
      {4, BevelProfile::round, 0.02f, 0.02f, 4, 0.0005},
      {4, BevelProfile::round, 0.02f, 0.02f, 8, 0.002},
      {5, BevelProfile::round, 0.2f, 0.028f, 32, 0.01},
      {7, BevelProfile::round, 0.01f, 0.03f, 16, 0.001},
      {1, BevelProfile::round, 0.02f, 0.02f, 1, 0.05},
      {4, BevelProfile::chamfer, 0.02f, 0.02f, 4, 0.05},
      {6, BevelProfile::step, 0.03f, 0.01f, 6, 0.05},
  };
  for (const auto& row : rows) {
    BevelStyle style;
    style.profile = row.profile;
    style.width = row.width;
    style.depth = row.depth;
    style.segments = row.segments;
    const BevelStyle s = outline::OutlineBevel::WithinDeviation(style, row.deviation);
    EXPECT_EQ(row.expected, s.segments) << BevelProfileName(row.profile) << " " << row.width << " em by "
                                        << row.deviation << " em";
    EXPECT_EQ(row.width, s.width);
    EXPECT_EQ(row.depth, s.depth);
  }
}

TEST_F(BevelFaceTest, OutOfRangeWidthsAreClamped) {
  const FaceFile comic = FindFace("Comic Neue:style=Regular");
  const GLuint base = glGenLists(256);
  auto frontArea = [&](float width) {
    EXPECT_TRUE(CompileOutlineLists(comic, base, Bevelled(width, BevelProfile::round), nullptr, 0));
    const ClosedSolidReport solid = CheckClosedSolid(CaptureList(base + 'o'), -kExtrusion / 2);
    EXPECT_EQ("", solid.fault) << "width " << width;
    return solid.frontArea;
  };
  const double flat = frontArea(0);
  EXPECT_GT(flat, 0);
  EXPECT_EQ(flat, frontArea(NAN));
  EXPECT_EQ(flat, frontArea(-0.05f));
  EXPECT_EQ(0, frontArea(7));
  glDeleteLists(base, 256);
}

}  // namespace
}  // namespace glintara::test
