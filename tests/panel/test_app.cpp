// The application object the panel tests run under: a plain toolkit application, since the
// panel tests make their own windows.
#include "support/gui_test_main.h"

#include <wx/app.h>

namespace glintara::test {

wxApp* MakeTestApp() { return new wxApp; }

}  // namespace glintara::test
