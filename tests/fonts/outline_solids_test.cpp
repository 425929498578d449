// Every printable glyph of faces of each outline technology, extruded and read back from the
// real GL, is a closed outward solid with its counters, at the default and at a fine deviation.
#include "fonts/outline_extruder.h"
#include "fonts/unicode_text.h"

#include "support/feedback_mesh.h"
#include "support/gl_fixture.h"
#include "support/glyph_solid.h"
#include "support/true_outline.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>

namespace glintara::test {
namespace {

constexpr float kExtrusion = 0.07f;
constexpr double kCreaseCosine = 0.93;  // the extruder's crease: about 21.5°

struct FaceRow {
  const char* label;
  const char* pattern;  // fontconfig pattern of the face
  // codes whose counter meets the outline in a point: open in the one-bit rendering, a hole
  // of the solid
  const char* pinched = "";
};
const FaceRow kFaces[] = {
    {"DejaVuSans", "DejaVu Sans:style=Book"},                 // quadratic TrueType, composite accents
    {"LiberationSerif", "Liberation Serif:style=Regular"},    // quadratic TrueType, serifs
    {"NotoSerifDisplay", "Noto Serif Display:style=Regular"}, // hairlines thinner than the deviation
    {"InterVariable", "Inter:style=Regular:variable=true"},   // variable: overlapping contours
    {"GentiumPlus", "Gentium Plus:style=Regular"},
    {"NimbusRomanType1", "Nimbus Roman:style=Regular:fontformat=Type 1"},
    {"ComicNeue", "Comic Neue:style=Regular"},                // cubic CFF
    {"ComicNeueItalic", "Comic Neue:style=Italic", "\xF0"},   // a stroke pinched to a point
    {"DingbatsCFF", "D050000L:style=Regular", "\x3B\x3C"},   // dingbats in CFF; ; and < are
                                                              // arms meeting at corners round
                                                              // an open centre
    {"LatinModernRoman", "Latin Modern Roman:style=Regular"}, // cubic CFF, thin display strokes
    {"EBGaramond", "EB Garamond:style=Regular"},              // serif bumps smaller than the deviation
    {"Junicode", "Junicode Two Beta:style=Regular:width=100"},
    {"Symbola", "Symbola:style=Regular"},                     // shapes that overlap
};

// The face fontconfig finds for a pattern; an empty path when it finds none.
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

struct SolidCase {
  FaceRow face;
  float deviation;
};

void PrintTo(const SolidCase& c, std::ostream* os) { *os << c.face.label << " at deviation " << c.deviation; }

std::string CaseName(const ::testing::TestParamInfo<SolidCase>& info) {
  return std::string(info.param.face.label) + (info.param.deviation >= 0.01f ? "_Default" : "_Fine");
}

// Counters of at least kCounterArea em²; smaller enclosed specks of the one-bit rendering come
// and go with its resolution (strokes that nearly touch).
constexpr double kCounterArea = 4e-4;
int Counters(const std::vector<double>& areas) {
  return static_cast<int>(std::count_if(areas.begin(), areas.end(), [](double a) { return a >= kCounterArea; }));
}

class OutlineSolidsTest : public GLTest, public ::testing::WithParamInterface<SolidCase> {};

// Printable: the codes with a glyph of their own in the page, but neither the space nor the
// no-break space, which enclose nothing.
bool Printable(int code) {
  return code > 0x20 && code != 0x7F && code != 0xA0 && (code < 0x80 || Windows1252ToUnicode(code) != 0);
}

TEST_P(OutlineSolidsTest, EveryPrintableGlyphIsAClosedOutwardSolidWithItsCounters) {
  const SolidCase& c = GetParam();
  const FaceFile face = FindFace(c.face.pattern);
  ASSERT_FALSE(face.path.empty()) << c.face.pattern;
  const GLuint base = glGenLists(256);
  std::string error;
  ASSERT_TRUE(CompileOutlineLists(face, base, {c.deviation, kExtrusion, WallNormals::smooth, {}}, &error)) << error;
  for (int code = 0; code < 256; ++code) {
    if (!Printable(code)) continue;
    const TrueGlyph truth = LoadTrueGlyph(face.path, face.index, Windows1252ToUnicode(code));
    ASSERT_TRUE(truth.loaded);
    if (truth.contours.empty()) continue;
    const SolidReport solid = CheckSolid(CaptureList(base + code), kExtrusion, kCreaseCosine);
    char where[160];
    std::snprintf(where, sizeof where, "%s (%s) code 0x%02X U+%04X at deviation %g", c.face.label, face.path.c_str(),
                  code, unsigned(Windows1252ToUnicode(code)), c.deviation);
    EXPECT_EQ("", solid.fault) << where;
    if (std::strchr(c.face.pinched, code) == nullptr) {
      EXPECT_EQ(Counters(truth.counterAreas), Counters(solid.holeAreas)) << where << ": counters";
    }
  }
  glDeleteLists(base, 256);
}

std::vector<SolidCase> AllCases() {
  std::vector<SolidCase> cases;
  for (const FaceRow& face : kFaces) {
    for (float deviation : {0.05f, 0.001f}) cases.push_back({face, deviation});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Faces, OutlineSolidsTest, ::testing::ValuesIn(AllCases()), CaseName);

// Han glyphs made on demand, one at a time as shaped text needs them, are closed outward
// solids too: every 7th of the unified ideographs in two CJK faces, at both deviations.
struct HanCase {
  const char* label;
  const char* pattern;
  float deviation;
};

void PrintTo(const HanCase& c, std::ostream* os) { *os << c.label << " at deviation " << c.deviation; }

class HanSolidsTest : public GLTest, public ::testing::WithParamInterface<HanCase> {};

TEST_P(HanSolidsTest, GlyphsMadeOnDemandAreClosedOutwardSolids) {
  const HanCase& c = GetParam();
  const FaceFile face = FindFace(c.pattern);
  ASSERT_FALSE(face.path.empty()) << c.pattern;
  GlyphExtruder extruder(face, {c.deviation, kExtrusion, WallNormals::smooth});
  ASSERT_TRUE(extruder.Ready()) << extruder.Error();
  FT_Library library = nullptr;
  ASSERT_EQ(0, FT_Init_FreeType(&library));
  FT_Face ft = nullptr;
  ASSERT_EQ(0, FT_New_Face(library, face.path.c_str(), face.index, &ft));
  const GLuint list = glGenLists(1);
  int faults = 0;
  for (char32_t code = 0x4E00; code <= 0x9FFF && faults < 20; code += 7) {
    const FT_UInt glyph = FT_Get_Char_Index(ft, code);
    if (glyph == 0) continue;
    std::string error;
    ASSERT_TRUE(extruder.Compile(glyph, list, &error)) << error;
    const SolidReport solid = CheckSolid(CaptureList(list), kExtrusion, kCreaseCosine);
    char where[120];
    std::snprintf(where, sizeof where, "%s U+%04X (glyph %u) at deviation %g", c.label, unsigned(code), glyph,
                  c.deviation);
    EXPECT_EQ("", solid.fault) << where;
    faults += !solid.fault.empty();
  }
  glDeleteLists(list, 1);
  FT_Done_Face(ft);
  FT_Done_FreeType(library);
}

INSTANTIATE_TEST_SUITE_P(Faces, HanSolidsTest,
                         ::testing::Values(HanCase{"NotoSansCJK_Default", "Noto Sans CJK SC:style=Regular", 0.05f},
                                           HanCase{"NotoSansCJK_Fine", "Noto Sans CJK SC:style=Regular", 0.001f},
                                           HanCase{"NotoSerifCJK_Default", "Noto Serif CJK SC:style=Regular", 0.05f},
                                           HanCase{"NotoSerifCJK_Fine", "Noto Serif CJK SC:style=Regular", 0.001f}),
                         [](const ::testing::TestParamInfo<HanCase>& info) { return info.param.label; });

// The hard cases of contours, each in a glyph of the fixture face, at the default deviation
// and a fine one.
using FixtureFaceTest = GLTest;

TEST_F(FixtureFaceTest, HardContoursBecomeClosedOutwardSolids) {
  const struct {
    int outerLoops, holes;
    char code;
    const char* what;
  } rows[] = {
      {1, 0, 'A', "overlapping squares"},
      {1, 0, 'B', "a square over a smaller one wound the same way"},
      {1, 1, 'C', "a square with a hole, both wound against the face's convention"},
      {2, 0, 'D', "squares touching at a corner"},
      {1, 0, 'E', "squares sharing part of an edge"},
      {1, 1, 'F', "a ring 0.02 em thin"},
      {1, 0, 'G', "a dot of radius 0.05 em"},
      {1, 9, 'H', "a square with 3 x 3 square holes level with each other"},
      {2, 2, 'I', "squares nested four deep: a ring inside a ring"},
  };
  const FaceFile fixture{GLINTARA_FIXTURE_FONT, 0, "Glintara Fixture"};
  const GLuint base = glGenLists(256);
  for (float deviation : {0.05f, 0.001f}) {
    std::string error;
    ASSERT_TRUE(CompileOutlineLists(fixture, base, {deviation, kExtrusion, WallNormals::smooth, {}}, &error)) << error;
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(row.what) + " at deviation " + std::to_string(deviation));
      const SolidReport solid = CheckSolid(CaptureList(base + row.code), kExtrusion, kCreaseCosine);
      EXPECT_EQ("", solid.fault);
      EXPECT_EQ(row.outerLoops, solid.outerLoops);
      EXPECT_EQ(row.holes, static_cast<int>(solid.holeAreas.size()));
      EXPECT_GT(solid.volume, 0);
    }
    // Round contours stay round: at least 8 sides to the dot, however coarse the deviation.
    const SolidReport dot = CheckSolid(CaptureList(base + 'G'), kExtrusion, kCreaseCosine);
    ASSERT_EQ(1u, dot.loopEdges.size());
    EXPECT_GE(dot.loopEdges[0], 8);
  }
  glDeleteLists(base, 256);
}

// Holes side by side at one height: the front cap covers exactly the square less its holes,
// each point of that area under one triangle and no point of a hole under any.
TEST_F(FixtureFaceTest, CapsWithHolesSideBySideCoverTheirAreaOnce) {
  const struct {
    char code;
    int holes;
    double holeWidth;  // em; the holes are 0.3 em high, from 0.15 em up, 0.04 em apart from 0.03 em
                       // right of the square's left side
  } rows[] = {{'L', 2, 0.2}, {'M', 3, 0.12}};
  const FaceFile fixture{GLINTARA_FIXTURE_FONT, 0, "Glintara Fixture"};
  const GLuint base = glGenLists(256);
  for (float deviation : {0.05f, 0.001f}) {
    std::string error;
    ASSERT_TRUE(CompileOutlineLists(fixture, base, {deviation, kExtrusion, WallNormals::smooth}, &error)) << error;
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(1, row.code) + " at deviation " + std::to_string(deviation));
      const ListCapture capture = CaptureList(base + row.code);
      const SolidReport solid = CheckSolid(capture, kExtrusion, kCreaseCosine);
      EXPECT_EQ("", solid.fault);
      EXPECT_EQ(row.holes, static_cast<int>(solid.holeAreas.size()));
      // Exact but for the boundary's rounding to its grid of 1/65536 em.
      EXPECT_NEAR(0.36 - row.holes * row.holeWidth * 0.3, solid.frontArea, 3e-5);
      std::vector<MeshTriangle> front;
      for (const MeshTriangle& t : capture.triangles) {
        if (!HasRepeatedCorner(t) && t[0].z == 0 && t[1].z == 0 && t[2].z == 0) front.push_back(t);
      }
      auto inside = [](const MeshTriangle& t, double x, double y) {
        auto side = [&](const MeshVertex& a, const MeshVertex& b) { return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x); };
        return side(t[0], t[1]) > 0 && side(t[1], t[2]) > 0 && side(t[2], t[0]) > 0;
      };
      // The face draws the square from its left side bearing on; the sample points are away
      // from every side by more than the grid's rounding.
      double left = 1;
      for (const MeshTriangle& t : front) {
        for (const MeshVertex& v : t) left = std::min(left, double(v.x));
      }
      int wrong = 0;
      for (double x = left - 0.0487; x < left + 0.65; x += 0.00731) {
        for (double y = -0.0487; y < 0.65; y += 0.00693) {
          bool inHole = false;
          for (int h = 0; h < row.holes; ++h) {
            const double holeLeft = left + 0.03 + h * (row.holeWidth + 0.04);
            inHole = inHole || (x > holeLeft && x < holeLeft + row.holeWidth && y > 0.15 && y < 0.45);
          }
          const int expected = x > left && x < left + 0.6 && y > 0 && y < 0.6 && !inHole ? 1 : 0;
          const int covering = static_cast<int>(
              std::count_if(front.begin(), front.end(), [&](const MeshTriangle& t) { return inside(t, x, y); }));
          wrong += covering != expected;
        }
      }
      EXPECT_EQ(0, wrong) << "points covered other than once in the area, never in a hole";
    }
  }
  glDeleteLists(base, 256);
}

