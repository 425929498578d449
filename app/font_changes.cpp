// The foam font's ball shapes and colour walk as the main window supplies them, the three
// controls that change fonts or colouring ("Multicolored", "Change Font", "&Change font"), and
// font files dropped on the window.
#include "window_core/font_files.h"
#include "render/ball_shapes.h"
#include "render/data_files.h"
#include "app/form1.h"
#include "app/handler_guard.h"
#include "render/mode_defaults.h"
#include "app/vector_font_dialog.h"
#include "fonts/foamfont.h"
#include "fonts/vfontfile.h"
#include "scene/errors.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dnd.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/utils.h>

#include <filesystem>
#include <system_error>

namespace glintara {

void TForm1::multicolor(tglFoamFont&) { WalkBallColor(ballColor); }

// Installs or removes the colour walk on the living foam font; shows at the next build.
void TForm1::CheckBox2Click(wxObject*) {
  if (foamFont == nullptr) return;
  if (CheckBox2->IsChecked()) {
    ballColor = SceneSettings.textureColor;
    foamFont->onBallColor = [this](tglFoamFont& f) { multicolor(f); };
  } else {
    foamFont->onBallColor = nullptr;
  }
}

// Asks for the foam font's file; cancelling answers the name shown. A name of no existing file
// is reported and changes nothing. An existing file is read first: one that cannot be read,
// or in which no printable character draws, ends the action with its error ("<file>: File
// too large", "<file>: no glyphs") and the current font stays. Otherwise it becomes
// foamFontFile and the scene is built again with it (also when the name did not change: new
// jitter).
void TForm1::Button8Click(wxObject*) {
  UseFoamFontFile(AskVectorFontFile(this, foamFontFile, ShippedVectorFonts()));
}

void TForm1::UseFoamFontFile(const std::string& name) {
  std::error_code error;
  const std::string file = FindDataFile(name);
  if (name.empty() || !std::filesystem::is_regular_file(file, error)) {
    wxMessageBox("No such font found", "Font change error", wxOK, this);
    return;
  }
  if (!DrawsPrintableGlyph(LoadVectorFont(file))) throw Exception(file + ": no glyphs");
  foamFontFile = name;
  RebuildAndRedraw();
}

bool TForm1::UseOutlineFontFile(const std::string& path, bool render) {
  const std::string family = LoadPrivateFontFile(path);
  if (family.empty()) {
    wxMessageBox(wxString::FromUTF8("This is no outline font file that can be read:\n" + path), "Font change error",
                 wxOK, this);
    return false;
  }
  outlineFontFile = path;
  FontDialog1.Face = wxString::FromUTF8(family);
  if (render) Button1Click(Button1);
  return true;
}

// Only the first file counts. It must suit the page shown: ".fnt" the Foam page, ".ttf",
// ".otf" or a collection's ".ttc" or ".otc" (its first face) the Glintara page; anything else
// is refused with a message naming it.
void TForm1::FilesDropped(const wxArrayString& files) {
  if (files.empty()) return;
  const std::string path = files[0].utf8_string();
  const int page = PageControl1->GetSelection();
  if (page == kFoamPage && HasExtension(path, ".fnt")) {
    UseFoamFontFile(path);
  } else if (page == kOutlinePage && (HasExtension(path, ".ttf") || HasExtension(path, ".otf") ||
                                      HasExtension(path, ".ttc") || HasExtension(path, ".otc"))) {
    UseOutlineFontFile(path, true);
  } else {
    const char* wanted = page == kFoamPage      ? "The Foam page takes a vector font file (.fnt)."
                         : page == kOutlinePage ? "The Glintara page takes an outline font file (.ttf, .otf, .ttc or .otc)."
                                                : "The Background page has no font.";
    wxMessageBox(wxString::FromUTF8(std::string(wanted) + "\nNot used: " + path), "Font change error", wxOK, this);
  }
}

namespace {

// Files dropped anywhere on the main window go to FilesDropped.
class TFontDropTarget : public wxFileDropTarget {
 public:
  explicit TFontDropTarget(TForm1& form) : form_(form) {}
  bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) override {
    // Answered after the drop has finished, so that message boxes and the render do not
    // hold up the program that dragged the file.
    form_.CallAfter(Guarded([this, files] { form_.FilesDropped(files); }));
    return true;
  }

 private:
  TForm1& form_;  // owns this target (through SetDropTarget)
};

}  // namespace

void TForm1::AcceptFontDrops() { SetDropTarget(new TFontDropTarget(*this)); }

// Lets the user pick the outline font's face; a confirmed choice renders with it, the
// installed face of that name standing in for a font file given before.
void TForm1::Button2Click(wxObject*) {
  if (FontDialog1.Execute(this)) {
    outlineFontFile.clear();
    Button1Click(Button1);
  }
}

}  // namespace glintara
