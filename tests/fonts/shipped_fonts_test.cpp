// The fonts the build ships: every one loads, each printable ASCII glyph draws at least one
// stroke and some foam, capitals stand about one font unit tall; and a foam picture of the
// default font for people to look at.
#include <gtest/gtest.h>

#include <GL/glu.h>

#include <algorithm>
#include <filesystem>

#include "fonts/ball_lighting.h"
#include "fonts/foamfont.h"
#include "fonts/vfstring.h"
#include "scene/random.h"
#include "support/feedback_mesh.h"
#include "support/gl_fixture.h"

namespace glintara::test {
namespace {

std::vector<std::string> ShippedFonts() {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(GLINTARA_BINARY_DIR "/data"))
    if (entry.path().extension() == ".fnt") out.push_back(entry.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

using ShippedFontTest = GLTest;

TEST_F(ShippedFontTest, EveryPrintableGlyphDrawsStrokesAndFoam) {
  const auto fonts = ShippedFonts();
  ASSERT_GE(fonts.size(), 4u);  // electro and at least a sans, a serif and a script face
  for (const std::string& path : fonts) {
    SCOPED_TRACE(path);
    Owned<tglFoamFont> font(new tglFoamFont(1, path));
    EXPECT_TRUE(font->proportional);
    font->scale = {1.5f, 1.5f, 1};
    font->ballsPerUnit = 10;
    int balls = 0;
    font->onDrawBall = [&](const TVec3&, float) { ++balls; };
    for (int code = 33; code <= 126; ++code) {
      float penX = 0, penY = 0;
      const auto strokes = CaptureFeedback([&] { font->tglFont::DrawGlyph(code, penX, penY); });
      EXPECT_FALSE(strokes.empty()) << "code " << code;
      EXPECT_GT(penX, 0) << "code " << code;
      balls = 0;
      font->DrawGlyph(code, penX, penY);
      EXPECT_GT(balls, 0) << "code " << code;
    }
    float penX = 0, penY = 0;
    font->AdvanceGlyph(' ', penX, penY);
    EXPECT_GT(penX, 0);

    font->scale = {1, 1, 1};
    float top = -1e9f, bottom = 1e9f;
    for (const FeedbackPrimitive& p : CaptureFeedback([&] { font->tglFont::DrawGlyph('H', penX, penY); }))
      for (const MeshVertex& v : p.vertices) top = std::max(top, v.y), bottom = std::min(bottom, v.y);
    EXPECT_NEAR(1, top - bottom, 0.1f);
  }
}

// Lit like the foam mode: light 0 at its default place, a grey ball material with a reddish
// highlight, a 30° perspective looking at the text 15 units away.
void SetUpFoamScene(int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(30, double(width) / height, 7, 40);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const GLfloat ambient[] = {0.2f, 0.2f, 0.2f, 1}, diffuse[] = {0.75f, 0.75f, 0.75f, 1},
                specular[] = {0.8f, 0.8f, 0.8f, 1};
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
  LightTheBalls();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Draws the text in foam with the default settings, centred, and returns the pixels.
std::vector<std::uint8_t> DrawFoamText(GLWindow& window, const std::string& fontFile, bool reuseSpheres,
                                       const std::string& line = "Glintara", float distance = 12) {
  SetUpFoamScene(window.Width(), window.Height());
  Owned<tglFoamFont> font(new tglFoamFont(1, fontFile));
  font->ballsPerUnit = 10;
  font->minRadius = 0.08f;
  font->maxRadius = 0.13f;
  font->ballQuality = 8;
  font->deviation = {0.05f, 0.05f, 0.05f};
  font->reuseSpheres = reuseSpheres;
  RandSeed(2026);
  Owned<tglString> text(tglString::Create(2, 0, 0, 0, line, font.get()));
  text->scale = {1.5f, 1.5f, 1};
  RandSeed(2026);
  text->Rebuild();
  glPushMatrix();
  glTranslatef(-text->textWidth / 2, -0.6f, -distance);
  glRotatef(-10, 0, 1, 0);
  text->DrawSelf();
  glPopMatrix();
  glFinish();
  return ReadPixels(window.Width(), window.Height());
}

TEST(ShippedFontPicture, FoamTextIsTheSameWithReusedSpheres) {
  GLWindow window(960, 240);
  window.MakeCurrent();
  const std::string electro = GLINTARA_BINARY_DIR "/data/electro.fnt";
  const auto reused = DrawFoamText(window, electro, true);
  SaveTestPNG("foam_glintara_electro.png", window.Width(), window.Height(), reused);
  const auto literal = DrawFoamText(window, electro, false);
  std::size_t lit = 0, differing = 0;
  for (std::size_t i = 0; i < reused.size(); i += 4) {
    lit += reused[i] + reused[i + 1] + reused[i + 2] > 30;
    for (int c = 0; c < 3; ++c) differing += std::abs(reused[i + c] - literal[i + c]) > 2;
  }
  EXPECT_GT(lit, reused.size() / 4 / 50);  // the text covers a good part of the picture
  EXPECT_LT(differing, reused.size() / 4 / 1000);
  for (const char* face : {"hershey-sans", "hershey-serif", "hershey-script"})
    SaveTestPNG(std::string("foam_glintara_") + face + ".png", window.Width(), window.Height(),
                DrawFoamText(window, GLINTARA_BINARY_DIR "/data/" + std::string(face) + ".fnt", true));
  const char* const charset[] = {"ABCDEFGHIJKLM", "NOPQRSTUVWXYZ", "abcdefghijklm", "nopqrstuvwxyz",
                                 "0123456789!\"#$%", "&'()*+,-./:;<=>", "?@[\\]^_`{|}~"};
  for (int i = 0; i < 7; ++i)
    SaveTestPNG("foam_electro_charset" + std::to_string(i) + ".png", window.Width(), window.Height(),
                DrawFoamText(window, electro, true, charset[i], 17));
}

}  // namespace
}  // namespace glintara::test
