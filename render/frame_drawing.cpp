// The main window's answers to its OpenGL panel's set-up, resize and draw notifications: the
// fixed GL state, the 30° perspective, and one frame, motion-blurred in the outline mode.
#include "app/form1.h"

#include "render/mode_defaults.h"
#include "render/render_status.h"
#include "app/scoped_flag.h"
#include "fonts/vfstring.h"
#include "scene/fpmask.h"
#include "scene/normals.h"
#include "scene/texture.h"

#include <GL/gl.h>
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

}  // namespace

void TForm1::CreateStatusLine() {
  StatusLine = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxSize(-1, kStatusLineHeight),
                                wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END, "StatusLine");
}

void TForm1::GLPanel1GLInit(wxObject*) {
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
  glReadBuffer(GL_FRONT);
  accumBuffer.Probe();
  glClearColor(backgroundColor.r, backgroundColor.g, backgroundColor.b, 1);
}

void TForm1::SetProjection(wxObject*) {
  const wxSize size = GLPanel1->GetClientSize();
  // A side of 0 pixels counts as 1, so the aspect stays finite and non-zero; nothing of the
  // picture is visible then anyway.
  const double aspect = static_cast<double>(std::max(size.x, 1)) / std::max(size.y, 1);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(kFieldOfView, aspect, kNear, kFar);
  glViewport(0, 0, size.x, size.y);
  Refresh(false);
}

void TForm1::GLPanel1GLDraw(wxObject*) {
  // Everything runs on the GUI thread and nothing in a frame dispatches events, so requests
  // made during a frame wait for its end; should a frame ever be asked for inside another,
  // it is refused rather than started in the middle of the first one's samples.
  if (frameRunning) return;
  const TScopedFlag running(frameRunning);
  const auto start = std::chrono::steady_clock::now();
  TFrameReport report;

  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  MaskFPExceptions();
  if (sceneRoot != nullptr) {
    report.kind = TFrameReport::cleared;
    sceneRoot->SetRotation(viewAngles.x, viewAngles.y, viewAngles.z);
    const int page = PageControl1->GetSelection();
    // A branch is unset after a prepare that ended with an error: only the root and what was
    // built are there, and the frame is reported incomplete.
    if (page == kOutlinePage) {
      if (outlineText != nullptr && textJumper != nullptr && textRecolorer != nullptr) {
        DrawOutlineSamples(report);
      } else {
        report.kind = TFrameReport::incomplete;
      }
    } else if (page == kFoamPage) {
      if (foamText != nullptr) {
        const TVec3& p = SceneSettings.position;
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
  lastFrame = report;
  StatusLine->SetLabel(RenderStatusText(report));
}

}  // namespace glintara
