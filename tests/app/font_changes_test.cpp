// "Multicolored", "Change Font" and "&Change font" on the real main window, with the
// toolkit's dialogs answered by its own testing hook instead of a person.
#include "form_fixture.h"
#include "panel_observer.h"

#include "render/mode_defaults.h"
#include "fonts/foamfont.h"

#include <wx/checkbox.h>
#include <wx/fontdlg.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <fstream>

namespace glintara::test {
namespace {

// Answers the modal dialogs of one action in order, reporting surprises as test failures.
class DialogScript : public wxTestingModalHook {
 public:
  ~DialogScript() override { CheckUnmetExpectations(); }

 protected:
  void ReportFailure(const wxString& message) override { ADD_FAILURE() << message; }
};

// Every static text of a window, depth first.
wxString StaticTexts(wxWindow* window) {
  wxString texts;
  for (wxWindow* child : window->GetChildren()) {
    if (auto* label = dynamic_cast<wxStaticText*>(child)) texts += label->GetLabel();
    texts += StaticTexts(child);
  }
  return texts;
}

// The first child window of type T, depth first; null when there is none.
template <typename T>
T* FirstChild(wxWindow* window) {
  for (wxWindow* child : window->GetChildren()) {
    if (auto* found = dynamic_cast<T*>(child)) return found;
    if (T* found = FirstChild<T>(child)) return found;
  }
  return nullptr;
}

// The "Change Font" box: notes its caption, prompt, preset answer and listed fonts, then
// answers with `answer` (OK) or cancels.
class AnswerInputBox : public wxExpectModalBase<wxDialog, AnswerInputBox> {
 public:
  AnswerInputBox(wxString answer, bool confirm) : answer_(answer), confirm_(confirm) {}
  mutable wxString caption, prompt, preset;
  mutable wxArrayString listed;

 protected:
  int OnInvoked(wxDialog* box) const override {
    caption = box->GetTitle();
    prompt = FirstChild<wxStaticText>(box)->GetLabel();
    wxTextCtrl* answer = FirstChild<wxTextCtrl>(box);
    preset = answer->GetValue();
    listed = FirstChild<wxListBox>(box)->GetStrings();
    answer->SetValue(answer_);
    return confirm_ ? wxID_OK : wxID_CANCEL;
  }

 private:
  wxString answer_;
  bool confirm_;
};

class ConfirmMessage : public wxExpectModalBase<wxMessageDialog, ConfirmMessage> {
 public:
  mutable wxString message, caption;

 protected:
  int OnInvoked(wxMessageDialog* box) const override {
    message = box->GetMessage();
    caption = box->GetTitle();
    return wxID_OK;
  }
};

class ChooseFont : public wxExpectModalBase<wxFontDialog, ChooseFont> {
 public:
  ChooseFont(wxString face, bool confirm) : face_(face), confirm_(confirm) {}

 protected:
  int OnInvoked(wxFontDialog* dialog) const override {
    dialog->GetFontData().SetChosenFont(wxFont(wxFontInfo(17).FaceName(face_).Bold()));
    return confirm_ ? wxID_OK : wxID_CANCEL;
  }

 private:
  wxString face_;
  bool confirm_;
};

class FontFileTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    folder = std::filesystem::temp_directory_path() / ("glintara-fonts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "empty.fnt").put('\0');
  }
  void TearDown() override {
    std::filesystem::remove_all(folder);
    FormTest::TearDown();
  }
  std::filesystem::path folder;
};

TEST_F(FontFileTest, ChangeFontTakesAnExistingFileAndRebuilds) {
  form->GLPanel1->Redraw();
  PanelObserver panel(form->GLPanel1);
  const std::string file = (folder / "empty.fnt").string();
  struct Case {
    std::string expectedFile;
    PanelCounts expectedCounts;
    std::string answer;
    bool confirm;
  };
  const Case cases[] = {
      {"electro.fnt", {0, 1, 1}, "ignored", false},  // cancel: the shipped preset is built again
      {file, {0, 1, 1}, file, true},            // an existing file: taken, built, drawn
      {file, {0, 1, 1}, "ignored", false},      // cancel answers the preset, which exists
  };
  for (const Case& c : cases) {
    panel.counts = {};
    AnswerInputBox box(c.answer, c.confirm);
    {
      DialogScript script;
      script.AddExpectation(box);
      form->Button8Click(form->Button8);
    }
    EXPECT_EQ("Change Font", box.caption);
    EXPECT_EQ("Enter new font name(3di font):", box.prompt);
    EXPECT_NE(wxNOT_FOUND, box.listed.Index("electro.fnt"));  // the shipped fonts to pick from
    EXPECT_NE(wxNOT_FOUND, box.listed.Index("hershey-script.fnt"));
    EXPECT_EQ(c.expectedFile, form->foamFontFile);
    EXPECT_EQ(c.expectedCounts, panel.counts);
  }
}

TEST_F(FontFileTest, ChangeFontReportsANameOfNoFile) {
  PanelObserver panel(form->GLPanel1);
  for (const std::string& answer : {(folder / "missing.fnt").string(), folder.string(), std::string()}) {
    SCOPED_TRACE('"' + answer + '"');
    AnswerInputBox box(answer, true);
    ConfirmMessage message;
    {
      DialogScript script;
      script.AddExpectation(box);
      script.AddExpectation(message);
      form->Button8Click(form->Button8);
    }
    EXPECT_EQ("electro.fnt", box.preset);
    EXPECT_EQ("No such font found", message.message);
    EXPECT_EQ("Font change error", message.caption);
    EXPECT_EQ("electro.fnt", form->foamFontFile);
  }
  EXPECT_EQ((PanelCounts{0, 0, 0}), panel.counts);
}

TEST_F(FormTest, ChangeFontDialogRendersWithTheChosenFace) {
  form->GLPanel1->Redraw();
  PanelObserver panel(form->GLPanel1);
  const struct {
    PanelCounts expected;  // counted since the start of the test
    const char* expectedFace;
    bool confirm;
  } rows[] = {
      {{0, 0, 0}, "Comic Sans MS", false},
      {{0, 1, 1}, "DejaVu Serif", true},
  };
  for (const auto& row : rows) {
    {
      DialogScript script;
      ChooseFont answer("DejaVu Serif", row.confirm);
      script.AddExpectation(answer);
      form->Button2Click(form->Button2);
    }
    EXPECT_EQ(row.expected, panel.counts) << "confirmed " << row.confirm;
    EXPECT_EQ(row.expectedFace, form->FontDialog1.FaceName()) << "confirmed " << row.confirm;
  }
}

}  // namespace
}  // namespace glintara::test
