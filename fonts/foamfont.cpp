// The foam font: the foam walk over a glyph's strokes and the jittered balls of one segment,
// each replayed from the library's unit sphere of its quality or drawn with GLU, within the
// bounds of one build.
#include "fonts/foamfont.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "fonts/unit_spheres.h"
#include "fonts/vfontfile.h"
#include "scene/globj.h"
#include "scene/random.h"

namespace glintara {

namespace {

// How a message names a glyph: its character when printable ASCII, else its code.
std::string GlyphName(int code) {
  // Codes 33 to 126 are shown as the character, so 65 gives "A" in quotes; the space (32) falls
  // outside and reads "of code 32".
  if (code > 32 && code < 127) return std::string("\"") + static_cast<char>(code) + '"';
  return "of code " + std::to_string(code);
}

// "<balls> balls at <ballsPerUnit> balls per unit".
std::string BallCount(std::int64_t balls, int ballsPerUnit) {
  return std::to_string(balls) + " balls at " + std::to_string(ballsPerUnit) + " balls per unit";
}

}  // namespace

tglFoamFont::tglFoamFont(ItemId id, const std::string& fileName) : tglFont(id, fileName) {
  CompileUnitSpheres();
}

void tglFoamFont::DrawText(const std::string& text) {
  // The count and the box restart before the base class draws, as DrawSegment adds to both. A
  // minimum above the maximum marks the box as empty.
  textBalls_ = 0;
  ballsMin = TVec3{1, 1, 1};
  ballsMax = TVec3{-1, -1, -1};
  tglFont::DrawText(text);
}

void tglFoamFont::DrawGlyph(unsigned char code, float& penX, float& penY) {
  glyphBalls_ = 0;
  glyphCode_ = code;
  GlyphWalker walk(glyphs[code], DataEnd());
  bool inPrimitive = false;  // vertices extend the stroke
  bool started = false;      // the stroke has its first point
  TVec3 previous;
  for (GlyphCommand c; walk.Next(c);) {
    CountCommand();
    switch (c.op) {
      case GlyphOp::BeginPrimitive:
        inPrimitive = true;
        // The first vertex of a primitive only records a point, so no balls join one stroke to the
        // next and a lone vertex draws nothing.
        started = false;
        break;
      case GlyphOp::EndPrimitive:
        inPrimitive = false;
        break;
      case GlyphOp::Vertex: {
        if (!inPrimitive) break;
        const TVec3 p{(c.x + penX) * scale.x, (c.y + penY) * scale.y, c.z * scale.z};
        // Both ends of a segment get a ball, so an inner vertex gets two, each with its own
        // jitter.
        if (started) DrawSegment(previous, VecSub(p, previous));
        started = true;
        previous = p;
        break;
      }
      case GlyphOp::Normal:
        break;
      case GlyphOp::SetAdvance:
        glyphAdvance = c.advance;
        break;
      case GlyphOp::GlyphEnd:
        if (proportional) penX = penX + glyphAdvance * scale.x;
        break;
    }
  }
}

void tglFoamFont::DrawSegment(const TVec3& start, const TVec3& delta) {
  // Squares of large floats would overflow in single precision; in double they fit, so only an
  // infinite or NaN delta gives a length that is not finite.
  const double dx = delta.x, dy = delta.y, dz = delta.z;
  const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (!std::isfinite(length)) return;  // a damaged file: an invalid segment
  // With 15 balls per unit, a length of 0.5 gives 7.5 and rounds to 8, while 1.5 gives 22.5 and
  // rounds to 22.
  const double balls = std::nearbyint(length * ballsPerUnit);
  if (!(balls >= 0)) return;  // a negative ballsPerUnit
  // The cap is compared as a double, because converting a value beyond the int range is undefined.
  const int n = balls > kMaxBallsPerSegment ? kMaxBallsPerSegment : static_cast<int>(balls);
  const std::int64_t count = n + 1;
  // Both bounds are tested before anything is counted or drawn, so a segment is refused whole. At
  // the default bound, four capped segments (40,004 balls) fit in a glyph and a fifth throws.
  if (glyphBalls_ + count > maxBallsPerGlyph)
    ThrowTooDetailed("the glyph " + GlyphName(glyphCode_) + " needs more than " +
                     BallCount(maxBallsPerGlyph, ballsPerUnit));
  if (textBalls_ + count > maxBallsPerText)
    ThrowTooDetailed("the text needs more than " + BallCount(maxBallsPerText, ballsPerUnit));
  glyphBalls_ += count;
  textBalls_ += count;
  for (int i = 0; i <= n; ++i) {
    // With n = 0 the division would be 0/0, and the NaN would spread to the centre.
    const float t = n == 0 ? 0.0f : static_cast<float>(i) / static_cast<float>(n);
    // Separate declarators run left to right, which fixes the order of the draws; another order
    // would change the picture for the same random sequence.
    const int r1 = Random(101), r2 = Random(101), r3 = Random(101), r4 = Random(101);
    const TVec3 centre{start.x + delta.x * t + static_cast<float>(r1) * deviation.x / 100,
                       start.y + delta.y * t + static_cast<float>(r2) * deviation.y / 100,
                       start.z + delta.z * t + static_cast<float>(r3) * deviation.z / 100};
    // With the default radii, r4 = 50 gives 0.1 + 50 × 0.1 / 100 = 0.15.
    const float radius = minRadius + static_cast<float>(r4) * (maxRadius - minRadius) / 100;
    // The first ball replaces the empty box's markers; otherwise its 1 and −1 would stay in the
    // result.
    if (ballsMin.x > ballsMax.x) ballsMin = ballsMax = centre;
    ballsMin = TVec3{std::min(ballsMin.x, centre.x - radius), std::min(ballsMin.y, centre.y - radius),
                     std::min(ballsMin.z, centre.z - radius)};
    ballsMax = TVec3{std::max(ballsMax.x, centre.x + radius), std::max(ballsMax.y, centre.y + radius),
                     std::max(ballsMax.z, centre.z + radius)};
    if (onBallColor) onBallColor(*this);
    if (onDrawBall)
      onDrawBall(centre, radius);
    else
      DrawSphere(centre, radius);
  }
}

void tglFoamFont::DrawSphere(const TVec3& centre, float radius) {
  const GLuint unitSphere = reuseSpheres ? UnitSphereList(ballQuality) : 0;
  glPushMatrix();
  glTranslatef(centre.x, centre.y, centre.z);
  if (unitSphere != 0) {
    // Issued after the translation, the scale acts on the sphere alone and leaves the centre where
    // it is.
    glScalef(radius, radius, radius);
    glCallList(unitSphere);
  } else {
    gluSphere(sharedQuadric, radius, ballQuality, ballQuality);
  }
  glPopMatrix();
}

}  // namespace glintara
