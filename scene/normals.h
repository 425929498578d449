// Normals for lit drawing: the GL switches that keep them unit length whatever the scale of
// the modelview matrix, and that make them for evaluated surfaces.
#pragma once

namespace glintara {

// Enables GL_NORMALIZE and GL_AUTO_NORMAL in the current context; once per context, with the
// rest of its fixed state.
void InitNormals();

}  // namespace glintara
