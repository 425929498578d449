// Compiles the two stages, attaches them to one program (which then holds them) and links it;
// a program that does not link is deleted.
#define GL_GLEXT_PROTOTYPES 1
#include "render/gl_program.h"

#include <GL/glext.h>

#include <cstdio>

namespace glintara {

GLuint LinkedProgram(const char* vertexSource, const char* fragmentSource, const char* failure) {
  const GLuint program = glCreateProgram();
  const struct {
    GLenum type;
    const char* source;
  } stages[] = {{GL_VERTEX_SHADER, vertexSource}, {GL_FRAGMENT_SHADER, fragmentSource}};
  for (const auto& stage : stages) {
    const GLuint shader = glCreateShader(stage.type);
    glShaderSource(shader, 1, &stage.source, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    glDeleteShader(shader);  // goes with the program
  }
  glLinkProgram(program);
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked == GL_TRUE) return program;
  if (failure != nullptr) {
    char log[1024] = "";
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    std::fprintf(stderr, "glintara: %s: %s\n", failure, log);
  }
  glDeleteProgram(program);
  return 0;
}

void DrawViewportQuad() {
  glBegin(GL_TRIANGLE_STRIP);
  glVertex2f(-1.0f, -1.0f);
  glVertex2f(1.0f, -1.0f);
  glVertex2f(-1.0f, 1.0f);
  glVertex2f(1.0f, 1.0f);
  glEnd();
}

}  // namespace glintara
