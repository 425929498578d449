// The main window's two dialogs: the font choice limited to outline families (asked of
// fontconfig once per family) and the save dialog.
#include "app/dialogs.h"

#include <wx/filedlg.h>
#include <wx/filedlgcustomize.h>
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

TFontDialog::TFontDialog() : Font(wxFontInfo(11).FaceName("Comic Sans MS")) {}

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
  return true;
}

namespace {

// The size and options below the save dialog's files; the dialog owns the controls.
class TPictureChoiceHook : public wxFileDialogCustomizeHook {
 public:
  TPictureChoiceHook(TPictureChoice& choice, const wxString& drawingArea) : choice_(choice), drawingArea_(drawingArea) {}

  void AddCustomControls(wxFileDialogCustomize& customizer) override {
    customizer.AddStaticText("Picture size:");
    const wxString labels[] = {"&Drawing area" + (drawingArea_.empty() ? wxString() : " (" + drawingArea_ + ")"),
                               wxString::FromUTF8("&2 × the drawing area"), wxString::FromUTF8("&4 × the drawing area"),
                               wxString::FromUTF8("&Width × height:")};
    for (int i = 0; i < 4; ++i) sizes_[i] = customizer.AddRadioButton(labels[i]);
    typedSize_ = customizer.AddTextCtrl();
    antialias_ = customizer.AddCheckBox("&Antialiasing");
    transparent_ = customizer.AddCheckBox("&Transparent background (PNG, TIFF)");
    sizes_[choice_.size]->SetValue(true);
    wxString typed = choice_.typedSize;
    if (typed.empty()) {
      typed = drawingArea_;
      typed.Replace(wxString::FromUTF8(" × "), "x");
    }
    typedSize_->SetValue(typed);
    antialias_->SetValue(choice_.antialias);
    transparent_->SetValue(choice_.transparent);
  }
  void TransferDataFromCustomControls() override {
    for (int i = 0; i < 4; ++i)
      if (sizes_[i]->GetValue()) choice_.size = i;
    choice_.typedSize = typedSize_->GetValue();
    choice_.antialias = antialias_->GetValue();
    choice_.transparent = transparent_->GetValue();
  }

 private:
  TPictureChoice& choice_;
  wxString drawingArea_;
  wxFileDialogRadioButton* sizes_[4] = {};  // borrowed from the dialog, valid while it shows
  wxFileDialogTextCtrl* typedSize_ = nullptr;
  wxFileDialogCheckBox* antialias_ = nullptr;
  wxFileDialogCheckBox* transparent_ = nullptr;
};

}  // namespace

bool TSaveDialog::Execute(wxWindow* owner, const wxString& drawingArea) {
  wxFileDialog dialog(owner, "Save As", "", FileName, Filter, wxFD_SAVE);
  TPictureChoice choice = Choice;
  TPictureChoiceHook hook(choice, drawingArea);
  dialog.SetCustomizeHook(hook);
  if (dialog.ShowModal() != wxID_OK) return false;
  FileName = dialog.GetPath();
  Choice = choice;
  return true;
}

}  // namespace glintara
