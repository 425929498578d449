// Every printable glyph of faces of each outline technology, extruded and read back from the
// real GL, is a closed outward solid with its counters, at the default and at a fine deviation.
#include "fonts/outline_extruder.h"

#include "support/feedback_mesh.h"
#include "support/gl_fixture.h"
#include "support/glyph_solid.h"
#include "support/true_outline.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace glintara::test {
namespace {

constexpr float kExtrusion = 0.07f;
constexpr double kCreaseCosine = 0.93;  // the extruder's crease: about 21.5°

struct FaceRow {
  const char* label;
  const char* pattern;  // fontconfig pattern of the face
};
const FaceRow kFaces[] = {
    {"DejaVuSans", "DejaVu Sans:style=Book"},                 // quadratic TrueType, composite accents
    {"LiberationSerif", "Liberation Serif:style=Regular"},    // quadratic TrueType, serifs
    {"NotoSerifDisplay", "Noto Serif Display:style=Regular"}, // hairlines thinner than the deviation
    {"InterVariable", "Inter:style=Regular:variable=true"},   // variable: overlapping contours
    {"GentiumPlus", "Gentium Plus:style=Regular"},
    {"NimbusRomanType1", "Nimbus Roman:style=Regular:fontformat=Type 1"},
    {"ComicNeue", "Comic Neue:style=Regular"},                // cubic CFF
    {"LatinModernRoman", "Latin Modern Roman:style=Regular"}, // cubic CFF, thin display strokes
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
  ASSERT_TRUE(CompileOutlineLists(face, base, {c.deviation, kExtrusion, WallNormals::smooth}, &error)) << error;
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
    EXPECT_EQ(Counters(truth.counterAreas), Counters(solid.holeAreas)) << where << ": counters";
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

}  // namespace
}  // namespace glintara::test
