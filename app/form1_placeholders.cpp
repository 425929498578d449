// Handlers of the main window whose behaviour is built with its own feature (mouse rotation,
// mode switching, the settings editor, export, font changes); until then they do nothing.
// Each moves into its feature's file when that is built.
#include "app/form1.h"

namespace glintara {

void TForm1::Button5Click(wxObject*) {}
void TForm1::Button6Click(wxObject*) {}

}  // namespace glintara
