// The library's unit spheres: compiled into one GL context at a time and recognised by that
// context's X resource id, which the server never hands to another context.
#include "fonts/unit_spheres.h"

#include <GL/glu.h>
#include <GL/glx.h>

#include "scene/globj.h"

namespace glintara {
namespace {

constexpr int kSphereCount = kLastSphereQuality - kFirstSphereQuality + 1;

// The context whose lists hold the spheres (0: none yet) and the first of those lists. The
// context's address cannot serve: a new context may be made at the address of a freed one.
GLXContextID sphereContext = 0;
GLuint sphereBase = 0;

// The X resource id of the current GLX context; 0 without one.
GLXContextID CurrentContextId() {
  using GetContextId = GLXContextID (*)(GLXContext);
  static const auto getId =
      reinterpret_cast<GetContextId>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXGetContextIDEXT")));
  const GLXContext context = glXGetCurrentContext();
  return context != nullptr && getId != nullptr ? getId(context) : 0;
}

}  // namespace

void CompileUnitSpheres() {
  const GLXContextID context = CurrentContextId();
  if (context == 0 || context == sphereContext) return;
  GLint compiling = 0;
  glGetIntegerv(GL_LIST_INDEX, &compiling);
  if (compiling != 0) return;
  const GLuint base = glGenLists(kSphereCount);
  if (base == 0) return;
  for (int i = 0; i < kSphereCount; ++i) {
    const int quality = kFirstSphereQuality + i;
    glNewList(base + i, GL_COMPILE);
    glPushAttrib(GL_ENABLE_BIT);
    glEnable(GL_NORMALIZE);
    gluSphere(sharedQuadric, 1.0, quality, quality);
    glPopAttrib();
    glEndList();
  }
  sphereContext = context;
  sphereBase = base;
}

GLuint UnitSphereList(int quality) {
  if (quality < kFirstSphereQuality || quality > kLastSphereQuality) return 0;
  if (sphereBase == 0 || CurrentContextId() != sphereContext) return 0;
  return sphereBase + static_cast<GLuint>(quality - kFirstSphereQuality);
}

}  // namespace glintara
