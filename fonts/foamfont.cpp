// The foam font: the foam walk over a glyph's strokes and the jittered balls of one segment,
// each replayed from a unit sphere compiled once per quality or drawn with GLU.
#include "fonts/foamfont.h"

#include <GL/glu.h>

#include <cmath>

#include "fonts/vfontfile.h"
#include "scene/globj.h"
#include "scene/random.h"

namespace glintara {

namespace {
constexpr int kCompiledCount = tglFoamFont::kLastCompiledQuality - tglFoamFont::kFirstCompiledQuality + 1;
}  // namespace

tglFoamFont::tglFoamFont(ItemId id, const std::string& fileName) : tglFont(id, fileName) {
  GLint compiling = 0;
  glGetIntegerv(GL_LIST_INDEX, &compiling);
  if (compiling != 0) return;
  sphereBase_ = glGenLists(kCompiledCount);
  if (sphereBase_ == 0) return;  // no context, or no names left: the balls use gluSphere
  for (int i = 0; i < kCompiledCount; ++i) {
    const int quality = kFirstCompiledQuality + i;
    glNewList(sphereBase_ + i, GL_COMPILE);
    glPushAttrib(GL_ENABLE_BIT);
    glEnable(GL_NORMALIZE);
    gluSphere(sharedQuadric, 1.0, quality, quality);
    glPopAttrib();
    glEndList();
  }
}

tglFoamFont::~tglFoamFont() {
  if (sphereBase_ != 0) glDeleteLists(sphereBase_, kCompiledCount);
}

void tglFoamFont::DrawGlyph(unsigned char code, float& penX, float& penY) {
  GlyphWalker walk(glyphs[code], DataEnd());
  bool inPrimitive = false;  // vertices extend the stroke
  bool started = false;      // the stroke has its first point
  TVec3 previous;
  for (GlyphCommand c; walk.Next(c);) {
    switch (c.op) {
      case GlyphOp::BeginPrimitive:
        inPrimitive = true;
        started = false;
        break;
      case GlyphOp::EndPrimitive:
        inPrimitive = false;
        break;
      case GlyphOp::Vertex: {
        if (!inPrimitive) break;
        const TVec3 p{(c.x + penX) * scale.x, (c.y + penY) * scale.y, c.z * scale.z};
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
  const float length = VecLength(delta);
  const float balls = std::nearbyint(length * static_cast<float>(ballsPerUnit));
  if (!(balls >= 0)) return;  // negative or not a number
  const int n = balls > kMaxBallsPerSegment ? kMaxBallsPerSegment : static_cast<int>(balls);
  for (int i = 0; i <= n; ++i) {
    const float t = n == 0 ? 0.0f : static_cast<float>(i) / static_cast<float>(n);
    const int r1 = Random(101), r2 = Random(101), r3 = Random(101), r4 = Random(101);
    const TVec3 centre{start.x + delta.x * t + static_cast<float>(r1) * deviation.x / 100,
                       start.y + delta.y * t + static_cast<float>(r2) * deviation.y / 100,
                       start.z + delta.z * t + static_cast<float>(r3) * deviation.z / 100};
    const float radius = minRadius + static_cast<float>(r4) * (maxRadius - minRadius) / 100;
    if (onBallColor) onBallColor(*this);
    if (onDrawBall)
      onDrawBall(centre, radius);
    else
      DrawSphere(centre, radius);
  }
}

void tglFoamFont::DrawSphere(const TVec3& centre, float radius) {
  const bool compiled = reuseSpheres && sphereBase_ != 0 && ballQuality >= kFirstCompiledQuality &&
                        ballQuality <= kLastCompiledQuality;
  glPushMatrix();
  glTranslatef(centre.x, centre.y, centre.z);
  if (compiled) {
    glScalef(radius, radius, radius);
    glCallList(sphereBase_ + (ballQuality - kFirstCompiledQuality));
  } else {
    gluSphere(sharedQuadric, radius, ballQuality, ballQuality);
  }
  glPopMatrix();
}

}  // namespace glintara
