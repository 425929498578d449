// Bevelled glyphs, extruded and read back from the real GL, are closed outward solids whose
// triangles never cross, whose widest section is the flat glyph's outline, and whose faces shrink.
#include "fonts/outline_extruder.h"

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

}  // namespace
}  // namespace glintara::test
