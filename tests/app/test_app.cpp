// The application object the main-window tests run under: the program's own, with its error
// handling, except that each test makes its window itself; and a desktop of its own.
#include "app/application.h"
#include "support/gui_test_main.h"
#include "test_desktop.h"

namespace glintara::test {

namespace {

class TestApplication : public TApplication {
 public:
  bool OnInit() override { return true; }
};

}  // namespace

wxApp* MakeTestApp() {
  InstallTestDesktop();
  return new TestApplication;
}

}  // namespace glintara::test
