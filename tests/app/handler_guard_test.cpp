// The guard of the main window's handlers, reached through the toolkit's own events: an error
// inside a page change (which GTK signals without wxWidgets' exception handling) is shown in
// the message box, and the program and its window go on.
#include "dialog_script.h"
#include "form_fixture.h"
#include "user_actions.h"

#include "render/mode_defaults.h"
#include "fonts/font_bytes.h"

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/panel.h>

#include <filesystem>

namespace glintara::test {
namespace {

// The foam font the user chose grows to 2 GiB: the next page change to "Foam" cannot load it.
TEST_F(FormTest, AnErrorInAPageChangeIsShownAndTheWindowStaysUsable) {
  TempDir dir;
  FontBytes font;
  font.Ends(65);
  AppendLGlyph(font).Ends(190);
  const std::string file = dir.Write("chosen.fnt", font.bytes);
  ClickTab(form->PageControl1, kFoamPage);
  {
    DialogScript script;
    AnswerInputBox box(file, true);
    script.AddExpectation(box);
    Click(form->Button8);
  }
  ASSERT_EQ(file, form->foamFontFile);
  std::filesystem::resize_file(file, std::uintmax_t{2} << 30);

  for (int page : {kOutlinePage, kFoamPage}) {
    DialogScript script;
    ConfirmMessage message;
    if (page == kFoamPage) script.AddExpectation(message);
    ClickTab(form->PageControl1, page);
    EXPECT_EQ(page, form->PageControl1->GetSelection());
    if (page == kFoamPage) {
      EXPECT_EQ(file + ": File too large", message.message);
      EXPECT_EQ("Glintara", message.caption);
    }
  }
  // Still usable: "&HIDE>>" works, and the window is still the program's main window.
  Click(form->Button4);
  EXPECT_EQ(10, form->Panel3->GetSize().x);
  EXPECT_EQ(form, Form1);
}

}  // namespace
}  // namespace glintara::test
