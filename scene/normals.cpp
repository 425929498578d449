// Normals for lit drawing.
#include "scene/normals.h"

#include <GL/gl.h>

namespace glintara {

void InitNormals() {
  glEnable(GL_NORMALIZE);
  glEnable(GL_AUTO_NORMAL);
}

}  // namespace glintara
