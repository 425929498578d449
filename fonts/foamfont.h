// The foam font: a vector font that draws every stroke of its glyphs as a row of small balls,
// each jittered in position and given a random radius.
#pragma once

#include <GL/gl.h>

#include <functional>
#include <string>

#include "fonts/vectorfont.h"
#include "scene/vect3d.h"

namespace glintara {

class tglFoamFont : public tglFont {
 public:
  // Draws one ball at the jittered centre (in the font's scaled units) with the given radius,
  // instead of the sphere. Set when it holds a routine; whatever it is bound to is not owned.
  using DrawBallCallback = std::function<void(const TVec3& position, float radius)>;
  // Runs before each ball, typically to change the current material.
  using BallColorCallback = std::function<void(tglFoamFont& font)>;

  // Loads the file as tglFont does, and has the library's unit spheres compiled into the
  // current context unless they are there already (CompileUnitSpheres).
  tglFoamFont(ItemId id, const std::string& fileName);

  DrawBallCallback onDrawBall;
  TVec3 deviation{0.05f, 0.05f, 0.05f};  // largest one-sided random offset of a ball centre
  float minRadius = 0.1f;                // smallest ball radius (not affected by the scale)
  float maxRadius = 0.2f;                // largest ball radius
  BallColorCallback onBallColor;
  int ballsPerUnit = 15;                 // balls per unit of scaled stroke length
  int ballQuality = 8;                   // slices and stacks of each sphere
  // true: each sphere is recorded as a call of the library's unit sphere of its quality
  // (unit_spheres.h), translated and scaled by the radius, so a display list grows with the
  // number of balls only. false, or when the context holds no unit sphere of that quality:
  // one gluSphere per ball with sharedQuadric. Both draw the same picture.
  bool reuseSpheres = true;

  // Bounds of one build, so that a font too detailed for the settings cannot stall the
  // program or exhaust its memory. A glyph walk may draw at most maxBallsPerGlyph balls, one
  // text at most maxBallsPerText (DrawText counts from 0; glyphs and segments drawn on their
  // own go on counting from the last text). The segment that would go beyond either draws no
  // ball and throws through ThrowTooDetailed, naming the glyph; the balls before it stay drawn.
  // The walk's commands are bounded by maxCommandsPerText as in every vector font.
  std::int64_t maxBallsPerGlyph = 50'000;
  std::int64_t maxBallsPerText = 500'000;

  // The box of every ball of the last DrawText (centre ± radius), in the font's scaled units
  // before pos; empty (ballsMin above ballsMax) when it drew none.
  TVec3 ballsMin, ballsMax;

  // Draws the text as tglFont does, with the ball count of the text started from 0 and the
  // balls' box emptied.
  void DrawText(const std::string& text) override;
  // The foam walk: every primitive is an open polyline through its vertices, each segment
  // drawn by DrawSegment. The points are scaled but pos is not added. A proportional font
  // adds glyphAdvance × scale.x to penX at the end.
  void DrawGlyph(unsigned char code, float& penX, float& penY) override;
  // The balls of the segment from start to start + delta: n + 1 of them, n = |delta| ×
  // ballsPerUnit rounded half to even (the length and the product in double precision), both
  // ends included; each takes four draws of Random(101): x, y and z jitter (0 … deviation),
  // then the radius (minRadius … maxRadius). A segment with n = 0 draws its one ball at start.
  // No ball when the length is not finite or n is negative; n is capped at kMaxBallsPerSegment.
  virtual void DrawSegment(const TVec3& start, const TVec3& delta);

  static constexpr int kMaxBallsPerSegment = 10000;

 protected:
  ~tglFoamFont() override = default;

 private:
  void DrawSphere(const TVec3& centre, float radius);

  std::int64_t glyphBalls_ = 0;  // balls of the current glyph walk, see maxBallsPerGlyph
  std::int64_t textBalls_ = 0;   // balls of the current text, see maxBallsPerText
  int glyphCode_ = -1;           // code of the current glyph walk; −1 before the first
};

}  // namespace glintara
