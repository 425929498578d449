// The TrueType outline font and string on the real GL: creation and its failures, the lists
// it owns, text layout read back through feedback mode, and the letters as pictures.
#include "fonts/ttfont.h"

#include "fonts/outline_extruder.h"
#include "scene/errors.h"
#include "scene/random.h"
#include "scene/texture.h"

#include "support/feedback_mesh.h"
#include "support/gl_fixture.h"

#include <GL/glu.h>

#include <cfenv>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace glintara::test {
namespace {

constexpr float kExtrusion = 0.07f;
constexpr float kDeviation = 0.05f;
constexpr const char* kFace = "DejaVu Sans";  // its 'I' is a plain bar on the baseline

using PointSet = std::set<std::pair<long, long>>;  // x, y rounded to 1/10000

std::pair<long, long> Key(double x, double y) { return {std::lround(x * 1e4), std::lround(y * 1e4)}; }

// The x, y of every corner of every real triangle the drawing emitted.
PointSet Points(const ListCapture& capture) {
  PointSet points;
  for (const MeshTriangle& t : capture.triangles) {
    if (HasRepeatedCorner(t)) continue;
    for (const MeshVertex& v : t) points.insert(Key(v.x, v.y));
  }
  return points;
}

// A glyph's own corners (em), and where its list leaves the pen.
struct GlyphShape {
  std::vector<std::pair<double, double>> corners;
  float advance = 0;
};

GlyphShape ShapeOf(GLuint list) {
  const ListCapture capture = CaptureList(list);
  GlyphShape shape;
  for (const MeshTriangle& t : capture.triangles) {
    if (HasRepeatedCorner(t)) continue;
    for (const MeshVertex& v : t) shape.corners.emplace_back(v.x, v.y);
  }
  shape.advance = capture.penMove[0];
  return shape;
}

// Adds the corners of a glyph drawn with its origin at (x, y) and scaled by (sx, sy).
void AddGlyph(PointSet& points, const GlyphShape& shape, double x, double y, double sx, double sy) {
  for (const auto& [gx, gy] : shape.corners) points.insert(Key(x + gx * sx, y + gy * sy));
}

Owned<tglTTfont> MakeFont(const std::string& faceName) {
  return Owned<tglTTfont>(new tglTTfont(0, kExtrusion, kDeviation, faceName));
}

using TTfontTest = GLTest;

// Face names of any length: the installed face of that name (one of 32 characters among them)
// or the substitute the system picks. Each code's list is made on its first use: 'A' draws
// nothing until then.
TEST_F(TTfontTest, CreateMakesTheListsOfTheFaceForNamesOfAnyLength) {
  const struct {
    std::string expectedFamily;  // empty: the substitute, whichever it is
    std::string faceName;
  } rows[] = {
      {"DejaVu Sans", "DejaVu Sans"},
      {"Comic Neue", "Comic Sans MS"},
      {"", "Glintara No Such Face"},
      {"", std::string(31, 'x')},
      {"", std::string(32, 'x')},
      {"", std::string(300, 'x')},
      {"Noto Sans Inscriptional Parthian", "Noto Sans Inscriptional Parthian"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.faceName);
    if (!row.expectedFamily.empty()) {
      EXPECT_EQ(row.expectedFamily, ResolveFace(row.faceName).family);
    }
    Owned<tglTTfont> font = MakeFont(row.faceName);
    EXPECT_EQ((TVec3{0, 0, 0}), font->pos);
    EXPECT_EQ((TVec3{0, 0, 0}), font->scale);
    ASSERT_NE(0u, font->listBase);
    int lists = 0;
    for (GLuint i = 0; i < 256; ++i) lists += glIsList(font->listBase + i) ? 1 : 0;
    EXPECT_EQ(256, lists);
    EXPECT_TRUE(ShapeOf(font->listBase + 'A').corners.empty()) << "made before its first use";
    // The letter 'A' has geometry and an advance in every face.
    font->MakeCodeLists("A");
    const GlyphShape a = ShapeOf(font->listBase + 'A');
    EXPECT_FALSE(a.corners.empty());
    EXPECT_GT(a.advance, 0.3f);
  }
}

// Both paths end with the program's floating-point setting (round to nearest among others).
TEST_F(TTfontTest, FailureThrowsAndBothPathsRestoreTheFloatingPointSetting) {
  const struct {
    bool fails;
    bool contextCurrent;
  } rows[] = {{false, true}, {true, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.contextCurrent ? "context current" : "no context");
    if (!row.contextCurrent) glXMakeCurrent(glXGetCurrentDisplay(), None, nullptr);
    std::fesetround(FE_DOWNWARD);
    std::string message;
    try {
      MakeFont(kFace);
    } catch (const Exception& e) {
      message = e.what();
    }
    EXPECT_EQ(FE_TONEAREST, std::fegetround());
    std::fesetround(FE_TONEAREST);
    window->MakeCurrent();
    // The message names the face and the reason.
    EXPECT_EQ(row.fails ? "CANT CREATE TT FONT: \"DejaVu Sans\": no display lists are available (is a GL "
                          "context current?)"
                        : "",
              message);
  }
}

// The font deletes its own 256 lists and the glyph lists shaped text made, and no other.
TEST_F(TTfontTest, DestroyingDeletesExactlyItsOwnLists) {
  for (const std::u16string& shaped : {std::u16string(), std::u16string(u"\u0416\u4e2d")}) {
    SCOPED_TRACE(shaped.size());
    auto guard = [] {
      const GLuint list = glGenLists(1);
      glNewList(list, GL_COMPILE);
      glEndList();
      return list;
    };
    const GLuint before = guard();
    Owned<tglTTfont> font = MakeFont(kFace);
    const GLuint after = guard();
    const GLuint layout = glGenLists(1);
    if (!shaped.empty()) font->CompileShapedText(shaped, true, layout);
    const GLuint last = guard();
    const GLuint base = font->listBase;
    font.reset();
    int left = 0;
    for (GLuint i = 0; i < 256; ++i) left += glIsList(base + i) ? 1 : 0;
    for (GLuint i = layout + 1; i < last; ++i) left += glIsList(i) ? 1 : 0;  // the glyph lists
    EXPECT_EQ(0, left);
    EXPECT_TRUE(glIsList(layout) || shaped.empty());
    glDeleteLists(layout, 1);
    glDeleteLists(last, 1);
    EXPECT_TRUE(glIsList(before));
    EXPECT_TRUE(glIsList(after));
    glDeleteLists(before, 1);
    glDeleteLists(after, 1);
  }
}

// DrawText: lines split at line breaks (CR, LF, CR LF), one em (scaled) apart, the first
// baseline 0.9 em below the position. Each row puts 'I' glyphs at (column, line).
TEST_F(TTfontTest, DrawTextLaysOutLinesAtLineBreaks) {
  Owned<tglTTfont> font = MakeFont(kFace);
  font->SetPosition(-1.5f, 0.5f, 0.25f);
  font->scale = TVec3{0.5f, 0.75f, 1};
  font->MakeCodeLists("I");
  const GlyphShape bar = ShapeOf(font->listBase + 'I');
  const struct {
    std::vector<std::pair<int, int>> bars;  // (column, line) of each 'I'
    std::string text;
  } rows[] = {
      {{}, ""},
      {{}, "\r\r"},
      {{{0, 0}}, "I"},
      {{{0, 0}}, "I\r"},
      {{{0, 0}, {0, 2}}, "I\r\rI"},            // an empty middle line: two ems down
      {{{0, 0}, {0, 2}}, "I\n\nI"},            // line feeds break lines too
      {{{0, 0}, {0, 1}}, "I\r\nI"},            // CR LF is one break
      {{{0, 0}, {1, 0}, {0, 1}}, "II\r\nI"},
      {{{0, 1}}, "\rI"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.text));
    PointSet expected;
    for (const auto& [column, line] : row.bars) {
      AddGlyph(expected, bar, -1.5 + column * bar.advance * 0.5, 0.5 - 0.9 * 0.75 - line * 0.75, 0.5, 0.75);
    }
    const ListCapture drawn = CaptureDrawing([&] { font->DrawText(row.text); });
    EXPECT_EQ(expected, Points(drawn));
    EXPECT_EQ((std::array<float, 3>{0, 0, 0}), drawn.penMove);
  }
}

