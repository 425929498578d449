// The lighting of the font tests' foam pictures: light 0 and depth testing on, and the ball
// material the foam mode uses, grey with a reddish highlight.
#pragma once

#include <GL/gl.h>

namespace glintara::test {

// Enables lighting, light 0 and the depth test, and sets the front material: ambient and
// diffuse 0.5 grey, specular (0.8, 0.2, 0.2), shininess 10. Light 0 keeps its parameters.
inline void LightTheBalls() {
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_DEPTH_TEST);
  const GLfloat grey[] = {0.5f, 0.5f, 0.5f, 1}, red[] = {0.8f, 0.2f, 0.2f, 1};
  glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, grey);
  glMaterialfv(GL_FRONT, GL_SPECULAR, red);
  glMaterialf(GL_FRONT, GL_SHININESS, 10);
}

}  // namespace glintara::test
