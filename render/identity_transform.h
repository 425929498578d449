// A bracket for drawing in the viewport's own coordinates (−1 … 1 on both axes, depth −1 … 1):
// identity projection and modelview matrices while it lives, the caller's after.
#pragma once

#include <GL/gl.h>

namespace glintara {

// Pushes the projection and modelview matrices and loads identities into both; at the end of
// its scope pops both and restores the matrix mode it found. GL_MODELVIEW is current inside.
class TIdentityTransform {
 public:
  TIdentityTransform() {
    glGetIntegerv(GL_MATRIX_MODE, &mode_);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
  }
  ~TIdentityTransform() {
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(static_cast<GLenum>(mode_));
  }
  TIdentityTransform(const TIdentityTransform&) = delete;
  TIdentityTransform& operator=(const TIdentityTransform&) = delete;

 private:
  GLint mode_ = GL_MODELVIEW;
};

}  // namespace glintara
