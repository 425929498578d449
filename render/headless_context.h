// A GL context that needs no display: EGL on Mesa's surfaceless platform, desktop OpenGL with
// the compatibility profile (the legacy GL the picture is drawn with), current while it lives.
#pragma once

namespace glintara {

// Has no default framebuffer: draw into a TOffscreenTarget. Not copyable; one per thread.
class THeadlessContext {
 public:
  // Throws glintara::Exception saying which step failed (no EGL surfaceless platform, no
  // configuration for desktop GL, no context, not current).
  THeadlessContext();
  ~THeadlessContext();
  THeadlessContext(const THeadlessContext&) = delete;
  THeadlessContext& operator=(const THeadlessContext&) = delete;

 private:
  void Release();

  void* display_ = nullptr;  // EGLDisplay, initialised by this object
  void* context_ = nullptr;  // EGLContext, owned
};

}  // namespace glintara
