// The save dialog of "Export animation…": the file and its format (by the name or the filter
// chosen), and below the files the frames' size, frames per second, duration and shutter.
#pragma once

#include <wx/string.h>

#include <string>

class wxWindow;

namespace glintara {

// The animation's settings as typed in the dialog, checked by AnimationDialogFault.
struct TAnimationChoice {
  wxString size;      // "WxH"
  wxString fps;       // the table's "fps" row
  wxString duration;  // the table's "duration" row, seconds
  wxString shutter;   // the table's "shutter" row, 0 … 1
};

// A save dialog with one filter per animation format (WebP, GIF, MP4, numbered PNG frames); no
// overwrite prompt. It opens with the filter, folder and settings chosen last.
class TAnimationDialog {
 public:
  // Shows the dialog; true when the user confirmed a name: then FileName, FilterIndex and
  // Choice hold what was chosen. `drawingArea` ("WxH") is the size first offered.
  bool Execute(wxWindow* owner, const wxString& drawingArea);
  // The name to write: FileName, with the chosen filter's extension (for PNG frames,
  // "-%04d.png") added when it asks for no animation format.
  std::string Path() const;

  wxString Filter = "WebP animation|*.webp|GIF animation|*.gif|MP4 video|*.mp4|"
                    "Numbered PNG frames|*.png";
  int FilterIndex = 0;  // the chosen pair, from 0
  wxString FileName;
  wxString Folder;
  TAnimationChoice Choice;  // empty fields: the table's defaults (the size: the drawing area)
};

}  // namespace glintara
