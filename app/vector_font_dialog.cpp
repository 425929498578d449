// The "Change Font" box of the foam page: a prompt and an answer box as the input box had
// them, under them the shipped vector fonts and a Browse… button with a file dialog for ".fnt".
#include "app/vector_font_dialog.h"

#include "app/handler_guard.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <filesystem>

namespace glintara {

// A const at namespace scope is private to its source file by default; the extern declarations in
// the included header are what let other files link to these two.
const char* const kVectorFontCaption = "Change Font";
const char* const kVectorFontPrompt = "Enter new font name(3di font):";

std::string AskVectorFontFile(wxWindow* owner, const std::string& preset, const std::vector<std::string>& shipped) {
  // The box lives on the stack and owns the controls created with new below, so they go when the
  // function returns; the raw pointers captured by the handlers stay valid for as long as the box
  // can run them.
  wxDialog box(owner, wxID_ANY, kVectorFontCaption, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "VectorFontDialog");
  auto* answer = new wxTextCtrl(&box, wxID_ANY, wxString::FromUTF8(preset), wxDefaultPosition, wxSize(300, -1));
  wxArrayString names;
  for (const std::string& name : shipped) names.Add(wxString::FromUTF8(name));
  auto* list = new wxListBox(&box, wxID_ANY, wxDefaultPosition, wxSize(300, 180), names, wxLB_SINGLE);
  // A preset that is not in the list, such as a path to one's own font, leaves the list without a
  // selection and stands only in the answer box.
  if (const int shown = list->FindString(wxString::FromUTF8(preset)); shown != wxNOT_FOUND) list->SetSelection(shown);
  auto* browse = new wxButton(&box, wxID_ANY, wxString::FromUTF8("&Browse\u2026"));

  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(new wxStaticText(&box, wxID_ANY, kVectorFontPrompt), 0, wxLEFT | wxRIGHT | wxTOP, 10);
  column->Add(answer, 0, wxEXPAND | wxALL, 10);
  column->Add(new wxStaticText(&box, wxID_ANY, "Shipped fonts:"), 0, wxLEFT | wxRIGHT, 10);
  // Proportion 1 gives the list the extra height when the box is enlarged; the other rows keep
  // theirs.
  column->Add(list, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
  column->Add(browse, 0, wxALL, 10);
  column->Add(box.CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
  box.SetSizerAndFit(column);

  list->Bind(wxEVT_LISTBOX, Guarded([answer, list](wxCommandEvent&) { answer->ChangeValue(list->GetStringSelection()); }));
  // Ending the modal loop with wxID_OK takes the same way out as the OK button, so the answer has
  // to be set first.
  list->Bind(wxEVT_LISTBOX_DCLICK, Guarded([&box, answer, list](wxCommandEvent&) {
    answer->ChangeValue(list->GetStringSelection());
    box.EndModal(wxID_OK);
  }));
  browse->Bind(wxEVT_BUTTON, Guarded([&box, answer](wxCommandEvent&) {
    std::error_code ignored;
    const std::filesystem::path current(answer->GetValue().utf8_string());
    // The file dialog starts in the folder of the current answer: "fonts/a.fnt" gives "fonts",
    // while a bare "a.fnt" has no parent and gives an empty folder.
    const wxString folder = current.has_parent_path() ? wxString::FromUTF8(current.parent_path().string()) : wxString();
    wxFileDialog files(&box, "Choose a vector font", folder, "", "3di font (*.fnt)|*.fnt",
                       wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (files.ShowModal() == wxID_OK) answer->ChangeValue(files.GetPath());
  }));
  answer->SetFocus();
  answer->SelectAll();
  if (box.ShowModal() != wxID_OK) return preset;
  // The text is returned as it stands, without a check that it is non-empty or names a font.
  return answer->GetValue().utf8_string();
}

}  // namespace glintara
