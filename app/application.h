// The application object: creates the main window and shows the text of any error that ends
// an event handler in a message box, after which the window stays usable.
#pragma once

#include <wx/app.h>

#include <string>

namespace glintara {

class TApplication : public wxApp {
 public:
  // Creates Form1, brings it to the remembered settings and shows it; its settings are
  // remembered again when it closes.
  bool OnInit() override;
  // Shows the exception's text and carries on with the event loop.
  bool OnExceptionInMainLoop() override;
};

// The text an exception that ended an event handler is reported with.
std::string ExceptionText(std::exception_ptr error);
// The application's message box for an error text.
void ShowException(const std::string& text);

// The title of the application's message boxes.
extern const char* const kApplicationTitle;

}  // namespace glintara
