// The command line linked together with the window, as one program whose start loads GTK and
// wxWidgets whatever it is asked: cli_bench's baseline for what `glintara --render` saves by
// being a program without the toolkit.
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
