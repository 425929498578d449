// The outline extruder on the real GL: what its glyph lists emit, read back through feedback
// mode, is a closed, outward-facing solid that follows the face's true outline.
#include "fonts/outline_extruder.h"

#include "fonts/glyph_lists.h"
#include "fonts/text_shaper.h"
#include "fonts/unicode_text.h"

#include "support/feedback_mesh.h"
#include "support/gl_fixture.h"
#include "support/true_outline.h"

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace glintara::test {
namespace {

constexpr float kDeviation = 0.05f;
constexpr float kExtrusion = 0.07f;
constexpr double kSampling = 2e-4;          // how far the sampled true outline may stray itself
constexpr char32_t kNoSuchChar = 0x10FFFD;  // a code point no installed face carries

struct FaceRow {
  const char* faceName;
  const char* fileName;  // what the face lookup must find
};
constexpr FaceRow kFaces[] = {
    {"DejaVu Sans", "DejaVuSans.ttf"},        // TrueType: quadratic curves, outer contours clockwise
    {"Comic Sans MS", "ComicNeue-Regular.otf"},  // CFF: cubic curves, outer contours counter-clockwise
};

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

struct V3 {
  double x, y, z;
};
V3 Sub(const MeshVertex& a, const MeshVertex& b) { return {a.x - b.x, a.y - b.y, (double)a.z - b.z}; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(V3 a, const MeshVertex& n) { return a.x * n.nx + a.y * n.ny + a.z * n.nz; }
V3 GeometricNormal(const MeshTriangle& t) { return Cross(Sub(t[1], t[0]), Sub(t[2], t[0])); }

bool Near(double a, double b, double tolerance = 1e-5) { return std::abs(a - b) <= tolerance; }

// What one glyph list emitted, sorted into its parts and checked against its true outline.
struct GlyphSolid {
  std::vector<MeshTriangle> front, back, walls, stray;
  double frontArea = 0, backArea = 0;
  int badFacing = 0;     // triangles whose winding disagrees with their normals
  int inwardWalls = 0;   // wall triangles whose normal points into the glyph
  int unitErrors = 0;    // normals that are not unit length
  int openEdges = 0;     // edges not matched by exactly one edge running the other way
  std::vector<Segment2> outlineEdges;  // wall edges on the front face (z = 0)

  explicit GlyphSolid(const ListCapture& capture) {
    for (const MeshTriangle& t : capture.triangles) {
      if (!HasRepeatedCorner(t)) Sort(t);
    }
    for (const MeshTriangle& t : front) frontArea += GeometricNormal(t).z / 2;
    for (const MeshTriangle& t : back) backArea -= GeometricNormal(t).z / 2;
    CheckWalls();
    CheckClosed(capture.triangles);
  }

  void Sort(const MeshTriangle& t) {
    const V3 g = GeometricNormal(t);
    bool allFront = true, allBack = true, allSide = true;
    for (const MeshVertex& v : t) {
      allFront &= Near(v.z, 0) && v.nx == 0 && v.ny == 0 && v.nz == 1;
      allBack &= Near(v.z, -kExtrusion) && v.nx == 0 && v.ny == 0 && v.nz == -1;
      allSide &= v.nz == 0 && (Near(v.z, 0) || Near(v.z, -kExtrusion));
      if (!Near(std::hypot(v.nx, v.ny, v.nz), 1, 1e-4)) ++unitErrors;
      // The tessellator closes T-junctions (a stem meeting a bar) with zero-area triangles,
      // which have no facing to check.
      if (Dot(g, v) <= 0 && std::hypot(g.x, g.y, g.z) > 1e-9) ++badFacing;
    }
    (allFront ? front : allBack ? back : allSide ? walls : stray).push_back(t);
  }

  bool InsideFront(double x, double y) const {
    for (const MeshTriangle& t : front) {
      auto side = [&](const MeshVertex& a, const MeshVertex& b) {
        return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
      };
      if (side(t[0], t[1]) >= 0 && side(t[1], t[2]) >= 0 && side(t[2], t[0]) >= 0) return true;
    }
    return false;
  }

  void CheckWalls() {
    constexpr double kProbe = 1e-4;  // em either side of a wall
    for (const MeshTriangle& t : walls) {
      const V3 g = GeometricNormal(t);
      const double len = std::hypot(g.x, g.y);
      if (len == 0) continue;
      const double cx = (t[0].x + t[1].x + t[2].x) / 3, cy = (t[0].y + t[1].y + t[2].y) / 3;
      if (InsideFront(cx + kProbe * g.x / len, cy + kProbe * g.y / len) ||
          !InsideFront(cx - kProbe * g.x / len, cy - kProbe * g.y / len)) {
        ++inwardWalls;
      }
      for (int i = 0; i < 3; ++i) {
        const MeshVertex &a = t[i], &b = t[(i + 1) % 3];
        if (Near(a.z, 0) && Near(b.z, 0)) outlineEdges.push_back({{a.x, a.y}, {b.x, b.y}});
      }
    }
  }

  // Closed and consistently wound: every directed edge meets its reverse exactly once.
  void CheckClosed(const std::vector<MeshTriangle>& all) {
    std::map<std::array<long, 3>, int> ids;
    auto id = [&](const MeshVertex& v) {
      const std::array<long, 3> key{std::lround(v.x * 1e5), std::lround(v.y * 1e5), std::lround(v.z * 1e5)};
      return ids.emplace(key, static_cast<int>(ids.size())).first->second;
    };
    std::map<std::pair<int, int>, int> directed;
    for (const MeshTriangle& t : all) {
      if (HasRepeatedCorner(t)) continue;
      for (int i = 0; i < 3; ++i) ++directed[{id(t[i]), id(t[(i + 1) % 3])}];
    }
    for (const auto& [edge, count] : directed) {
      const auto reverse = directed.find({edge.second, edge.first});
      if (count != 1 || reverse == directed.end() || reverse->second != 1) ++openEdges;
    }
  }
};

class OutlineExtruderTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    listBase = glGenLists(256);
    ASSERT_NE(0u, listBase);
  }
  void TearDown() override {
    glDeleteLists(listBase, 256);
    GLTest::TearDown();
  }
  void Compile(const char* faceName, OutlineStyle style) {
    std::string error;
    ASSERT_TRUE(CompileOutlineLists(faceName, listBase, style, &error)) << error;
  }
  GLuint listBase = 0;
};

TEST_F(OutlineExtruderTest, FaceNamesResolveToInstalledFiles) {
  for (const FaceRow& row : kFaces) {
    EXPECT_TRUE(EndsWith(ResolveFace(row.faceName).path, row.fileName)) << row.faceName;
  }
  // An unknown name falls back to the substitute the system picks, and still makes lists.
  const FaceFile substitute = ResolveFace("Glintara No Such Face");
  EXPECT_FALSE(substitute.path.empty());
  EXPECT_NE(std::string::npos, substitute.path.find("/fonts/")) << substitute.path;
  std::string error;
  EXPECT_TRUE(CompileOutlineLists("Glintara No Such Face", listBase, {}, &error)) << error;
}

TEST_F(OutlineExtruderTest, CodesFollowWindows1252) {
  const struct {
    char32_t expected;
    std::uint8_t code;
  } rows[] = {
      {U'A', 0x41},     {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x2026, 0x85}, {0x0160, 0x8A},
      {0x2122, 0x99},   {0x0178, 0x9F}, {0, 0x81},      {0, 0x8D},      {0, 0x8F},      {0, 0x90},
      {0, 0x9D},        {0x00A0, 0xA0}, {0x00E9, 0xE9}, {0x00FF, 0xFF}, {0, 0x00},      {0x0D, 0x0D},
  };
  for (const auto& row : rows) EXPECT_EQ(row.expected, Windows1252ToUnicode(row.code)) << int(row.code);
}

// Every printable ASCII glyph of both faces, with both kinds of wall normals.
TEST_F(OutlineExtruderTest, PrintableGlyphsAreClosedOutwardSolidsOnTheirOutline) {
  for (const FaceRow& face : kFaces) {
    for (WallNormals walls : {WallNormals::smooth, WallNormals::flat}) {
      Compile(face.faceName, {kDeviation, kExtrusion, walls, {}});
      const FaceFile file = ResolveFace(face.faceName);
      for (int code = 0x21; code <= 0x7E; ++code) {
        SCOPED_TRACE(std::string(face.faceName) + " '" + char(code) + "'" +
                     (walls == WallNormals::flat ? " flat" : " smooth"));
        const TrueGlyph truth = LoadTrueGlyph(file.path, file.index, char32_t(code));
        ASSERT_TRUE(truth.loaded);
        const ListCapture capture = CaptureList(listBase + code);
        const GlyphSolid solid(capture);
        EXPECT_FALSE(solid.front.empty());
        EXPECT_FALSE(solid.walls.empty());
        EXPECT_TRUE(solid.stray.empty());
        EXPECT_NEAR(solid.frontArea, solid.backArea, 1e-6);
        EXPECT_NEAR(truth.area, solid.frontArea, kDeviation * truth.length);
        EXPECT_EQ(0, solid.badFacing);
        EXPECT_EQ(0, solid.inwardWalls);
        EXPECT_EQ(0, solid.unitErrors);
        EXPECT_EQ(0, solid.openEdges);
        EXPECT_LE(LargestDistance(solid.outlineEdges, truth), kDeviation + kSampling);
        EXPECT_NEAR(truth.advance, capture.penMove[0], 1e-6);
        EXPECT_EQ(0.0f, capture.penMove[1]);
        EXPECT_EQ(0.0f, capture.penMove[2]);
      }
    }
  }
}

// Finer deviations follow the curves more closely, with more triangles; where the deviation
// rather than the turn of the curves sets the chords, the error comes close to it.
TEST_F(OutlineExtruderTest, FlatteningFollowsTheDeviation) {
  for (const FaceRow& face : kFaces) {
    const FaceFile file = ResolveFace(face.faceName);
    for (char c : {'O', 'S', '@'}) {
      const TrueGlyph truth = LoadTrueGlyph(file.path, file.index, char32_t(c));
      size_t coarserTriangles = 0;
      for (float deviation : {0.05f, 0.01f, 0.002f}) {
        SCOPED_TRACE(std::string(face.faceName) + " '" + c + "' " + std::to_string(deviation));
        Compile(face.faceName, {deviation, kExtrusion, WallNormals::smooth, {}});
        const ListCapture capture = CaptureList(listBase + c);
        const GlyphSolid solid(capture);
        const double largest = LargestDistance(solid.outlineEdges, truth);
        EXPECT_LE(largest, deviation + kSampling);
        if (deviation < 0.02f) {
          EXPECT_GE(largest, 0.6 * deviation);  // the bound is spent, not wasted
        }
        EXPECT_EQ(0, solid.openEdges);
        EXPECT_GT(CountRealTriangles(capture), coarserTriangles);
        coarserTriangles = CountRealTriangles(capture);
      }
    }
  }
}

// Codes 128-255 are the Windows-1252 glyphs; codes without a glyph draw the missing-glyph
// shape and advance by its width; the space draws nothing and advances.
TEST_F(OutlineExtruderTest, HighCodesMissingGlyphsAndSpace) {
  const struct {
    char32_t expected;  // the code point whose glyph the list must draw
    int code;
  } rows[] = {
      {0x20AC, 0x80}, {0x2122, 0x99}, {0x0178, 0x9F}, {0x00E9, 0xE9},
      {kNoSuchChar, 0x81}, {kNoSuchChar, 0x9D}, {U' ', 0x20},
  };
  for (const FaceRow& face : kFaces) {
    Compile(face.faceName, {kDeviation, kExtrusion, WallNormals::smooth, {}});
    const FaceFile file = ResolveFace(face.faceName);
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(face.faceName) + " code " + std::to_string(row.code));
      const TrueGlyph truth = LoadTrueGlyph(file.path, file.index, row.expected);
      ASSERT_TRUE(truth.loaded);
      const ListCapture capture = CaptureList(listBase + row.code);
      const GlyphSolid solid(capture);
      EXPECT_NEAR(truth.advance, capture.penMove[0], 1e-6);
      EXPECT_NEAR(truth.area, solid.frontArea, kDeviation * truth.length + 1e-9);
      EXPECT_EQ(0, solid.openEdges);
    }
  }
}

