// Entry of a GUI test binary: points the toolkit at a private Xvfb of its own, starts the
// application object the suite supplies, runs the tests on the GUI thread, then stops it all.
#include "support/gui_test_main.h"

#include "support/private_display.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/debug.h>
#include <wx/init.h>

namespace {

// A toolkit assertion fails the test that ran into it and the test goes on, instead of a modal
// box that nobody answers until the test times out.
void FailTheTest(const wxString& file, int line, const wxString& function, const wxString& condition,
                 const wxString& message) {
  ADD_FAILURE_AT(file.utf8_string().c_str(), line)
      << "toolkit assertion \"" << condition.utf8_string() << "\" in " << function.utf8_string() << ": "
      << message.utf8_string();
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  glintara::test::EnsureOwnPrivateDisplay();
  wxSetAssertHandler(FailTheTest);
  wxApp::SetInstance(glintara::test::MakeTestApp());
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "the toolkit did not start on the private display\n");
    return 1;
  }
  const int result = RUN_ALL_TESTS();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return result;
}
