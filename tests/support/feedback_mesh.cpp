// Reads back what GL drawing emits through GL feedback mode; normals travel as texture
// coordinates made by normal-map coordinate generation.
#include "support/feedback_mesh.h"

#include <stdexcept>
#include <string>

namespace glintara::test {
namespace {

constexpr float kMeshBox = 4.0f;   // the box CaptureDrawing looks into
constexpr int kVertexFloats = 12;  // GL_4D_COLOR_TEXTURE: x y z w, r g b a, s t r q

// The viewport's side: 2·box times the smallest power of two that makes it 128 pixels or more,
// so that window x and y go back to object units by a shift and an exact scaling.
int ViewportSide(float box) {
  int side = 2 * static_cast<int>(box);
  while (side < 128) side *= 2;
  return side;
}

MeshVertex ToObject(const float* f, float box) {
  const float half = static_cast<float>(ViewportSide(box) / 2), unit = box / half;
  return MeshVertex{(f[0] - half) * unit, (f[1] - half) * unit, (1 - 2 * f[2]) * box,  // depth 0: z = +box
                    f[8], f[9], f[10]};
}

// Decodes `used` floats of a GL_4D_COLOR_TEXTURE feedback buffer.
std::vector<FeedbackPrimitive> Decode(const std::vector<GLfloat>& buffer, GLint used, float box) {
  std::vector<FeedbackPrimitive> out;
  const auto take = [&](GLenum token, GLint& at, GLint n) {
    FeedbackPrimitive p{token, {}};
    for (GLint k = 0; k < n; ++k, at += kVertexFloats) p.vertices.push_back(ToObject(&buffer[at], box));
    out.push_back(std::move(p));
  };
  for (GLint at = 0; at < used;) {
    const GLint token = static_cast<GLint>(buffer[at++]);
    switch (token) {
      case GL_POLYGON_TOKEN: {
        const GLint n = static_cast<GLint>(buffer[at++]);
        take(GL_POLYGON_TOKEN, at, n);
        break;
      }
      case GL_POINT_TOKEN: take(GL_POINT_TOKEN, at, 1); break;
      case GL_LINE_TOKEN:
      case GL_LINE_RESET_TOKEN: take(GL_LINE_TOKEN, at, 2); break;
      case GL_PASS_THROUGH_TOKEN: at += 1; break;
      case GL_BITMAP_TOKEN:
      case GL_DRAW_PIXEL_TOKEN:
      case GL_COPY_PIXEL_TOKEN: at += kVertexFloats; break;
      default: throw std::runtime_error("unknown feedback token " + std::to_string(token));
    }
  }
  return out;
}

}  // namespace

// Sets: everything under GL_ALL_ATTRIB_BITS, the three matrices and a texture object of its
// own; all restored, the texture object deleted.
std::vector<FeedbackPrimitive> CaptureFeedback(const std::function<void()>& draw, float box,
                                               std::array<float, 3>* penMove) {
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glViewport(0, 0, ViewportSide(box), ViewportSide(box));
  glDepthRange(0, 1);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(-box, box, -box, box, -box, box);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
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
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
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
    glLoadIdentity();
    draw();
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    if (penMove != nullptr) *penMove = {m[12], m[13], m[14]};
    used = glRenderMode(GL_RENDER);
    if (used < 0) {
      if (buffer.size() > (1u << 26)) throw std::runtime_error("feedback of the drawing does not fit");
      buffer.resize(buffer.size() * 4);
    }
  }

  glMatrixMode(GL_TEXTURE);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
  glDeleteTextures(1, &texture);
  return Decode(buffer, used, box);
}

ListCapture CaptureDrawing(const std::function<void()>& draw) {
  ListCapture capture;
  for (const FeedbackPrimitive& p : CaptureFeedback(draw, kMeshBox, &capture.penMove)) {
    if (p.token != GL_POLYGON_TOKEN) continue;
    for (size_t k = 1; k + 1 < p.vertices.size(); ++k)
      capture.triangles.push_back({p.vertices[0], p.vertices[k], p.vertices[k + 1]});
  }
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
