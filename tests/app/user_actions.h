// What a person does with the main window in its tests: real clicks, keys and typing through
// the X server, each step waiting until the window has handled it (the dialogs they open are
// answered with dialog_script.h).
#pragma once

#include "support/user_input.h"

#include <gtk/gtk.h>
#include <wx/notebook.h>

namespace glintara::test {

// Moves the pointer to the screen point and clicks the left button, as a person does.
inline void ClickAt(const wxPoint& screen) {
  UserInput input;
  input.MoveTo(screen);
  input.Click();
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

}  // namespace glintara::test
