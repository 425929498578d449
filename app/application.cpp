// The application object: main window creation with the remembered settings (kept again when
// it closes), and the message box that reports an error which ends an event handler.
#include "app/application.h"

#include "app/form1.h"
#include "app/handler_guard.h"
#include "app/remembered_settings.h"

#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include <gtk/gtk.h>

#include <exception>

namespace glintara {

const char* const kApplicationTitle = "Glintara";

bool TApplication::OnInit() {
  gtk_window_set_default_icon_name("glintara");
  auto* form = new TForm1();
  RestoreSettingsFile(*form);
  form->Bind(wxEVT_CLOSE_WINDOW, Guarded([form](wxCloseEvent& event) {
    event.Skip();  // the window closes whatever happens to its settings
    StoreSettingsFile(*form);
  }));
  SetTopWindow(form);
  form->Show();
  if (!form->settingsNotice.empty()) form->StatusLine->SetLabel(wxString::FromUTF8(form->settingsNotice));
  return true;
}

bool TApplication::OnExceptionInMainLoop() {
  ShowException(ExceptionText(std::current_exception()));
  return true;
}

std::string ExceptionText(std::exception_ptr error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "Unknown error";
}

void ShowException(const std::string& text) {
  wxMessageBox(wxString::FromUTF8(text), kApplicationTitle, wxOK | wxICON_ERROR,
               wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr);
}

}  // namespace glintara
