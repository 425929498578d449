// The foam mode's scene: the text written with the vector font of foamFontFile, every stroke
// a row of jittered balls (or cubes or tetrahedrons), compiled once into the text's list.
#include "render/picture.h"

#include "fonts/foamfont.h"
#include "fonts/unit_spheres.h"
#include "render/text_framing.h"
#include "fonts/letter_composition.h"
#include "fonts/vfontfile.h"
#include "fonts/vfstring.h"
#include "render/ball_shapes.h"
#include "render/data_files.h"
#include "render/text_codes.h"
#include "scene/enhcol.h"
#include "scene/random.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include "scene/errors.h"

#include <GL/gl.h>

#include <filesystem>

namespace glintara {
namespace {

// The codes with every line break (line feed, carriage return, or the pair) written as the
// pair, which is what starts a new line in a vector font: back to the start, one unit down.
std::string VectorFontLines(const std::string& codes) {
  std::string lines;
  for (size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] == '\r' || codes[i] == '\n') {
      lines += "\r\n";
      if (codes[i] == '\r' && i + 1 < codes.size() && codes[i + 1] == '\n') ++i;
    } else {
      lines += codes[i];
    }
  }
  return lines;
}

// Slices and stacks enough for the balls' outline to stay within half a pixel of the sphere
// when the largest ball is `radius` pixels across its middle: n with r(1 − cos(π/n)) ≤ ½,
// between the default 8 and the most the unit spheres hold.
int BallQualityFor(double radius) {
  constexpr double kPi = 3.14159265358979323846;
  constexpr double kFewest = 8;  // the balls' quality at start
  if (!(radius > 0.5)) return static_cast<int>(kFewest);
  const double n = std::ceil(kPi / std::acos(1 - 0.5 / radius));
  return static_cast<int>(std::clamp(n, kFewest, double{kLastSphereQuality}));
}

// Pixels per scene unit at the root's distance in a picture of `height` pixels, times the
// fitted frame's zoom.
double PixelsPerUnit(int height, double zoom) {
  const double f = 1 / std::tan(15.0 * 3.14159265358979323846 / 180);
  return zoom * f / -kRootZ * std::max(height, 1) / 2;
}

}  // namespace

// Builds the foam branch under sceneRoot, which Prepare has just made with every reference
// cleared. The foam references are set as their objects join the tree, so that after a build
// that ended with an error they name nothing of a freed tree.
//
// Order: font with its settings and callbacks, material (added), the specular switch, font
// (added), text built with the letter scale and the walk started from textureColor, its
// colour and material link, text (added).
void TPicture::BuildFoamBranch(const TPictureInput& input) {
  const TSceneSettings& s = input.settings;

  glDisable(GL_TEXTURE_2D);
  // A font file in which no printable character draws is refused, as the window refuses it.
  const std::string fontFile = FindDataFile(input.foamFontFile);
  std::error_code missing;
  if (std::filesystem::exists(fontFile, missing) && !DrawsPrintableGlyph(LoadVectorFont(fontFile))) {
    throw Exception(fontFile + ": no glyphs");
  }
  Owned<tglFoamFont> font(new tglFoamFont(1, fontFile));
  ComposeMissingLetters(*font);
  if (const std::string missing = CharactersNotDrawn(*font, input.text); !missing.empty()) {
    warning = "the vector font cannot draw \"" + missing + "\"";
  }
  font->ballsPerUnit = input.ballsPerUnit;
  font->minRadius = s.rotationVector.x;
  font->maxRadius = s.rotationVector.y;
  // 0: the balls' quality follows their size on the picture (the fitted frame's zoom is known
  // once the text is built, which a fitted picture then builds again).
  const bool followsSize = input.ballQuality <= 0;
  font->ballQuality = followsSize ? BallQualityFor(s.rotationVector.y * PixelsPerUnit(input.height, 1))
                                  : input.ballQuality;
  font->deviation = s.moveVector;
  if (input.kind == ballKindCubes) font->onDrawBall = DrawCubeBall;
  if (input.kind == ballKindTetrahedrons) font->onDrawBall = DrawTetraBall;
  if (input.multicolored) font->onBallColor = [this](tglFoamFont&) { WalkBallColor(ballColor); };

  auto* material = new tglenhcol(5, 0, 0, 0);
  sceneRoot->Add(material);
  foamMaterial = material;
  // The colour rows' alpha is not the material's: both parts are opaque.
  material->SetMaterialColor(MaterialPart::ambient | MaterialPart::diffuse, s.textureColor.r, s.textureColor.g,
                             s.textureColor.b, 1);
  material->SetMaterialColor(MaterialPart::specular, s.objectColor.r, s.objectColor.g, s.objectColor.b, 1);
  // The material's specular must carry over to the balls drawn after it.
  resetSpecularAfterDraw = false;
  material->shininess = s.jumpVector.x;

  tglFoamFont* fontInTree = font.release();
  sceneRoot->Add(fontInTree);
  foamFont = fontInTree;

  // Made empty and given its text before the one build that counts: a build at the creation
  // scale would only be thrown away, and with many balls it costs as much as the real one.
  Owned<tglString> text(tglString::Create(2, s.position.x, s.position.y, s.position.z, "", fontInTree));
  text->text = VectorFontLines(Latin1Codes(input.text));
  text->scale.x = s.letterScale.x;
  text->scale.y = s.letterScale.y;
  ballColor = s.textureColor;
  text->Rebuild();
  if (followsSize && input.frame == frameFit) {
    TFramedText framed;
    framed.boxes = {TBox3{fontInTree->ballsMin, fontInTree->ballsMax}};
    framed.poses = {TTextPose{}};
    framed.view = input.view;
    const int quality = BallQualityFor(
        s.rotationVector.y * PixelsPerUnit(input.height, FitMatrix(framed, input.width, input.height, input.margin)[0]));
    if (quality != fontInTree->ballQuality) {
      fontInTree->ballQuality = quality;
      RandSeed(input.seed);  // the same balls as a build at that quality from the start
      ballColor = s.textureColor;
      text->Rebuild();
    }
  }
  text->SetColor(0.2f, 0.8f, 0.2f, 1);
  text->enhancedColor = material;
  tglString* textInTree = text.release();
  sceneRoot->Add(textInTree);
  foamText = textInTree;
}

}  // namespace glintara
