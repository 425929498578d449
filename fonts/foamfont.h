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

  // Loads the file as tglFont does. When a GL context is current and no list is being
  // compiled, also compiles the unit spheres of the qualities 2 … 40 that the balls replay.
  tglFoamFont(ItemId id, const std::string& fileName);

  DrawBallCallback onDrawBall;
  TVec3 deviation{0.05f, 0.05f, 0.05f};  // largest one-sided random offset of a ball centre
  float minRadius = 0.1f;                // smallest ball radius (not affected by the scale)
  float maxRadius = 0.2f;                // largest ball radius
  BallColorCallback onBallColor;
  int ballsPerUnit = 15;                 // balls per unit of scaled stroke length
  int ballQuality = 8;                   // slices and stacks of each sphere
  // true: each sphere is recorded as a call of the font's compiled unit sphere of its quality,
  // translated and scaled by the radius (GL_NORMALIZE keeps the lighting), so a display list
  // grows with the number of balls only. false, or when no compiled sphere of that quality
  // exists: one gluSphere per ball with sharedQuadric. Both draw the same picture.
  bool reuseSpheres = true;

  // The foam walk: every primitive is an open polyline through its vertices, each segment
  // drawn by DrawSegment. The points are scaled but pos is not added. A proportional font
  // adds glyphAdvance × scale.x to penX at the end.
  void DrawGlyph(unsigned char code, float& penX, float& penY) override;
  // The balls of the segment from start to start + delta: n + 1 of them, n = |delta| ×
  // ballsPerUnit rounded half to even, both ends included; each takes four draws of
  // Random(101): x, y and z jitter (0 … deviation), then the radius (minRadius … maxRadius).
  // A segment with n = 0 draws its one ball at start. No ball when n is negative or not a
  // number; n is capped at kMaxBallsPerSegment so that a damaged file cannot stall the walk.
  virtual void DrawSegment(const TVec3& start, const TVec3& delta);

  static constexpr int kMaxBallsPerSegment = 10000;
  // The qualities whose unit sphere the font compiles: the range the foam settings offer.
  static constexpr int kFirstCompiledQuality = 2;
  static constexpr int kLastCompiledQuality = 40;

 protected:
  ~tglFoamFont() override;

 private:
  void DrawSphere(const TVec3& centre, float radius);

  // Owned: the unit sphere of quality q is list sphereBase_ + q − kFirstCompiledQuality;
  // 0 when none were compiled.
  GLuint sphereBase_ = 0;
};

}  // namespace glintara
