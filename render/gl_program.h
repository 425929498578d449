// A GL program linked from a vertex and a fragment shader's sources: the one place the core's
// small shaders (the float sum, the resolve of multisampled targets) are compiled, and the quad
// their passes draw.
#pragma once

#include <GL/gl.h>

namespace glintara {

// The program of the two shaders, owned by the caller (glDeleteProgram), or 0 when one does not
// compile or they do not link. Where `failure` is given, the link log goes to stderr after it
// (a driver fault, nothing a user can mend). Needs a current context with GL 2.0 shaders.
GLuint LinkedProgram(const char* vertexSource, const char* fragmentSource, const char* failure = nullptr);

// One quad over the whole viewport, its corners at ±1 in clip space, for a vertex shader that
// passes gl_Vertex on as the position.
void DrawViewportQuad();

}  // namespace glintara
