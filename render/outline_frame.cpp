// One outline frame: the text, jumper and recolourer reset, then N + 1 samples of the
// one-second animation, drawn over each other or summed with the weights of "Accum attenuation";
// or the samples of one moment or of a frame's shutter, the scene stepped to each.
#include "render/picture.h"

#include "fonts/ttfont.h"
#include "render/accum_weights.h"
#include "render/coverage_alpha.h"
#include "render/frame_sampling.h"
#include "render/offscreen_target.h"
#include "render/sample_jitter.h"
#include "scene/movers.h"
#include "scene/recolorer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace glintara {
namespace {

// The recolourer's fade is walked to a moment in steps of at most this many days, so that the
// colour at a moment is the same however many samples or frames led there.
constexpr double kFadeStep = animSecond / 1000;

}  // namespace

void TPicture::ResetOutlineAnimation(const TPictureInput& input) {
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
  if (input.accumulate) {
    textRecolorer->StartRecolor(s.objectColor.r, s.objectColor.g, s.objectColor.b, s.objectColor.a, animSecond);
  } else {
    textRecolorer->StartRecolor(0.1f, 0.1f, 0.0f, 1.0f, animSecond);
  }
}

void TPicture::StepOutlineAnimationTo(const TPictureInput& input, double seconds) {
  const double t = seconds * animSecond;
  if (t < animTime) ResetOutlineAnimation(input);
  for (double step = (std::floor(animTime / kFadeStep) + 1) * kFadeStep; step < t; step += kFadeStep) {
    animTime = step;
    textRecolorer->Draw();
  }
  animTime = t;
  textRecolorer->Draw();
  textJumper->Draw();
}

// Needs outlineText, textJumper and textRecolorer set.
void TPicture::DrawOutlineSamples(const TPictureInput& input, TFrameReport& report) {
  ResetOutlineAnimation(input);
  const bool accumulate = input.accumulate;
  const int n = input.subdivisions;
  assert(n >= 1);
  const TFrameSampling sampling = FrameSampling(input);
  const bool atTime = input.time >= 0;
  const bool summed = sampling.summed;

  // A frame's samples are weighed by the scheme itself; the whole second's only with "Accum".
  const int scheme = atTime || accumulate ? input.scheme : 0;
  const float w = summed && scheme != accumNone ? input.firstWeight : 0.0f;
  TAccumWeights weights(scheme, std::max(sampling.count - 1, 1), w);
  if (summed) {
    accumBuffer.ProbeIfPending();
    accumBuffer.Clear();
    // The samples are summed from where they are drawn: the back buffer of a window, the
    // colour attachment of a framebuffer object.
    GLint drawBuffer = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    glReadBuffer(static_cast<GLenum>(drawBuffer));
    accumBuffer.BeginSeries();
  }

  // Summed samples of an antialiased picture each see the scene moved by under a pixel.
  const bool jitter = sampling.jittered;
  GLdouble projection[16];
  GLint viewport[4] = {0, 0, 1, 1};
  if (jitter) {
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
  }

  report.kind = TFrameReport::outline;
  report.samples = sampling.count;
  report.accumulated = summed;
  report.scheme = scheme;
  for (int i = 1; i <= sampling.count; ++i) {
    // The whole second's sample i shows the scene as the previous one left it; a sample at a
    // moment shows the scene stepped to that moment.
    if (atTime) {
      StepOutlineAnimationTo(input, SampleTime(input, i - 1, sampling.count));
    } else {
      animTime = (static_cast<double>(i - 1) / n) * animSecond;
    }
    if (summed) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (jitter) LoadJitteredProjection(projection, i - 1, viewport);
    sceneRoot->Draw();
    if (summed) {
      if (input.transparent) MarkDrawnOpaque();
      // A sum drawing the samples into framebuffers of its own resolves them there.
      if (drawTarget != nullptr && !accumBuffer.DrawsSamplesItself()) drawTarget->Resolve();
      const TAccumStep step = weights.Next();
      if (step.op == TAccumStep::load) accumBuffer.Load(step.weight);
      if (step.op == TAccumStep::accum) accumBuffer.Accum(step.weight);
    }
    report.drawn = i;
    if (onSample && !onSample(i, sampling.count)) {
      report.stopped = true;
      break;
    }
  }
  if (jitter) {
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(projection);
    glMatrixMode(GL_MODELVIEW);
  }
  if (summed) {
    accumBuffer.EndSeries();
    if (!report.stopped) accumBuffer.Return(1.0f);
    accumBuffer.Clear();
  }
}

}  // namespace glintara
