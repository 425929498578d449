// The library's unit spheres: compiled under fixed list names, so that each GL context tells
// by itself whether it holds them (GLX window or display-less EGL, however many came before).
#include "fonts/unit_spheres.h"

#include <GL/glu.h>

#include "scene/globj.h"

namespace glintara {
namespace {

// The first of the spheres' names: far above the names glGenLists hands out, which never
// reach it in practice; the names after the spheres stay free for glGenLists.
constexpr GLuint kSphereBase = 0x47F00000;

GLuint SphereName(int quality) { return kSphereBase + static_cast<GLuint>(quality - kFirstSphereQuality); }

}  // namespace

void CompileUnitSpheres() {
  if (glGetString(GL_VERSION) == nullptr) return;  // no current context
  GLint compiling = 0;
  glGetIntegerv(GL_LIST_INDEX, &compiling);
  if (compiling != 0 || glIsList(SphereName(kLastSphereQuality))) return;
  for (int quality = kFirstSphereQuality; quality <= kLastSphereQuality; ++quality) {
    glNewList(SphereName(quality), GL_COMPILE);
    glPushAttrib(GL_ENABLE_BIT);
    glEnable(GL_NORMALIZE);
    gluSphere(sharedQuadric, 1.0, quality, quality);
    glPopAttrib();
    glEndList();
  }
}

GLuint UnitSphereList(int quality) {
  if (quality < kFirstSphereQuality || quality > kLastSphereQuality) return 0;
  const GLuint name = SphereName(quality);
  return glIsList(name) ? name : 0;
}

}  // namespace glintara
