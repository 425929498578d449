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
  // Shows the dialog; true when the user confirmed a font, which then is in Font.
  bool Execute(wxWindow* owner);
  wxString FaceName() const { return Font.GetFaceName(); }

  wxFont Font;
};

// The picture "Save to file" writes besides its name: its size and its two options.
struct TPictureChoice {
  enum Size { drawingArea, twice, fourTimes, typed };
  int size = drawingArea;          // a Size
  wxString typedSize;              // "WxH" as typed, read when size is typed
  bool antialias = true;           // "Antialiasing"
  bool transparent = false;        // "Transparent background"
};

// Save-file dialog with one filter; no default extension and no overwrite prompt. Below the
// files it offers the picture's size (the drawing area's, 2 ×, 4 × or a typed width × height)
// and the options "Antialiasing" and "Transparent background", each starting as last chosen.
class TSaveDialog {
 public:
  // Shows the dialog; true when the user confirmed a name, which then is in FileName, and the
  // size and options in Choice. `drawingArea` is the drawing area's size, shown in the choice.
  bool Execute(wxWindow* owner, const wxString& drawingArea = wxString());

  wxString Filter = "BMP|*.bmp|PNG|*.png";  // description|pattern pairs
  wxString FileName;
  TPictureChoice Choice;
};

}  // namespace glintara
