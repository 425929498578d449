// The sub-pixel offsets of the samples of a summed frame: each sample sees the scene moved by
// under a pixel, so that the sum smooths the edges as it blurs the motion.
#pragma once

#include <GL/gl.h>

namespace glintara {

// The offset of sample `index` (0, 1, …) within the pixel, −½ … ½ in x and in y: the Halton
// points of bases 2 and 3, so that any number of samples covers the pixel evenly and x and y
// independently.
struct TJitter {
  double dx = 0, dy = 0;  // pixels
};
TJitter SampleJitter(int index);

// Loads the projection `base` (column-major, as glGetDoublev gives it) moved by the offset of
// sample `index` for a viewport of viewport[2] × viewport[3] pixels; leaves the matrix mode
// GL_MODELVIEW.
void LoadJitteredProjection(const GLdouble base[16], int index, const GLint viewport[4]);

}  // namespace glintara