// DrawChar draws at the position itself and leaves the pen where it was; a font whose scale
// was never set draws everything collapsed to a point.
TEST_F(TTfontTest, DrawCharAtThePositionAndUnsetScaleDrawsNothing) {
  Owned<tglTTfont> font = MakeFont(kFace);
  font->SetPosition(0.5f, -0.25f, 0);
  EXPECT_EQ(0u, CountRealTriangles(CaptureDrawing([&] { font->DrawText("IIII"); })));
  EXPECT_EQ(0u, CountRealTriangles(CaptureDrawing([&] { font->DrawChar('I'); })));
  font->scale = TVec3{2, 1.5f, 1};
  PointSet expected;
  font->MakeCodeLists("I");
  AddGlyph(expected, ShapeOf(font->listBase + 'I'), 0.5, -0.25, 2, 1.5);
  const ListCapture drawn = CaptureDrawing([&] { font->DrawChar('I'); });
  EXPECT_EQ(expected, Points(drawn));
  EXPECT_EQ((std::array<float, 3>{0, 0, 0}), drawn.penMove);
}

// MeasureText: the largest pen travel and the first-to-last baseline distance, scaled, with
// nothing drawn into the colour or depth buffer.
TEST_F(TTfontTest, MeasureTextReadsThePenWithoutDrawing) {
  Owned<tglTTfont> font = MakeFont(kFace);
  font->SetPosition(0.1f, 0.2f, -0.5f);
  font->scale = TVec3{0.2f, 0.3f, 0.4f};
  font->MakeCodeLists("I");
  const float advance = ShapeOf(font->listBase + 'I').advance;
  const struct {
    float widthInBars, heightInLines;
    std::string text;
  } rows[] = {
      {0, 0, ""},         {1, 0, "I"},        {1, 0, "I\r"},  {2, 2, "I\r\rII"},
      {1, 2, "I\n\nI"}, {1, 1, "I\r\nI"}, {1, 1, "\rI"},
  };
  glEnable(GL_DEPTH_TEST);
  glClearColor(0.25f, 0.5f, 0.75f, 1);
  glClearDepth(1);
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.text));
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const std::vector<std::uint8_t> clear = Pixels();
    float width = -1, height = -1;
    font->MeasureText(row.text, width, height);
    EXPECT_NEAR(row.widthInBars * advance * 0.2f, width, 1e-6);
    EXPECT_NEAR(row.heightInLines * 0.3f, height, 1e-6);
    EXPECT_EQ(clear, Pixels());
    GLfloat depth = 0;
    glReadPixels(kWidth / 2 + 2, kHeight / 2 + 2, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_EQ(1.0f, depth);
    GLint drawBuffer = 0;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    EXPECT_EQ(GL_BACK, drawBuffer);
  }
}

