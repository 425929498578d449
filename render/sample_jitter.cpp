// The sub-pixel offsets of summed samples, from the radical inverses of bases 2 and 3, and the
// projection moved by them.
#include "render/sample_jitter.h"

#include <algorithm>

namespace glintara {
namespace {

// The radical inverse of index in the base: the Halton sequence, evenly spread over [0, 1).
double RadicalInverse(int index, int base) {
  double result = 0.0, digit = 1.0 / base;
  for (; index > 0; index /= base, digit /= base) result += (index % base) * digit;
  return result;
}

}  // namespace

TJitter SampleJitter(int index) {
  return {RadicalInverse(index + 1, 2) - 0.5, RadicalInverse(index + 1, 3) - 0.5};
}

void LoadJitteredProjection(const GLdouble base[16], int index, const GLint viewport[4]) {
  const TJitter jitter = SampleJitter(index);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glTranslated(2.0 * jitter.dx / std::max(viewport[2], 1), 2.0 * jitter.dy / std::max(viewport[3], 1), 0.0);
  glMultMatrixd(base);
  glMatrixMode(GL_MODELVIEW);
}

}  // namespace glintara