TEST_F(OutlineExtruderTest, FailsWithoutListsToFill) {
  std::string error;
  EXPECT_FALSE(CompileOutlineLists("DejaVu Sans", 0, {}, &error));
  EXPECT_NE(std::string::npos, error.find("list")) << error;
}

// The glyphs are made on helper threads and compiled on the GL's; the lists must not depend
// on how many helpers there are. The fixture face brings glyphs the GLU tessellator fills.
TEST_F(OutlineExtruderTest, ListsAreTheSameWhateverTheNumberOfHelperThreads) {
  const FaceFile faces[] = {ResolveFace(kFaces[1].faceName), {GLINTARA_FIXTURE_FONT, 0, "Glintara Fixture"}};
  for (const FaceFile& face : faces) {
    std::vector<ListCapture> alone;
    std::string error;
    ASSERT_TRUE(CompileOutlineLists(face, listBase, {kDeviation, kExtrusion, WallNormals::smooth, {}}, &error, 0)) << error;
    for (int code = 0; code < 256; ++code) alone.push_back(CaptureList(listBase + code));
    for (const unsigned helpers : {1u, 3u}) {
      SCOPED_TRACE(face.path + " with " + std::to_string(helpers) + " helpers");
      ASSERT_TRUE(CompileOutlineLists(face, listBase, {kDeviation, kExtrusion, WallNormals::smooth, {}}, &error, helpers))
          << error;
      for (int code = 0; code < 256; ++code) {
        const ListCapture capture = CaptureList(listBase + code);
        ASSERT_EQ(alone[code].penMove, capture.penMove) << "code " << code;
        ASSERT_EQ(alone[code].triangles.size(), capture.triangles.size()) << "code " << code;
        for (size_t t = 0; t < capture.triangles.size(); ++t) {
          for (int k = 0; k < 3; ++k) {
            const MeshVertex &a = alone[code].triangles[t][k], &b = capture.triangles[t][k];
            ASSERT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.nx == b.nx && a.ny == b.ny && a.nz == b.nz)
                << "code " << code << ", triangle " << t;
          }
        }
      }
    }
  }
}

