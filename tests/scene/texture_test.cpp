// Textures on the real GL: the image and material of a plasma texture, the mipmap chain, the
// moments of upload, the texture environment, texturing around a subtree, and a drawn tile.
#include "scene/texture.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "scene/plasma.h"
#include "scene/random.h"
#include "probes.h"
#include "scene_gl.h"
#include "support/gl_fixture.h"

namespace glintara {
namespace {

using Sizes = std::vector<tglTexture::Size>;

// A child that records, while it draws its own geometry, the GL state its subtree sees.
class StateProbe : public tglobj {
 public:
  StateProbe() : tglobj(9, 0, 0, 0) {}
  void DrawSelf() override {
    textured = glIsEnabled(GL_TEXTURE_2D);
    specular = test::MaterialNow(GL_SPECULAR);
    shininess = test::ShininessNow();
  }
  GLboolean textured = GL_FALSE;
  TRGBA specular;
  float shininess = -1;

 protected:
  ~StateProbe() override = default;
};

// Sets the library switches for one test and puts them back afterwards.
class SwitchesGuard {
 public:
  SwitchesGuard(bool mipmaps, bool uploadEachDraw)
      : mipmaps(textureMipmaps), uploadEachDraw(textureUploadEachDraw) {
    textureMipmaps = mipmaps;
    textureUploadEachDraw = uploadEachDraw;
  }
  ~SwitchesGuard() {
    textureMipmaps = mipmaps;
    textureUploadEachDraw = uploadEachDraw;
  }

