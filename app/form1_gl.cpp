// The main window's answers to its OpenGL panel: GL set-up, scene preparation, projection
// and one frame. Until the scene drawing is built a frame only clears the buffers.
#include "app/form1.h"

#include <GL/gl.h>

namespace glintara {

void TForm1::GLPanel1GLInit(wxObject*) {}

void TForm1::GLPanel1GLPrep(wxObject*) {}

void TForm1::GLPanel1Resize(wxObject*) {
  const wxSize size = GLPanel1->GetClientSize();
  glViewport(0, 0, size.x, size.y);
}

void TForm1::GLPanel1GLDraw(wxObject*) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glFinish();
}

}  // namespace glintara
