// One outline frame: the text, jumper and recolourer reset, then N + 1 samples of the
// one-second animation, drawn over each other or summed with the weights of "Accum attenuation".
#include "render/picture.h"

#include "fonts/ttfont.h"
#include "render/accum_weights.h"
#include "render/coverage_alpha.h"
#include "render/offscreen_target.h"
#include "scene/movers.h"
#include "scene/recolorer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cassert>

namespace glintara {
namespace {

// The radical inverse of index in the base: the Halton sequence, evenly spread over [0, 1).
double RadicalInverse(int index, int base) {
  double result = 0.0, digit = 1.0 / base;
  for (; index > 0; index /= base, digit /= base) result += (index % base) * digit;
  return result;
}

// The projection of a blurred sample that carries a sub-pixel jitter: `base` moved by the
// sample's offset within the pixel (Halton points of bases 2 and 3, −½ … ½ pixel), so that
// the sum of the samples smooths the edges as it blurs the motion.
void LoadJitteredProjection(const GLdouble base[16], int sample, const GLint viewport[4]) {
  const double dx = RadicalInverse(sample + 1, 2) - 0.5;
  const double dy = RadicalInverse(sample + 1, 3) - 0.5;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glTranslated(2.0 * dx / std::max(viewport[2], 1), 2.0 * dy / std::max(viewport[3], 1), 0.0);
  glMultMatrixd(base);
  glMatrixMode(GL_MODELVIEW);
}

}  // namespace

// Needs outlineText, textJumper and textRecolorer set.
void TPicture::DrawOutlineSamples(const TPictureInput& input, TFrameReport& report) {
  const TSceneSettings& s = input.settings;
  outlineText->SetColorV(s.objectColor);
  outlineText->SetPosition(s.position.x, s.position.y, s.position.z);
  outlineText->SetRotation(0, 0, 0);
  animTime = 0;
  textJumper->SetRotation(0, 0, 0);
  textJumper->SetPosition(0, 0, 0);
  textJumper->StartMove(s.moveVector.x, s.moveVector.y, s.moveVector.z, s.rotationVector.x,
                        s.rotationVector.y, s.rotationVector.z, animSecond);
  textJumper->SetJump(s.jumpVector.x, s.jumpVector.y, s.jumpVector.z);

  const bool accumulate = input.accumulate;
  const int n = input.subdivisions;
  assert(n >= 1);
  if (accumulate) {
    textRecolorer->StartRecolor(s.objectColor.r, s.objectColor.g, s.objectColor.b, s.objectColor.a, animSecond);
  } else {
    textRecolorer->StartRecolor(0.1f, 0.1f, 0.0f, 1.0f, animSecond);
  }

  const int scheme = accumulate ? input.scheme : 0;
  const float w = accumulate && scheme != accumNone ? input.firstWeight : 0.0f;
  TAccumWeights weights(scheme, n, w);
  if (accumulate) {
    accumBuffer.Clear();
    // The samples are summed from where they are drawn: the back buffer of a window, the
    // colour attachment of a framebuffer object.
    GLint drawBuffer = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    glReadBuffer(static_cast<GLenum>(drawBuffer));
    accumBuffer.BeginSeries();
  }

  // Blurred samples of an antialiased picture each see the scene moved by under a pixel.
  const bool jitter = accumulate && input.antialias;
  GLdouble projection[16];
  GLint viewport[4] = {0, 0, 1, 1};
  if (jitter) {
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
  }

  report.kind = TFrameReport::outline;
  report.samples = n + 1;
  report.accumulated = accumulate;
  report.scheme = scheme;
  for (int i = 1; i <= n + 1; ++i) {
    animTime = (static_cast<double>(i - 1) / n) * animSecond;
    if (accumulate) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (jitter) LoadJitteredProjection(projection, i - 1, viewport);
    sceneRoot->Draw();
    if (accumulate) {
      if (input.transparent) MarkDrawnOpaque();
      // A sum drawing the samples into framebuffers of its own resolves them there.
      if (drawTarget != nullptr && !accumBuffer.DrawsSamplesItself()) drawTarget->Resolve();
      const TAccumStep step = weights.Next();
      if (step.op == TAccumStep::load) accumBuffer.Load(step.weight);
      if (step.op == TAccumStep::accum) accumBuffer.Accum(step.weight);
    }
    report.drawn = i;
    if (onSample && !onSample(i, n + 1)) {
      report.stopped = true;
      break;
    }
  }
  if (jitter) {
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(projection);
    glMatrixMode(GL_MODELVIEW);
  }
  if (accumulate) {
    accumBuffer.EndSeries();
    if (!report.stopped) accumBuffer.Return(1.0f);
    accumBuffer.Clear();
  }
}

}  // namespace glintara
