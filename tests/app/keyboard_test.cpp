// The keyboard on the real main window, with real key presses: mnemonics and Tab from the
// picture, the Tab order of the side panel, and the window's shortcuts.
#include "form_fixture.h"
#include "panel_observer.h"
#include "test_desktop.h"
#include "support/user_input.h"

#include "render/data_files.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/glcanvas.h>

#include <filesystem>

namespace glintara::test {
namespace {

class KeyboardTest : public FormTest {
 protected:
  void ClickAt(wxWindow* window, wxPoint at) {
    input.MoveTo(window->ClientToScreen(at));
    input.Click();
  }
  void ClickButton(wxButton* button) { ClickAt(button, wxPoint(20, 8)); }
  // A click on the picture gives it the focus (and starts no drag).
  void ClickPicture() { ClickAt(form->GLPanel1, wxPoint(100, 100)); }
  void Press(int key, int modifiers = wxMOD_NONE) { input.Char(key, modifiers); }

  UserInput input;
};

// (Mnemonics from the picture are tested end to end: the toolkit's key simulation gives no
// Alt combination the mnemonics react to.)
TEST_F(KeyboardTest, FromThePictureTabReachesTheTextBoxAndTypingGoesThere) {
  ClickButton(form->Button1);
  ClickPicture();
  ASSERT_EQ(static_cast<wxWindow*>(form->GLPanel1->Canvas()), wxWindow::FindFocus());
  Press(WXK_TAB);
  EXPECT_EQ(form->Edit1, wxWindow::FindFocus());
  form->Edit1->SetInsertionPointEnd();
  Press('x');
  EXPECT_EQ("Glintarax", form->Edit1->GetValue());
  // Back from the text box the picture is skipped: Shift+Tab goes to the last control.
  Press(WXK_TAB, wxMOD_SHIFT);
  EXPECT_EQ(form->Edit5, wxWindow::FindFocus());
}

TEST_F(KeyboardTest, TabFollowsTheSidePanelDownAndWraps) {
  const std::vector<wxWindow*> order = {form->Edit1,   form->Edit2,   form->TrackBar1, form->Edit3,
                                        form->TrackBar2, form->Edit4, form->TrackBar3, form->Button3,
                                        form->Button6, form->Button5, form->Button4, form->Button1,
                                        form->Button7, form->Button10, form->Button11, form->Button12,
                                        form->Button9};
  form->Edit1->SetFocus();
  PumpEvents();
  for (std::size_t i = 1; i < order.size(); ++i) {
    Press(WXK_TAB);
    EXPECT_EQ(order[i], wxWindow::FindFocus()) << "Tab number " << i;
  }
  // Then the page control and the controls of its page, and from the last one back to the top.
  wxWindow* last = nullptr;
  for (int i = 0; i < 30 && wxWindow::FindFocus() != form->Edit1; ++i) {
    last = wxWindow::FindFocus();
    Press(WXK_TAB);
  }
  EXPECT_EQ(form->Edit1, wxWindow::FindFocus());
  EXPECT_EQ(form->Edit5, last);
  Press(WXK_TAB, wxMOD_SHIFT);
  EXPECT_EQ(form->Edit5, wxWindow::FindFocus());
}

TEST_F(KeyboardTest, HomeTurnsTheViewBackToItsStartAndDraws) {
  PanelObserver panel(form->GLPanel1);
  ClickButton(form->Button1);
  form->viewAngles = {30, 40, 50};
  ClickPicture();
  Press(WXK_HOME);
  EXPECT_EQ(TForm1::kStartViewAngles, form->viewAngles);
  EXPECT_EQ(2, panel.counts.draws);
  // In the text box Home moves the caret and leaves the view alone.
  form->viewAngles = {30, 40, 50};
  form->Edit1->SetFocus();
  PumpEvents();
  Press(WXK_HOME);
  EXPECT_EQ((TVec3{30, 40, 50}), form->viewAngles);
  EXPECT_EQ(0, form->Edit1->GetInsertionPoint());
}

TEST_F(KeyboardTest, F1OpensTheHelpDocument) {
  ClearTestDesktop();
  form->Edit1->SetFocus();
  PumpEvents();
  Press(WXK_F1);
  std::vector<std::string> opened;
  EXPECT_TRUE(PumpUntil([&] { return !(opened = OpenedByTestDesktop()).empty(); })) << "the help document opens";
  EXPECT_EQ(std::vector<std::string>{std::filesystem::absolute(FindDataFile("glintarahlp.htm")).string()}, opened);
}

// A paste longer than the text box holds does not go missing without a word: the status line
// says how many characters the box holds.
TEST_F(KeyboardTest, APasteLongerThanTheTextBoxHoldsIsReported) {
  const wxString pasted(wxUniChar('g'), 100000);
  ASSERT_TRUE(wxTheClipboard->Open());
  wxTheClipboard->SetData(new wxTextDataObject(pasted));
  wxTheClipboard->Close();
  ClickAt(form->Edit1, wxPoint(10, 8));
  ASSERT_EQ(form->Edit1, wxWindow::FindFocus());
  form->Edit1->SelectAll();
  Press('v', wxMOD_CONTROL);
  EXPECT_TRUE(PumpUntil([&] { return form->StatusLine->GetLabel().Contains("65535 characters"); }))
      << form->StatusLine->GetLabel() << "; the box holds " << form->Edit1->GetValue().length();
  EXPECT_LE(form->Edit1->GetValue().length(), 65535u);
}

}  // namespace
}  // namespace glintara::test
