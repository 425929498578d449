// Normals for lit drawing: the two GL switches that keep them unit length under a scaled
// modelview matrix and make them for evaluated surfaces.
#include "scene/normals.h"

#include <GL/gl.h>

namespace glintara {

void InitNormals() {
  glEnable(GL_NORMALIZE);
  glEnable(GL_AUTO_NORMAL);
}

}  // namespace glintara
