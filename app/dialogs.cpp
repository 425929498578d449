// The main window's two dialogs: the font choice limited to outline families (asked of
// fontconfig once per family) and the save dialog.
#include "app/dialogs.h"

#include <wx/filedlg.h>
#include <wx/fontdata.h>
#include <wx/fontdlg.h>

#include <fontconfig/fontconfig.h>
#include <gtk/gtk.h>

#include <map>

namespace glintara {

bool IsOutlineFamily(const wxString& family) {
  static std::map<wxString, bool> known;
  if (auto it = known.find(family); it != known.end()) return it->second;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.utf8_str().data()));
  FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
  const bool outline = fonts != nullptr && fonts->nfont > 0;
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return known[family] = outline;
}

namespace {

gboolean OffersFamily(const PangoFontFamily* family, const PangoFontFace*, gpointer) {
  return IsOutlineFamily(wxString::FromUTF8(pango_font_family_get_name(const_cast<PangoFontFamily*>(family))));
}

}  // namespace

TFontDialog::TFontDialog() : Font(wxFontInfo(11).FaceName("Comic Sans MS")), Face("Comic Sans MS") {}

bool TFontDialog::Execute(wxWindow* owner) {
  wxFontData data;
  data.SetInitialFont(Font);
  data.EnableEffects(true);
  wxFontDialog dialog(owner, data);
  // Outline faces only; the toolkit's dialog has no effects section to show.
  if (GTK_IS_FONT_CHOOSER(dialog.GetHandle()))
    gtk_font_chooser_set_filter_func(GTK_FONT_CHOOSER(dialog.GetHandle()), OffersFamily, nullptr, nullptr);
  if (dialog.ShowModal() != wxID_OK) return false;
  Font = dialog.GetFontData().GetChosenFont();
  Face = Font.GetFaceName();
  return true;
}

bool TSaveDialog::Execute(wxWindow* owner) {
  // The last name chosen in this run brings its folder along; before it, the remembered
  // folder. (The toolkit's dialog shows nothing when given a folder and a full path together.)
  wxFileDialog dialog(owner, "Save As", FileName.empty() ? Folder : wxString(), FileName, Filter, wxFD_SAVE);
  if (dialog.ShowModal() != wxID_OK) return false;
  FileName = dialog.GetPath();
  Folder = dialog.GetDirectory();
  return true;
}

}  // namespace glintara
