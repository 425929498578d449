// What a person does with the main window in its tests: real clicks on controls and page
// tabs (through the X server), and the modal dialogs they answer, scripted with the toolkit's
// own testing hook.
#pragma once

#include "support/gui_support.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/textdlg.h>
#include <wx/uiaction.h>

namespace glintara::test {

// Moves the pointer to the screen point and clicks the left button, as a person does.
inline void ClickAt(const wxPoint& screen) {
  wxUIActionSimulator sim;
  sim.MouseMove(screen);
  PumpEvents();
  sim.MouseClick();
  PumpEvents();
}

// A click in the middle of the control.
inline void Click(wxWindow* control) {
  const wxRect r = control->GetScreenRect();
  ClickAt(r.GetPosition() + wxPoint(r.width / 2, r.height / 2));
}

// A click on the tab of the notebook's page: the notebook changes its selection itself.
inline void ClickTab(wxNotebook* notebook, int page) {
  GtkNotebook* gtkNotebook = GTK_NOTEBOOK(notebook->GetHandle());
  GtkWidget* label = gtk_notebook_get_tab_label(gtkNotebook, gtk_notebook_get_nth_page(gtkNotebook, page));
  int x = 0, y = 0;
  gtk_widget_translate_coordinates(label, GTK_WIDGET(gtkNotebook), 0, 0, &x, &y);
  GtkAllocation size;
  gtk_widget_get_allocation(label, &size);
  ClickAt(notebook->GetScreenPosition() + wxPoint(x + size.width / 2, y + size.height / 2));
}

// Answers the modal dialogs of one action in order, reporting surprises (a dialog not
// expected, or an expected one that never showed) as test failures when it goes.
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

// The input box: notes its caption, prompt and preset answer, then answers with `answer`
// (OK) or cancels.
class AnswerInputBox : public wxExpectModalBase<wxTextEntryDialog, AnswerInputBox> {
 public:
  AnswerInputBox(wxString answer, bool confirm) : answer_(answer), confirm_(confirm) {}
  mutable wxString caption, prompt, preset;

 protected:
  int OnInvoked(wxTextEntryDialog* box) const override {
    caption = box->GetTitle();
    prompt = StaticTexts(box);
    preset = box->GetValue();
    box->SetValue(answer_);
    return confirm_ ? wxID_OK : wxID_CANCEL;
  }

 private:
  wxString answer_;
  bool confirm_;
};

// A message box (the error box of the guard included): notes its text and caption, then OK.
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

}  // namespace glintara::test
