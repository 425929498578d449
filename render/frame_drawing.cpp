// The picture's GL set-up, the 30° perspective of a target's size, and one frame: the view
// turned, then the samples of the outline mode or the one pass of the foam mode.
#include "render/picture.h"

#include "fonts/foamfont.h"
#include "fonts/ttfont.h"
#include "fonts/vfstring.h"
#include "render/coverage_alpha.h"
#include "render/outline_text.h"
#include "render/text_framing.h"
#include "render/frame_sampling.h"
#include "scene/fpmask.h"
#include "scene/normals.h"
#include "scene/texture.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cassert>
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

// Multiplies the current matrix by the 30° perspective of a width × height picture. A side of
// 0 pixels counts as 1, so the aspect stays finite and non-zero; nothing of the picture is
// visible then anyway.
void MultiplyPerspective(int width, int height) {
  const double aspect = static_cast<double>(std::max(width, 1)) / std::max(height, 1);
  gluPerspective(kFieldOfView, aspect, kNear, kFar);
}

// What the fitted frame fits in the foam mode: the balls' box, standing still.
TFramedText FoamFramedText(const TPictureInput& input, const tglFoamFont& font) {
  TFramedText framed;
  framed.boxes = {TBox3{font.ballsMin, font.ballsMax}};
  framed.poses = {TTextPose{}};
  framed.rootZ = kRootZ;
  framed.view = input.view;
  return framed;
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
  // A window's sum is probed at once; an offscreen picture's when it first sums.
  if (DrawingToWindow()) {
    glReadBuffer(GL_FRONT);
    accumBuffer.Probe();
  } else {
    accumBuffer.ProbeBeforeNextSum();
  }
  glClearColor(background.r, background.g, background.b, 1);
}

void TPicture::ClearToBackground(const TPictureInput& input) {
  if (input.transparent) {
    glClearColor(0, 0, 0, 0);
  } else {
    glClearColor(input.background.r, input.background.g, input.background.b, 1);
  }
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void TPicture::DrawKeptFrame(const TPictureInput& input, const RawFrame& kept, int width, int height) {
  ClearToBackground(input);
  if (kept.Empty()) return;
  glPushAttrib(GL_PIXEL_MODE_BIT);
  glPixelZoom(static_cast<float>(width) / static_cast<float>(kept.width),
              static_cast<float>(height) / static_cast<float>(kept.height));
  DrawRawFrame(kept);
  glPopAttrib();
}

void TPicture::WaitUntilDrawn() { glFinish(); }

void TPicture::SetProjection(int width, int height) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  MultiplyPerspective(width, height);
  glViewport(0, 0, width, height);
}

void TPicture::SetTileProjection(int width, int height, int left, int bottom, int tileWidth, int tileHeight) {
  assert(width > 0 && height > 0 && tileWidth > 0 && tileHeight > 0);
  // The tile's part of the normalised device square, stretched over the whole square: the
  // same as glFrustum with the tile's share of the picture's frustum.
  const double scaleX = static_cast<double>(width) / tileWidth;
  const double scaleY = static_cast<double>(height) / tileHeight;
  const double centreX = -1.0 + (2.0 * left + tileWidth) / width;
  const double centreY = -1.0 + (2.0 * bottom + tileHeight) / height;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glTranslated(-scaleX * centreX, -scaleY * centreY, 0.0);
  glScaled(scaleX, scaleY, 1.0);
  MultiplyPerspective(width, height);
  glViewport(0, 0, tileWidth, tileHeight);
}

TFrameReport TPicture::DrawFrame(const TPictureInput& input) {
  const auto start = std::chrono::steady_clock::now();
  TFrameReport report;
  report.warning = warning;

  // A multisampled window smooths its edges only with antialiasing on and where the jitter of
  // summed samples does not smooth them already; otherwise it draws as one sample per pixel.
  // Offscreen targets are made with or without samples instead, and draw with all they have:
  // multisampling is turned on for them, as a window's frame on this context may have left it off.
  if (DrawingToWindow()) {
    if (FrameSampling(input).multisampled) {
      glEnable(GL_MULTISAMPLE);
    } else {
      glDisable(GL_MULTISAMPLE);
    }
  } else {
    glEnable(GL_MULTISAMPLE);
  }
  ClearToBackground(input);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  MaskFPExceptions();
  if (sceneRoot != nullptr) {
    report.kind = TFrameReport::cleared;
    sceneRoot->SetRotation(input.view.x, input.view.y, input.view.z);
    // The fitted frame zooms and shifts the projection; the modelview, and so the lighting,
    // stays the scene's.
    // Sets: the projection matrix, restored below.
    const bool fitted = input.frame == frameFit && (input.mode == kOutlinePage ? outlineText != nullptr
                                                    : input.mode == kFoamPage ? foamFont != nullptr
                                                                              : false);
    // The outline text as the scene lays it out, once a frame: the fit's zoom and the curves'
    // deviation both follow from it.
    const LaidOutText laid = fitted && input.mode == kOutlinePage ? outlineText->Layout() : LaidOutText{};
    if (input.mode == kOutlinePage) FollowDeviation(input, fitted ? &laid : nullptr);
    if (fitted) {
      const TFramedText framed =
          input.mode == kOutlinePage ? OutlineFramedText(input, laid) : FoamFramedText(input, *foamFont);
      const std::array<double, 16> fit = FitMatrix(framed, input.width, input.height, input.margin);
      glMatrixMode(GL_PROJECTION);
      glPushMatrix();
      glMultMatrixd(fit.data());
      glMatrixMode(GL_MODELVIEW);
    }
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
    if (fitted) {
      glMatrixMode(GL_PROJECTION);
      glPopMatrix();
      glMatrixMode(GL_MODELVIEW);
    }
  }
  // A blurred frame's alpha is its samples' sum; a frame drawn over itself is marked once.
  if (input.transparent && !report.accumulated) MarkDrawnOpaque();
  glFinish();

  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return report;
}

}  // namespace glintara
