// Program entry: floating-point exceptions masked; the command line when the arguments are its
// own (no toolkit, no display); else a GLX-capable windowing backend, the application object
// and its event loop until the main window closes.
#include "app/application.h"
#include "cli/command_line.h"
#include "panel/backend.h"
#include "scene/fpmask.h"

#include <wx/init.h>

wxIMPLEMENT_APP_NO_MAIN(glintara::TApplication);

int main(int argc, char** argv) {
  glintara::MaskFPExceptions();
  if (glintara::WantsCommandLine(argc, argv)) return glintara::RunCommandLine(argc, argv);
  glintara::SelectGLCapableBackend();
  return wxEntry(argc, argv);
}