// tglTTString, drawn with its own scale (the font's position and scale play no part): kerned
// or not, lines break at carriage returns, line feeds and their pairs, each one em below the
// last. Nothing for an empty text or a null font.
TEST_F(TTfontTest, StringDrawsItsTextWithItsOwnScale) {
  Owned<tglTTfont> font = MakeFont(kFace);
  font->SetPosition(9, 9, 9);  // not used by the string
  font->MakeCodeLists("I");
  const GlyphShape bar = ShapeOf(font->listBase + 'I');
  const struct {
    bool kerning;
    tglTTfont* font;
    std::string text;
    std::vector<std::tuple<const GlyphShape*, double, double>> glyphs;  // shape, pen x and y (em)
  } rows[] = {
      {false, font.get(), "", {}},
      {true, font.get(), "", {}},
      {false, nullptr, "II", {}},
      {false, font.get(), "II", {{&bar, 0, 0}, {&bar, bar.advance, 0}}},
      {true, font.get(), "II", {{&bar, 0, 0}, {&bar, bar.advance, 0}}},
      {false, font.get(), "I\rI", {{&bar, 0, 0}, {&bar, 0, -1}}},
      {false, font.get(), "I\nI", {{&bar, 0, 0}, {&bar, 0, -1}}},
      {false, font.get(), "I\r\nI\n\nI", {{&bar, 0, 0}, {&bar, 0, -1}, {&bar, 0, -3}}},
      {true, font.get(), "I\rI", {{&bar, 0, 0}, {&bar, 0, -1}}},
      {true, font.get(), "I\r\rI\r", {{&bar, 0, 0}, {&bar, 0, -2}}},
      {true, font.get(), "I\nI", {{&bar, 0, 0}, {&bar, 0, -1}}},
      {true, font.get(), "I\r\nI\r\n", {{&bar, 0, 0}, {&bar, 0, -1}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.text) + (row.kerning ? " kerned" : ""));
    Owned<tglTTString> string(new tglTTString(0, -2, 0.5f, 0, 0.5f, 1.5f, 1, row.text, row.font));
    string->kerning = row.kerning;
    PointSet expected;
    for (const auto& [shape, penX, penY] : row.glyphs) {
      AddGlyph(expected, *shape, -2 + penX * 0.5, 0.5 + penY * 1.5, 0.5, 1.5);
    }
    EXPECT_EQ(expected, Points(CaptureDrawing([&] { string->Draw(); })));
  }
}

