// Modal dialogs answered by the toolkit's testing hook instead of a person: a script of the
// dialogs one action shows, in order, and the answers to the dialogs the main window opens.
#pragma once

#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <gtk/gtk.h>

#include <chrono>
#include <thread>

namespace glintara::test {

// Answers the modal dialogs of one action in order, reporting surprises as test failures.
class DialogScript : public wxTestingModalHook {
 public:
  ~DialogScript() override { CheckUnmetExpectations(); }

 protected:
  void ReportFailure(const wxString& message) override { ADD_FAILURE() << message; }
};

// Every static text of a window, depth first.
inline wxString StaticTexts(wxWindow* window) {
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
  mutable wxArrayString buttons;  // the buttons' captions, in creation order

 protected:
  int OnInvoked(wxDialog* box) const override {
    caption = box->GetTitle();
    CollectButtons(box);
    prompt = FirstChild<wxStaticText>(box)->GetLabel();
    wxTextCtrl* answer = FirstChild<wxTextCtrl>(box);
    preset = answer->GetValue();
    listed = FirstChild<wxListBox>(box)->GetStrings();
    answer->SetValue(answer_);
    return confirm_ ? wxID_OK : wxID_CANCEL;
  }

 private:
  void CollectButtons(wxWindow* window) const {
    for (wxWindow* child : window->GetChildren()) {
      if (auto* button = dynamic_cast<wxButton*>(child)) buttons.Add(button->GetLabel());
      CollectButtons(child);
    }
  }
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

// The save dialog answered with a path. The toolkit's chooser takes the folder of a path in
// its own time, so the answer waits until the dialog gives the path back whole.
class AnswerSaveDialog : public wxExpectModalBase<wxFileDialog, AnswerSaveDialog> {
 public:
  explicit AnswerSaveDialog(wxString path) : path_(path) {}

 protected:
  int OnInvoked(wxFileDialog* dialog) const override {
    dialog->SetPath(path_);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (dialog->GetPath() != path_ && std::chrono::steady_clock::now() < deadline) {
      while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(path_, dialog->GetPath());
    return wxID_OK;
  }

 private:
  wxString path_;
};

}  // namespace glintara::test