// A glyph FreeType refuses (a composite that contains itself, at "K") fails the lists with a
// message naming the code, the glyph and the file, however many helpers there are; the lists
// of the codes before it stand, and lists of a sound face are made right after.
TEST_F(OutlineExtruderTest, ADamagedGlyphFailsTheListsNamingIt) {
  const FaceFile damaged{GLINTARA_DAMAGED_FIXTURE_FONT, 0, "Glintara Fixture"};
  for (const unsigned helpers : {0u, 2u}) {
    SCOPED_TRACE(std::to_string(helpers) + " helpers");
    glDeleteLists(listBase, 256);
    listBase = glGenLists(256);
    std::string error;
    EXPECT_FALSE(CompileOutlineLists(damaged, listBase, {kDeviation, kExtrusion, WallNormals::smooth, {}}, &error, helpers));
    EXPECT_EQ("code 75: glyph 12 of \"" GLINTARA_DAMAGED_FIXTURE_FONT "\": cannot be loaded (FreeType error 21)", error);
    EXPECT_GT(CountRealTriangles(CaptureList(listBase + 'J')), 0u);
    EXPECT_TRUE(CompileOutlineLists(kFaces[0].faceName, listBase, {}, &error, helpers)) << error;
  }
}

// Glyphs built on demand for shaped text, from the chosen face and from fallback faces, are
// closed, outward solids on their true outline like those of the code lists.
TEST_F(OutlineExtruderTest, GlyphsBuiltOnDemandAreClosedOutwardSolidsOnTheirOutline) {
  const char* texts[] = {"Добрый день", "Καλημέρα", "שלום", "नमस्ते", "你好", "fi ffl", "\U0010FFFD"};
  for (const FaceRow& face : kFaces) {
    TextShaper shaper(face.faceName);
    GlyphLists lists(shaper, 0, {kDeviation, kExtrusion, WallNormals::smooth, {}});
    for (const char* text : texts) {
      const std::u16string composed = ComposedUtf16(text);
      const ShapedLine line = shaper.Shape(composed, true);
      lists.Make(line.glyphs);
      for (const ShapedGlyph& g : line.glyphs) {
        const FaceFile& file = shaper.File(g.face);
        SCOPED_TRACE(std::string(face.faceName) + " \"" + text + "\" glyph " + std::to_string(g.glyph) + " of " +
                     file.path);
        const ListCapture capture = CaptureList(lists.ListOf(g.face, g.glyph));
        const GlyphSolid solid(capture);
        EXPECT_TRUE(solid.stray.empty());
        EXPECT_NEAR(solid.frontArea, solid.backArea, 1e-6);
        EXPECT_EQ(0, solid.badFacing);
        EXPECT_EQ(0, solid.inwardWalls);
        EXPECT_EQ(0, solid.unitErrors);
        EXPECT_EQ(0, solid.openEdges);
        if (composed[g.cluster] == u' ') continue;
        EXPECT_FALSE(solid.front.empty());
        // Letters whose glyph stands for their character alone: on their true outline.
        const char32_t c = composed[g.cluster];
        const TrueGlyph truth = LoadTrueGlyph(file.path, file.index, c);
        if (truth.glyphIndex != g.glyph || truth.glyphIndex == 0) continue;
        EXPECT_NEAR(truth.area, solid.frontArea, kDeviation * truth.length);
        EXPECT_LE(LargestDistance(solid.outlineEdges, truth), kDeviation + kSampling);
      }
    }
  }
}

}  // namespace
}  // namespace glintara::test