// A contour that touches itself (a corner on one of its own edges) is more than the caps'
// triangulation takes; the glyph is filled all the same, its front cap covering its area and
// its solid the area times the depth. (Where the contour touches itself, its cap and walls
// need not share their edges.)
TEST_F(FixtureFaceTest, AContourTouchingItselfIsStillFilled) {
  const FaceFile fixture{GLINTARA_FIXTURE_FONT, 0, "Glintara Fixture"};
  const TrueGlyph truth = LoadTrueGlyph(fixture.path, 0, 'J');
  ASSERT_TRUE(truth.loaded);
  const GLuint base = glGenLists(256);
  for (float deviation : {0.05f, 0.001f}) {
    SCOPED_TRACE("deviation " + std::to_string(deviation));
    std::string error;
    ASSERT_TRUE(CompileOutlineLists(fixture, base, {deviation, kExtrusion, WallNormals::smooth, {}}, &error)) << error;
    const SolidReport solid = CheckSolid(CaptureList(base + 'J'), kExtrusion, kCreaseCosine);
    EXPECT_NEAR(truth.area, solid.frontArea, 1e-4);
    EXPECT_NEAR(truth.area * kExtrusion, solid.volume, 1e-5);
  }
  glDeleteLists(base, 256);
}

using OutlinePicturesTest = GLTest;

