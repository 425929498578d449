// The display-less GL context: the surfaceless platform display from
// eglGetPlatformDisplayEXT, a desktop-GL configuration, a compatibility context made current.
#include "render/headless_context.h"

#include "scene/errors.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <set>
#endif

namespace glintara {
namespace {

[[noreturn]] void Fail(const std::string& step) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
  throw Exception("No GL context without a display: " + step + " (EGL error " + code + ")");
}

#if defined(__SANITIZE_ADDRESS__)
// The paths of the shared libraries mapped now.
std::set<std::string> MappedLibraries() {
  std::set<std::string> paths;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* found) {
        if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
          static_cast<std::set<std::string>*>(found)->insert(info->dlpi_name);
        return 0;
      },
      &paths);
  return paths;
}

// Sanitizer builds: the libraries mapped since `before` (the GL driver that eglInitialize
// loads) stay mapped for the life of the process. eglTerminate unloads the driver, and the
// leak check at exit could then name none of its frames, so the suppressions of the driver's
// own leaks would match nothing.
void KeepMappedSince(const std::set<std::string>& before) {
  for (const std::string& path : MappedLibraries())
    if (!before.contains(path))
      if (void* library = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(library);
}
#endif

}  // namespace

THeadlessContext::THeadlessContext() {
#if defined(__SANITIZE_ADDRESS__)
  const std::set<std::string> mappedBefore = MappedLibraries();
#endif
  const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (extensions == nullptr || std::string(extensions).find("EGL_MESA_platform_surfaceless") == std::string::npos)
    Fail("EGL has no surfaceless platform");
  const auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr) Fail("EGL lacks eglGetPlatformDisplayEXT");
  EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) Fail("no surfaceless display");
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) Fail("the surfaceless display cannot be initialised");
  display_ = display;
#if defined(__SANITIZE_ADDRESS__)
  KeepMappedSince(mappedBefore);
#endif
  try {
    if (!eglBindAPI(EGL_OPENGL_API)) Fail("EGL offers no desktop OpenGL");
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1)
      Fail("no configuration for desktop OpenGL");
    const EGLint contextAttributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) Fail("no compatibility-profile context");
    context_ = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) Fail("the context cannot be made current");
  } catch (...) {
    Release();
    throw;
  }
}

THeadlessContext::~THeadlessContext() { Release(); }

void THeadlessContext::Release() {
  if (display_ == nullptr) return;
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_ != nullptr) eglDestroyContext(display_, context_);
  eglTerminate(display_);
  context_ = nullptr;
  display_ = nullptr;
}

}  // namespace glintara
