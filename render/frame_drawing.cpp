// The picture's GL set-up, the 30° perspective of a target's size, and one frame: the view
// turned, then the samples of the outline mode or the one pass of the foam mode.
#include "render/picture.h"

#include "fonts/vfstring.h"
#include "scene/fpmask.h"
#include "scene/normals.h"
#include "scene/texture.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <chrono>

namespace glintara {
namespace {

// Light 0; its position stays at the GL default.
constexpr GLfloat lightAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
constexpr GLfloat lightDiffuse[4] = {0.75f, 0.75f, 0.75f, 1.0f};
constexpr GLfloat lightSpecular[4] = {0.8f, 0.8f, 0.8f, 1.0f};

constexpr double kFieldOfView = 30.0;  // degrees, vertical
constexpr double kNear = 7.0;
constexpr double kFar = 40.0;

// True while the window system's framebuffer (not a framebuffer object) is bound for drawing.
bool DrawingToWindow() {
  GLint framebuffer = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
  return framebuffer == 0;
}

}  // namespace

void TPicture::SetUpGL(const TRGBA& background) {
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glDepthFunc(GL_LESS);
  glLightfv(GL_LIGHT0, GL_AMBIENT, lightAmbient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, lightDiffuse);
  glLightfv(GL_LIGHT0, GL_SPECULAR, lightSpecular);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  InitTextureEnv();
  InitNormals();
  glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
  glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
  resetSpecularAfterDraw = true;
  if (DrawingToWindow()) glReadBuffer(GL_FRONT);
  accumBuffer.Probe();
  glClearColor(background.r, background.g, background.b, 1);
}

void TPicture::SetProjection(int width, int height) {
  // A side of 0 pixels counts as 1, so the aspect stays finite and non-zero; nothing of the
  // picture is visible then anyway.
  const double aspect = static_cast<double>(std::max(width, 1)) / std::max(height, 1);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(kFieldOfView, aspect, kNear, kFar);
  glViewport(0, 0, width, height);
}

TFrameReport TPicture::DrawFrame(const TPictureInput& input) {
  const auto start = std::chrono::steady_clock::now();
  TFrameReport report;

  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  MaskFPExceptions();
  if (sceneRoot != nullptr) {
    report.kind = TFrameReport::cleared;
    sceneRoot->SetRotation(input.view.x, input.view.y, input.view.z);
    // A branch is unset after a prepare that ended with an error: only the root and what was
    // built are there, and the frame is reported incomplete.
    if (input.mode == kOutlinePage) {
      if (outlineText != nullptr && textJumper != nullptr && textRecolorer != nullptr) {
        DrawOutlineSamples(input, report);
      } else {
        report.kind = TFrameReport::incomplete;
      }
    } else if (input.mode == kFoamPage) {
      if (foamText != nullptr) {
        const TVec3& p = input.settings.position;
        foamText->SetPosition(p.x, p.y, p.z);
        sceneRoot->Draw();
        report.kind = TFrameReport::foam;
        report.samples = 1;
      } else {
        report.kind = TFrameReport::incomplete;
      }
    }
  }
  glFinish();

  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return report;
}

}  // namespace glintara
