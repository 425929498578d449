// A window handler that leaks, clicked through the toolkit's own event dispatch and then the
// program ends: in a sanitizer build LeakSanitizer must report the leak, which the
// suppressions of the system libraries' own leaks must not hide.
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>

namespace {

int* volatile lost = nullptr;

// Allocates 100 bytes and loses the only pointer to them.
[[gnu::noinline]] void LeakFromHandler() {
  lost = new int[25];
  lost = nullptr;
}

}  // namespace

class ProbeApp : public wxApp {
 public:
  bool OnInit() override {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "leak probe");
    auto* button = new wxButton(frame, wxID_ANY, "leak");
    button->Bind(wxEVT_BUTTON, [](wxCommandEvent&) { LeakFromHandler(); });
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
    frame->Destroy();
    return false;  // done: no event loop
  }
};

wxIMPLEMENT_APP_NO_MAIN(ProbeApp);

int main(int argc, char** argv) {
  wxEntry(argc, argv);
  return 0;
}
