// The main window's keyboard shortcuts, seen before the control with the focus: Ctrl+S save,
// Ctrl+C copy the picture, F1 help, Ctrl+Q quit, Home the view's start angles (where the
// focused control has no use for Home).
#include "app/form1.h"

#include <wx/button.h>
#include <wx/glcanvas.h>
#include <wx/textctrl.h>

namespace glintara {
namespace {

// True when the focus is in a box with selected text: Ctrl+C copies that text.
bool CopiesText(const wxWindow* focus) {
  const auto* text = dynamic_cast<const wxTextCtrl*>(focus);
  return text != nullptr && text->CanCopy();
}

// True when the focused control has no use for Home of its own (boxes move their caret,
// sliders their knob, lists their choice): the picture, a button, or nothing.
bool HomeIsFree(const wxWindow* focus, const TForm1& form) {
  if (focus == nullptr || focus == form.GLPanel1 || focus == form.GLPanel1->Canvas()) return true;
  return dynamic_cast<const wxButton*>(focus) != nullptr;
}

}  // namespace

void TForm1::FormShortcut(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  const int modifiers = event.GetModifiers();
  const wxWindow* focus = FindFocus();
  if (modifiers == wxMOD_CONTROL && (key == 'S' || key == 's')) {
    Button5Click(Button5);
  } else if (modifiers == wxMOD_CONTROL && (key == 'C' || key == 'c') && !CopiesText(focus)) {
    Button6Click(Button6);
  } else if (modifiers == wxMOD_CONTROL && (key == 'Q' || key == 'q')) {
    Close();
  } else if (modifiers == wxMOD_NONE && key == WXK_F1) {
    Button7Click(Button7);
  } else if (modifiers == wxMOD_NONE && key == WXK_HOME && HomeIsFree(focus, *this)) {
    ResetView();
  } else {
    event.Skip();
  }
}

void TForm1::ResetView() {
  viewAngles = kStartViewAngles;
  if (!GLPanel1->needsInit()) GLPanel1->Redraw();
}

}  // namespace glintara
