// A picture of the started main window for people to look at, saved under test-output/ from
// what the screen shows.
#include "form_fixture.h"

#include <wx/toplevel.h>

#include <filesystem>

namespace glintara::test {
namespace {

TEST_F(FormTest, ScreenshotOfTheStartedWindow) {
  const std::string path = SaveWindowPNG(form, "main_window.png");
  EXPECT_TRUE(std::filesystem::exists(path));
  form->GLPanel1->Redraw();
  PumpEvents();
  SaveWindowPNG(form, "main_window_first_frame.png");
  form->PageControl1->SetSelection(1);
  PumpEvents();
  SaveWindowPNG(form, "main_window_foam_page.png");
  form->PageControl1->SetSelection(2);
  PumpEvents();
  SaveWindowPNG(form, "main_window_background_page.png");
}

}  // namespace
}  // namespace glintara::test
