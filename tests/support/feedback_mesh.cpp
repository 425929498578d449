// Reads back what a display list really emits through GL feedback mode; normals travel as
// texture coordinates made by normal-map coordinate generation.
#include "support/feedback_mesh.h"

#include <stdexcept>
#include <string>

namespace glintara::test {
namespace {

constexpr float kBox = 4.0f;     // the orthographic box is ±kBox on every axis
constexpr int kVertexFloats = 12;  // GL_4D_COLOR_TEXTURE: x y z w, r g b a, s t r q

struct Viewport {
  float x, y, w, h;
};

MeshVertex ToObject(const float* f, const Viewport& vp) {
  MeshVertex v{};
  v.x = ((f[0] - vp.x) / vp.w * 2 - 1) * kBox;
  v.y = ((f[1] - vp.y) / vp.h * 2 - 1) * kBox;
  v.z = -(f[2] * 2 - 1) * kBox;  // depth 0 is the near plane, z = +kBox
  v.nx = f[8];
  v.ny = f[9];
  v.nz = f[10];
  return v;
}

}  // namespace

ListCapture CaptureDrawing(const std::function<void()>& draw) {
  ListCapture capture;
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  const Viewport vp{float(viewport[0]), float(viewport[1]), float(viewport[2]), float(viewport[3])};

  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(-kBox, kBox, -kBox, kBox, -kBox, kBox);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_NORMALIZE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  for (GLenum coord : {GL_S, GL_T, GL_R}) glTexGeni(coord, GL_TEXTURE_GEN_MODE, GL_NORMAL_MAP);
  glEnable(GL_TEXTURE_GEN_S);
  glEnable(GL_TEXTURE_GEN_T);
  glEnable(GL_TEXTURE_GEN_R);
  // Coordinates are generated only for a unit that textures, so give it a one-texel image.
  static const GLubyte kWhite[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, kWhite);
  glEnable(GL_TEXTURE_2D);
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);

  std::vector<GLfloat> buffer(1 << 16);
  GLint used = -1;
  while (used < 0) {
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_4D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    glPushMatrix();
    draw();
    glPopMatrix();
    used = glRenderMode(GL_RENDER);
    if (used < 0) {
      if (buffer.size() > (1u << 26)) throw std::runtime_error("feedback of the list does not fit");
      buffer.resize(buffer.size() * 4);
    }
  }

  for (GLint i = 0; i < used;) {
    const GLint token = static_cast<GLint>(buffer[i++]);
    switch (token) {
      case GL_POLYGON_TOKEN: {
        const GLint n = static_cast<GLint>(buffer[i++]);
        std::vector<MeshVertex> poly;
        for (GLint k = 0; k < n; ++k, i += kVertexFloats) poly.push_back(ToObject(&buffer[i], vp));
        for (GLint k = 1; k + 1 < n; ++k) capture.triangles.push_back({poly[0], poly[k], poly[k + 1]});
        break;
      }
      case GL_PASS_THROUGH_TOKEN: i += 1; break;
      case GL_POINT_TOKEN:
      case GL_BITMAP_TOKEN:
      case GL_DRAW_PIXEL_TOKEN:
      case GL_COPY_PIXEL_TOKEN: i += kVertexFloats; break;
      case GL_LINE_TOKEN:
      case GL_LINE_RESET_TOKEN: i += 2 * kVertexFloats; break;
      default: throw std::runtime_error("unknown feedback token " + std::to_string(token));
    }
  }

  glPushMatrix();
  draw();
  GLfloat m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  glPopMatrix();
  capture.penMove = {m[12], m[13], m[14]};

  glMatrixMode(GL_TEXTURE);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
  return capture;
}

bool HasRepeatedCorner(const MeshTriangle& t) {
  auto same = [](const MeshVertex& a, const MeshVertex& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
  return same(t[0], t[1]) || same(t[1], t[2]) || same(t[2], t[0]);
}

size_t CountRealTriangles(const ListCapture& capture) {
  size_t n = 0;
  for (const MeshTriangle& t : capture.triangles) n += HasRepeatedCorner(t) ? 0 : 1;
  return n;
}

ListCapture CaptureList(GLuint list) {
  return CaptureDrawing([list] { glCallList(list); });
}

}  // namespace glintara::test