// The lit-pixel mask of the drawing area: a pixel is lit when it is not the black clear.
std::vector<bool> LitMask(const std::vector<std::uint8_t>& rgba) {
  std::vector<bool> lit(rgba.size() / 4);
  for (size_t i = 0; i < lit.size(); ++i) lit[i] = rgba[4 * i] > 128;
  return lit;
}

// With back faces culled, "Glintara" shows from the front and, mirrored, from behind.
TEST_F(TTfontTest, LettersSurviveCullingFromTheFrontAndFromBehind) {
  constexpr int kW = 512, kH = 160;
  window = std::make_unique<GLWindow>(kW, kH);
  window->MakeCurrent();
  glViewport(0, 0, kW, kH);
  Owned<tglTTfont> font = MakeFont(kFace);
  Owned<tglTTString> text(new tglTTString(0, 0, 0, 0, 1, 1, 1, "Glintara", font.get()));
  glMatrixMode(GL_PROJECTION);
  glOrtho(-0.4, 4.4, -0.45, 1.05, -10, 10);
  glMatrixMode(GL_MODELVIEW);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glColor3f(1, 1, 1);
  auto draw = [&](float turn, const char* picture) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glTranslatef(2, 0, 0);
    glRotatef(turn, 0, 1, 0);
    glTranslatef(-2, 0, 0);
    text->Draw();
    SavePNG(picture);
    return LitMask(Pixels());
  };
  const std::vector<bool> front = draw(0, "ttfont_culled_front.png");
  const std::vector<bool> behind = draw(180, "ttfont_culled_behind.png");
  size_t frontLit = 0, both = 0, either = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const bool f = front[y * kW + x], b = behind[y * kW + (kW - 1 - x)];
      frontLit += f;
      both += f && b;
      either += f || b;
    }
  }
  EXPECT_GT(frontLit, static_cast<size_t>(kW * kH / 10));
  EXPECT_GT(static_cast<double>(both) / either, 0.9);  // the back is the front's mirror image
}

// Pictures for people: "Glintara" in the default face under the application's light and
// sphere-mapped plasma, turned to show the walls, once with the walls shaded smooth (as the
// font makes them) and once flat, from the same plasma.
TEST_F(TTfontTest, LitPicturesOfGlintara) {
  constexpr int kW = 640, kH = 360;
  window = std::make_unique<GLWindow>(kW, kH);
  window->MakeCurrent();
  glViewport(0, 0, kW, kH);
  const GLfloat ambient[] = {0.2f, 0.2f, 0.2f, 1}, diffuse[] = {0.75f, 0.75f, 0.75f, 1},
                specular[] = {0.8f, 0.8f, 0.8f, 1};
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  InitTextureEnv();
  glEnable(GL_NORMALIZE);
  glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
  glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
  glMatrixMode(GL_PROJECTION);
  gluPerspective(30, double(kW) / kH, 7, 40);
  glMatrixMode(GL_MODELVIEW);

  Owned<tglTTfont> font = MakeFont("Comic Sans MS");
  for (const WallNormals walls : {WallNormals::flat, WallNormals::smooth}) {
    const bool smooth = walls == WallNormals::smooth;
    ASSERT_TRUE(CompileOutlineLists("Comic Sans MS", font->listBase, {kDeviation, kExtrusion, walls, {}}));
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    RandSeed(2024);
    Owned<tglobj> root(new tglobj(0, 0, 0, -15));
    root->SetRotation(-30, 40, 0);
    auto* plasma = new tglPlasmatic(0, 0.8f, 0.8f, 0.8f, 1);
    root->Add(plasma);
    auto* text = new tglTTString(0, -5.2f, -1.1f, 0, 2.8f, 2.8f, 2.8f, "Glintara", font.get());
    text->materialParts = MaterialPart::ambient | MaterialPart::diffuse | MaterialPart::specular;
    text->SetColor(0.8f, 0.8f, 0.8f, 1);
    plasma->Add(text);
    glLoadIdentity();
    root->Draw();
    SavePNG(smooth ? "ttfont_lit_glintara.png" : "ttfont_lit_glintara_flat_walls.png");
    size_t lit = 0;
    const std::vector<std::uint8_t> rgba = Pixels();
    for (size_t i = 0; i < rgba.size(); i += 4) lit += rgba[i] + rgba[i + 1] + rgba[i + 2] > 60;
    EXPECT_GT(lit, static_cast<size_t>(kW * kH / 40));
  }
}

}  // namespace
}  // namespace glintara::test
