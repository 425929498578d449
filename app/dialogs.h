// The main window's two dialogs: the font choice (only the face name is used) and the save
// dialog of the picture export.
#pragma once

#include <wx/font.h>
#include <wx/string.h>

class wxWindow;

namespace glintara {

// True when the font family has outline (scalable: TrueType or OpenType) faces, the only ones
// the font dialog offers.
bool IsOutlineFamily(const wxString& family);

// Font choice among outline families, starting at "Comic Sans MS".
class TFontDialog {
 public:
  TFontDialog();
  // Shows the dialog; true when the user confirmed a font, which then is in Font and Face.
  bool Execute(wxWindow* owner);
  wxString FaceName() const { return Face; }

  wxFont Font;   // the dialog's initial font
  // The face the outline letters are made of: the last one confirmed, or one set by the
  // program (a font file it loaded itself, which the toolkit's font list may not show).
  wxString Face;
};

// Save-file dialog with one filter; no default extension and no overwrite prompt.
class TSaveDialog {
 public:
  // Shows the dialog; true when the user confirmed a name, which then is in FileName.
  bool Execute(wxWindow* owner);

  wxString Filter = "BMP|*.bmp|PNG|*.png";  // description|pattern pairs
  wxString FileName;
  wxString Folder;  // the dialog opens here; the folder of the last confirmed name
};

}  // namespace glintara
