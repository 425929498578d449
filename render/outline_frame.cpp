// One outline frame: the text, jumper and recolourer reset, then N + 1 samples of the
// one-second animation, drawn over each other or summed with the weights of "Accum attenuation".
#include "render/picture.h"

#include "fonts/ttfont.h"
#include "render/accum_weights.h"
#include "scene/movers.h"
#include "scene/recolorer.h"

#include <GL/gl.h>

#include <cassert>

namespace glintara {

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
  }

  report.kind = TFrameReport::outline;
  report.samples = n + 1;
  report.accumulated = accumulate;
  report.scheme = scheme;
  for (int i = 1; i <= n + 1; ++i) {
    animTime = (static_cast<double>(i - 1) / n) * animSecond;
    if (accumulate) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    sceneRoot->Draw();
    if (accumulate) {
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
  if (accumulate) {
    if (!report.stopped) accumBuffer.Return(1.0f);
    accumBuffer.Clear();
  }
}

}  // namespace glintara
