// Captures what GL drawing issues, through the GL's own feedback mode: the lines, points and
// polygons with their vertices in object coordinates (the capture sets an orthographic
// projection of ±kRange that maps them one to one to window coordinates).
#pragma once

#include <GL/gl.h>

#include <functional>
#include <vector>

namespace glintara::test {

struct Vec {
  float x, y, z;
};

struct Primitive {
  GLenum token;  // GL_LINE_TOKEN (also for GL_LINE_RESET_TOKEN), GL_POINT_TOKEN, GL_POLYGON_TOKEN
  std::vector<Vec> vertices;
};

// Runs draw in feedback mode and returns the primitives it produced, in order. The modelview
// matrix is the identity during draw; the caller's matrices are restored afterwards.
inline std::vector<Primitive> Capture(const std::function<void()>& draw) {
  constexpr float kRange = 100;
  std::vector<GLfloat> buffer(1 << 20);
  glPushAttrib(GL_VIEWPORT_BIT | GL_TRANSFORM_BIT);
  glViewport(0, 0, 2 * static_cast<int>(kRange), 2 * static_cast<int>(kRange));
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(-kRange, kRange, -kRange, kRange, -kRange, kRange);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  const GLint size = glRenderMode(GL_RENDER);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopAttrib();

  std::vector<Primitive> out;
  const auto vertex = [&](GLint at) {
    // window x = x + kRange; window depth = (1 − z / kRange) / 2
    return Vec{buffer[at] - kRange, buffer[at + 1] - kRange, (1 - 2 * buffer[at + 2]) * kRange};
  };
  for (GLint at = 0; at < size;) {
    const auto token = static_cast<GLenum>(buffer[at++]);
    Primitive p{token, {}};
    int count = 0;
    switch (token) {
      case GL_POINT_TOKEN: count = 1; break;
      case GL_LINE_TOKEN:
      case GL_LINE_RESET_TOKEN: count = 2; p.token = GL_LINE_TOKEN; break;
      case GL_POLYGON_TOKEN: count = static_cast<int>(buffer[at++]); break;
      default: count = 0; break;  // pass-through and bitmap tokens carry no vertices here
    }
    for (int i = 0; i < count; ++i, at += 3) p.vertices.push_back(vertex(at));
    if (count > 0) out.push_back(std::move(p));
  }
  return out;
}

}  // namespace glintara::test
