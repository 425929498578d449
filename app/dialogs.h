// The main window's two dialogs: the font choice (its family and style are used) and the save
// dialog of the picture export; and the text of a message box, wrapped to fit the screen.
#pragma once

#include "image/image_encoding.h"
#include "render/picture_input.h"

#include <wx/font.h>
#include <wx/string.h>

#include <cstddef>
#include <string>

class wxWindow;

namespace glintara {

// True when the font family has outline (scalable: TrueType or OpenType) faces, the only ones
// the font dialog offers.
bool IsOutlineFamily(const wxString& family);

// The face query that names a font chosen in the dialog as font dialogs show it: the family
// and, unless regular and upright, its style ("DejaVu Serif Bold"); read by ResolveFace.
wxString FaceQueryOf(const wxFont& font);

// Font choice among outline families, starting at the outline text's default face.
class TFontDialog {
 public:
  TFontDialog();
  // Shows the dialog; true when the user confirmed a font, which then is in Font and Face.
  bool Execute(wxWindow* owner);
  wxString FaceName() const { return Face; }
  wxFont InitialFont() const;

  wxFont Font;   // the dialog's initial font
  // The face the outline letters are made of: the last one confirmed, or one set by the
  // program (a font file it loaded itself, which the toolkit's font list may not show).
  wxString Face;
};

// The picture "Save to file" writes besides its name: its size and its two options.
struct TPictureChoice {
  enum Size { drawingArea, twice, fourTimes, typed };
  int size = drawingArea;          // a Size
  wxString typedSize;              // "WxH" as typed, read when size is typed
  bool antialias = TPictureInput().antialias;      // "Antialiasing"
  bool transparent = TPictureInput().transparent;  // "Transparent background"
};

// Save-file dialog with one filter per format the picture can be written in; no default
// extension and no overwrite prompt. It opens with the filter chosen last. Below the files it
// offers the picture's size (the drawing area's, 2 ×, 4 × or a typed width × height) and the
// options "Antialiasing" and "Transparent background", each starting as last chosen.
class TSaveDialog {
 public:
  // Shows the dialog; true when the user confirmed a name, which then is in FileName, the
  // filter then chosen in FilterIndex, and the size and options in Choice. `drawingArea` is
  // the drawing area's size, shown in the choice.
  bool Execute(wxWindow* owner, const wxString& drawingArea = wxString());
  // The format of the chosen filter (its first pattern's extension): the one a name typed
  // without an extension is written in.
  ImageFormat ChosenFormat() const;

  // description|pattern pairs; each pattern names a format that can be written
  wxString Filter = "BMP|*.bmp|PNG|*.png|JPEG|*.jpg;*.jpeg|TIFF|*.tif;*.tiff";
  int FilterIndex = 0;  // the chosen pair, from 0
  wxString FileName;
  TPictureChoice Choice;
  wxString Folder;  // the dialog opens here; the folder of the last confirmed name
};

// The name the user typed in the save dialog for the path it returned: the path without its
// last extension when the name before it ends in an image extension too ("x.png.png",
// "plain.png.bmp"), else the path itself.
wxString TypedFileName(const wxString& path);

// The message with line breaks put in so that no line is longer than `columns` characters:
// at blanks where it can, otherwise after a '/' or, in a longer run, anywhere, so that a long
// file name wraps too. Existing line breaks stay.
std::string WrappedMessage(const std::string& text, std::size_t columns = 72);

}  // namespace glintara
