// Entry of the window program `glintara-window` (started by `glintara` without arguments):
// floating-point exceptions masked, a GLX-capable windowing backend, the application object and
// its event loop until the main window closes.
#include "app/application.h"
#include "panel/backend.h"
#include "scene/fpmask.h"

#include <wx/init.h>

wxIMPLEMENT_APP_NO_MAIN(glintara::TApplication);

int main(int argc, char** argv) {
  glintara::MaskFPExceptions();
  glintara::SelectGLCapableBackend();
  return wxEntry(argc, argv);
}
