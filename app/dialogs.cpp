// The main window's two dialogs.
#include "app/dialogs.h"

#include <wx/filedlg.h>
#include <wx/fontdata.h>
#include <wx/fontdlg.h>

namespace glintara {

TFontDialog::TFontDialog() : Font(wxFontInfo(11).FaceName("Comic Sans MS")) {}

bool TFontDialog::Execute(wxWindow* owner) {
  wxFontData data;
  data.SetInitialFont(Font);
  data.EnableEffects(true);
  wxFontDialog dialog(owner, data);
  if (dialog.ShowModal() != wxID_OK) return false;
  Font = dialog.GetFontData().GetChosenFont();
  return true;
}

bool TSaveDialog::Execute(wxWindow* owner) {
  wxFileDialog dialog(owner, "Save As", "", FileName, Filter, wxFD_SAVE);
  if (dialog.ShowModal() != wxID_OK) return false;
  FileName = dialog.GetPath();
  return true;
}

}  // namespace glintara