 private:
  bool mipmaps, uploadEachDraw;
};

std::vector<std::uint8_t> Uniform(int width, int height, std::array<std::uint8_t, 4> texel) {
  std::vector<std::uint8_t> image;
  for (int n = 0; n < width * height; ++n) image.insert(image.end(), texel.begin(), texel.end());
  return image;
}

GLint LevelWidth(int level) {
  GLint width = -1;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
  return width;
}

std::vector<std::uint8_t> UploadedLevel0(int width, int height) {
  std::vector<std::uint8_t> image(static_cast<std::size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
  return image;
}

using TextureTest = test::GLTest;

TEST_F(TextureTest, PlasmaIsUploadedWithItsBaseColourAsMaterial) {
  RandSeed(2024);
  const PlasmaImage expected = GeneratePlasma(0.8f, 0.6f, 0.4f, 1.0f);
  RandSeed(2024);
  tglPlasmatic* plasma = new tglPlasmatic(4, 0.8f, 0.6f, 0.4f, 1.0f);
  EXPECT_EQ(std::vector<std::uint8_t>(expected.begin(), expected.end()), plasma->pixels);
  EXPECT_EQ(plasma->pixels, UploadedLevel0(64, 64));
  const TRGBA base{0.8f, 0.6f, 0.4f, 1.0f};
  for (const TRGBA* part : {&plasma->ambient, &plasma->diffuse, &plasma->specular}) EXPECT_EQ(base, *part);
  EXPECT_EQ((TRGBA{0, 0, 0, 0}), plasma->emission);
  EXPECT_EQ(MaterialPart::ambient | MaterialPart::diffuse | MaterialPart::specular, plasma->materialParts);
  EXPECT_FLOAT_EQ(50.0f, plasma->shininess);
  EXPECT_TRUE(plasma->hasColor);
  EXPECT_TRUE(plasma->mipPixels.empty());
  plasma->Destroy();
}

TEST_F(TextureTest, MipmapChainStopsWhenTheSmallerSideReachesOne) {
  struct Case {
    Sizes expected;
    int width, height;
  } cases[] = {
      {{{32, 32}, {16, 16}, {8, 8}, {4, 4}, {2, 2}, {1, 1}}, 64, 64},
      {{{32, 16}, {16, 8}, {8, 4}, {4, 2}, {2, 1}}, 64, 32},
      {{}, 1, 1},
  };
  for (const Case& c : cases) {
    const auto image = Uniform(c.width, c.height, {30, 60, 90, 255});
    tglTexture* texture = new tglTexture(1, c.width, c.height, image.data());
    texture->BuildMipmaps();
    texture->BuildMipmaps();  // a second chain replaces the first
    EXPECT_EQ(c.expected, texture->mipSizes) << c.width << " x " << c.height;
    ASSERT_EQ(c.expected.size(), texture->mipPixels.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_EQ(Uniform(c.expected[i].width, c.expected[i].height, {30, 60, 90, 255}), texture->mipPixels[i])
          << "level " << i + 1;
    texture->Destroy();
  }
}

// The switches decide when the image and its levels reach the context.
TEST_F(TextureTest, SwitchesChooseWhatIsUploadedAndWhen) {
  struct Case {
    const char* name;
    bool mipmaps, uploadEachDraw;
    GLint level0AfterCreate, level1AfterCreate, level0AfterDraw, level6AfterDraw;
  } cases[] = {
      {"once, no mipmaps", false, false, 64, 0, 64, 0},
      {"once, with mipmaps", true, false, 64, 32, 64, 1},
      {"each draw", false, true, 0, 0, 64, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window.reset();  // a fresh context, without any image
    window = std::make_unique<test::GLWindow>(kWidth, kHeight);
    SwitchesGuard guard(c.mipmaps, c.uploadEachDraw);
    const auto image = Uniform(64, 64, {255, 255, 255, 255});
    tglTexture* texture = new tglTexture(1, 64, 64, image.data());
    EXPECT_EQ(c.mipmaps ? 6u : 0u, texture->mipPixels.size());
    EXPECT_EQ(c.level0AfterCreate, LevelWidth(0));
    EXPECT_EQ(c.level1AfterCreate, LevelWidth(1));
    texture->Draw();
    EXPECT_EQ(c.level0AfterDraw, LevelWidth(0));
    EXPECT_EQ(c.level6AfterDraw, LevelWidth(6));
    texture->Destroy();
  }
}

TEST_F(TextureTest, InitTextureEnvSetsModulationGenerationWrapAndFilters) {
  struct Case {
    GLint minFilter;
    bool mipmaps;
  } cases[] = {{GL_LINEAR, false}, {GL_LINEAR_MIPMAP_LINEAR, true}};
  for (const Case& c : cases) {
    SwitchesGuard guard(c.mipmaps, false);
    InitTextureEnv();
    GLint value = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
    EXPECT_EQ(GL_MODULATE, value);
    for (GLenum coord : {GL_S, GL_T}) {
      glGetTexGeniv(coord, GL_TEXTURE_GEN_MODE, &value);
      EXPECT_EQ(GL_OBJECT_LINEAR, value);
    }
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_T));
    const std::pair<GLenum, GLint> parameters[] = {{GL_TEXTURE_WRAP_S, GL_REPEAT},
                                                   {GL_TEXTURE_WRAP_T, GL_REPEAT},
                                                   {GL_TEXTURE_MAG_FILTER, GL_LINEAR},
                                                   {GL_TEXTURE_MIN_FILTER, c.minFilter}};
    for (const auto& [name, expected] : parameters) {
      glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
      EXPECT_EQ(expected, value) << name;
    }
  }
}

// A texture's children are drawn with texturing on and its specular set, to the default
// when it has no specular part, whatever resetSpecularAfterDraw says. Texturing is still on
// after the subtree, and off after an object that links the texture has drawn.
class TexturedSubtreeTest : public test::SceneGLTest {};

TEST_F(TexturedSubtreeTest, TexturingStaysOnUntilTheLinkIsReset) {
  struct Case {
    TRGBA expectedSpecular;
    GLfloat expectedShininess;
    bool specularPart, resetSpecular;
  } cases[] = {
      {{0.5f, 0.25f, 0.75f, 1}, 20, true, false},
      {{0.5f, 0.25f, 0.75f, 1}, 20, true, true},
      {{0, 0, 0, 1}, test::kShininessBefore, false, false},
      {{0, 0, 0, 1}, test::kShininessBefore, false, true},
  };
  for (const Case& c : cases) {
    resetSpecularAfterDraw = c.resetSpecular;
    test::PresetMaterial();
    const auto image = Uniform(4, 4, {255, 255, 255, 255});
    tglTexture* texture = new tglTexture(1, 4, 4, image.data());
    texture->SetMaterialColor(MaterialPart::ambient, 1, 1, 1, 1);
    if (c.specularPart) texture->SetMaterialColor(MaterialPart::specular, 0.5f, 0.25f, 0.75f, 1);
    texture->shininess = 20;
    StateProbe* probe = new StateProbe;
    texture->Add(probe);
    glDisable(GL_TEXTURE_2D);
    texture->Draw();
    EXPECT_TRUE(probe->textured);
    EXPECT_EQ(c.expectedSpecular, probe->specular);
    EXPECT_FLOAT_EQ(c.expectedShininess, probe->shininess);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D)) << "texturing outlives the subtree";

    tglobj* linking = new tglobj(2, 0, 0, 0);
    linking->SetColor(1, 1, 1, 1);
    linking->enhancedColor = texture;
    linking->Draw();
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "the link's reset switches it off";
    linking->Destroy();
    texture->Destroy();
  }
}

// The square (0, 0) … (size, size) in object coordinates, drawn as the geometry of a textured
// subtree.
class Square : public tglobj {
 public:
  explicit Square(float size) : tglobj(2, 0, 0, 0), size(size) {}
  void DrawSelf() override {
    glBegin(GL_QUADS);
    glVertex2f(0, 0);
    glVertex2f(size, 0);
    glVertex2f(size, size);
    glVertex2f(0, size);
    glEnd();
  }
  float size;

 protected:
  ~Square() override = default;
};

// Two by two tiles over the window, one pixel per texel through object-linear coordinates:
// every pixel shows its texel, so the tiles meet without a seam. The picture is saved for
// people to look at.
TEST_F(TextureTest, DrawnPlasmaShowsItsTexelsTileAfterTile) {
  InitTextureEnv();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 2, 0, 2, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);  // keep the picture opaque
  glColor4f(1, 1, 1, 1);                              // lighting is off: pixel = texel
  RandSeed(1234);
  tglPlasmatic* plasma = new tglPlasmatic(1, 0.8f, 0.5f, 0.2f, 1.0f);
  plasma->Add(new Square(2));
  plasma->Draw();
  plasma->Destroy();
  SavePNG("plasma_tiles_seed1234.png");

  RandSeed(1234);
  const PlasmaImage tile = GeneratePlasma(0.8f, 0.5f, 0.2f, 1.0f);
  const auto picture = Pixels();
  int worst = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      for (int ch = 0; ch < 3; ++ch)
        worst = std::max(worst, std::abs(picture[(y * kWidth + x) * 4 + ch] -
                                         PlasmaTexel(tile, y % kPlasmaSide, x % kPlasmaSide, ch)));
  EXPECT_LE(worst, 1);
}

}  // namespace
}  // namespace glintara
