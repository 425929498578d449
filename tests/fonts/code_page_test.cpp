// Codes 0x80-0x9F of the outline font, all 32, against the Windows-1252 code page as Python's
// codec publishes it at test time: the character each code stands for, and the glyph drawn.
#include "fonts/outline_extruder.h"
#include "fonts/unicode_text.h"

#include "support/feedback_mesh.h"
#include "support/gl_fixture.h"
#include "support/true_outline.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace glintara::test {
namespace {

constexpr char32_t kUndefined = 0;          // what the table gives for a code the page leaves out
constexpr char32_t kNoSuchChar = 0x10FFFD;  // a code point no installed face carries

// Code → code point for 0x80 … 0x9F as Python's cp1252 codec decodes them; kUndefined where
// the codec refuses the byte. Empty when Python cannot be run.
std::map<int, char32_t> PublishedHighCodes() {
  const char* script =
      "/usr/bin/python3 -c 'for c in range(0x80, 0xA0):\n"
      "  try: print(c, ord(bytes([c]).decode(\"cp1252\")))\n"
      "  except UnicodeDecodeError: print(c, 0)'";
  std::map<int, char32_t> codes;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(script, "r"), pclose);
  if (pipe == nullptr) return codes;
  std::string out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) out += buffer;
  std::istringstream lines(out);
  int code = 0;
  unsigned long point = 0;
  while (lines >> code >> point) codes[code] = static_cast<char32_t>(point);
  return codes;
}

// The edges where the side walls meet the front cap (z = 0): the outline the list draws.
std::vector<Segment2> FrontOutline(const ListCapture& capture) {
  std::vector<Segment2> edges;
  for (const MeshTriangle& t : capture.triangles) {
    if (HasRepeatedCorner(t) || t[0].nz != 0 || t[1].nz != 0 || t[2].nz != 0) continue;
    for (int i = 0; i < 3; ++i) {
      const MeshVertex &a = t[i], &b = t[(i + 1) % 3];
      if (std::abs(a.z) < 1e-5 && std::abs(b.z) < 1e-5) edges.push_back({{a.x, a.y}, {b.x, b.y}});
    }
  }
  return edges;
}

TEST(CodePageTest, HighCodesAreThePublishedOnes) {
  const std::map<int, char32_t> published = PublishedHighCodes();
  ASSERT_EQ(32u, published.size()) << "python3 and its cp1252 codec are needed";
  for (const auto& [code, point] : published)
    EXPECT_EQ(point, Windows1252ToUnicode(static_cast<std::uint8_t>(code))) << std::hex << "code 0x" << code;
}

class CodePageGlyphTest : public GLTest {};

// The list of each code draws the glyph of the published character (the missing-glyph shape
// for the five the page leaves out), along its true outline.
TEST_F(CodePageGlyphTest, HighCodesDrawThePublishedGlyphs) {
  constexpr float kDeviation = 0.05f;
  constexpr double kSampling = 2e-4;  // how far the sampled true outline may stray itself
  const std::map<int, char32_t> published = PublishedHighCodes();
  ASSERT_EQ(32u, published.size()) << "python3 and its cp1252 codec are needed";
  const GLuint listBase = glGenLists(256);
  ASSERT_NE(0u, listBase);
  std::string error;
  ASSERT_TRUE(CompileOutlineLists("DejaVu Sans", listBase, {kDeviation, 0.07f, WallNormals::smooth, {}}, &error))
      << error;
  const FaceFile face = ResolveFace("DejaVu Sans");
  for (const auto& [code, point] : published) {
    SCOPED_TRACE("code " + std::to_string(code) + " U+" + std::to_string(point));
    const TrueGlyph truth = LoadTrueGlyph(face.path, face.index, point == kUndefined ? kNoSuchChar : point);
    ASSERT_TRUE(truth.loaded);
    ASSERT_FALSE(truth.contours.empty()) << "every one of these glyphs has an outline";
    const ListCapture capture = CaptureList(listBase + code);
    const std::vector<Segment2> outline = FrontOutline(capture);
    ASSERT_FALSE(outline.empty());
    EXPECT_LE(LargestDistance(outline, truth), kDeviation + kSampling);
    EXPECT_NEAR(truth.advance, capture.penMove[0], 1e-6);
  }
  glDeleteLists(listBase, 256);
}

}  // namespace
}  // namespace glintara::test