// Pictures for people: "Glintara" and "@8Ç°" at the default deviation, front-on under a light
// from the upper left, one picture per face; their curves should look round.
TEST_F(OutlinePicturesTest, LitLettersFrontOn) {
  constexpr int kW = 900, kH = 420;
  window = std::make_unique<GLWindow>(kW, kH);
  window->MakeCurrent();
  glViewport(0, 0, kW, kH);
  const GLfloat position[] = {-0.4f, 0.5f, 1, 0}, ambient[] = {0.15f, 0.15f, 0.2f, 1},
                diffuse[] = {0.8f, 0.8f, 0.75f, 1}, specular[] = {0.6f, 0.6f, 0.6f, 1};
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_NORMALIZE);
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
  const GLfloat material[] = {0.85f, 0.6f, 0.3f, 1}, shine[] = {0.5f, 0.5f, 0.5f, 1};
  glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, material);
  glMaterialfv(GL_FRONT, GL_SPECULAR, shine);
  glMaterialf(GL_FRONT, GL_SHININESS, 30);
  glMatrixMode(GL_PROJECTION);
  glFrustum(-0.125 * kW / kH, 0.125 * kW / kH, -0.125, 0.125, 0.5, 20);
  glMatrixMode(GL_MODELVIEW);
  const GLuint base = glGenLists(256);
  for (const FaceRow& face : {kFaces[6], kFaces[2]}) {
    SCOPED_TRACE(face.label);
    std::string error;
    ASSERT_TRUE(CompileOutlineLists(FindFace(face.pattern), base, {}, &error)) << error;
    glClearColor(0.05f, 0.05f, 0.1f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glListBase(base);
    const struct {
      const char* text;  // Windows-1252
      float x, y;
    } lines[] = {{"Glintara", -1.95f, 0.15f}, {"@8\xC7\xB0", -1.3f, -0.95f}};
    for (const auto& line : lines) {
      glLoadIdentity();
      glTranslatef(line.x, line.y, -5.2f);
      glCallLists(static_cast<GLsizei>(std::strlen(line.text)), GL_UNSIGNED_BYTE, line.text);
    }
    glListBase(0);
    SavePNG(std::string("outline_front_") + face.label + ".png");
    size_t lit = 0;
    const std::vector<std::uint8_t> rgba = Pixels();
    for (size_t i = 0; i < rgba.size(); i += 4) lit += rgba[i] > 100;
    EXPECT_GT(lit, static_cast<size_t>(kW * kH / 20));
  }
  glDeleteLists(base, 256);
}

}  // namespace
}  // namespace glintara::test
