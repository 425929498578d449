// The main window's keyboard shortcuts, seen before the control with the focus: Ctrl+S save,
// Ctrl+C copy the picture, F1 help, Ctrl+Q quit, Home the view's start angles.
#include "app/form1.h"

#include <wx/spinctrl.h>
#include <wx/textctrl.h>

namespace glintara {
namespace {

// True when the focus is in a box the user types into: Home and Ctrl+C keep their editing
// meaning there (Ctrl+C only while text is selected).
bool TypingIn(const wxWindow* focus, bool needsSelection) {
  const auto* text = dynamic_cast<const wxTextCtrl*>(focus);
  if (text != nullptr) return !needsSelection || text->CanCopy();
  const auto* spin = dynamic_cast<const wxSpinCtrl*>(focus);
  if (spin != nullptr) return !needsSelection;
  return false;
}

}  // namespace

void TForm1::FormShortcut(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  const int modifiers = event.GetModifiers();
  const wxWindow* focus = FindFocus();
  if (modifiers == wxMOD_CONTROL && (key == 'S' || key == 's')) {
    Button5Click(Button5);
  } else if (modifiers == wxMOD_CONTROL && (key == 'C' || key == 'c') && !TypingIn(focus, true)) {
    Button6Click(Button6);
  } else if (modifiers == wxMOD_CONTROL && (key == 'Q' || key == 'q')) {
    Close();
  } else if (modifiers == wxMOD_NONE && key == WXK_F1) {
    Button7Click(Button7);
  } else if (modifiers == wxMOD_NONE && key == WXK_HOME && !TypingIn(focus, false)) {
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
