// The main window's two dialogs: the font choice limited to outline families (asked of
// fontconfig once per family) and the save dialog with a filter per format; message wrapping.
#include "app/dialogs.h"

#include "image/image_file.h"
#include "render/picture_input.h"

#include <wx/filedlg.h>
#include <wx/filedlgcustomize.h>
#include <wx/fontdata.h>
#include <wx/fontdlg.h>
#include <wx/fontutil.h>

#include <fontconfig/fontconfig.h>
#include <gtk/gtk.h>

#include <wx/tokenzr.h>

#include <cassert>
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

TFontDialog::TFontDialog() : Face(wxString::FromUTF8(TPictureInput().outlineFace)) {
  Font = wxFont(wxFontInfo(11).FaceName(Face));
}

// The dialog opens at Face as a font dialog names it ("DejaVu Serif Bold"), read back into
// family and style; a query the toolkit cannot read opens at Font.
wxFont TFontDialog::InitialFont() const {
  wxFont font;
  if (!Face.empty() && !Face.Contains(":") && font.SetNativeFontInfo(Face + " 11") && font.IsOk()) return font;
  return Font;
}

bool TFontDialog::Execute(wxWindow* owner) {
  wxFontData data;
  data.SetInitialFont(InitialFont());
  data.EnableEffects(true);
  wxFontDialog dialog(owner, data);
  // Outline faces only; the toolkit's dialog has no effects section to show.
  if (GTK_IS_FONT_CHOOSER(dialog.GetHandle()))
    gtk_font_chooser_set_filter_func(GTK_FONT_CHOOSER(dialog.GetHandle()), OffersFamily, nullptr, nullptr);
  if (dialog.ShowModal() != wxID_OK) return false;
  Font = dialog.GetFontData().GetChosenFont();
  Face = FaceQueryOf(Font);
  return true;
}

wxString FaceQueryOf(const wxFont& font) {
  const wxNativeFontInfo* native = font.IsOk() ? font.GetNativeFontInfo() : nullptr;
  if (native == nullptr || native->description == nullptr) return font.GetFaceName();
  PangoFontDescription* face = pango_font_description_copy(native->description);
  pango_font_description_unset_fields(face, PANGO_FONT_MASK_SIZE);
  char* name = pango_font_description_to_string(face);
  const wxString query = wxString::FromUTF8(name);
  g_free(name);
  pango_font_description_free(face);
  return query;
}

namespace {

// The size and options below the save dialog's files; the dialog owns the controls.
class TPictureChoiceHook : public wxFileDialogCustomizeHook {
 public:
  TPictureChoiceHook(TPictureChoice& choice, const wxString& drawingArea) : choice_(choice), drawingArea_(drawingArea) {}

  void AddCustomControls(wxFileDialogCustomize& customizer) override {
    // The toolkit lays these out in one row under the files, no wider than the dialog: short
    // labels, so that none is given less room than it needs (and cut).
    customizer.AddStaticText("Size:");
    const wxString labels[] = {"&Drawing area" + (drawingArea_.empty() ? wxString() : " (" + drawingArea_ + ")"),
                               wxString::FromUTF8("&2 ×"), wxString::FromUTF8("&4 ×"), wxString::FromUTF8("&Width × height:")};
    for (int i = 0; i < 4; ++i) sizes_[i] = customizer.AddRadioButton(labels[i]);
    typedSize_ = customizer.AddTextCtrl();
    antialias_ = customizer.AddCheckBox("&Antialiasing");
    transparent_ = customizer.AddCheckBox("&Transparent (PNG, TIFF)");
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

// The toolkit's dialog selects only the stem of the name it opens with, so a name typed with
// its extension over it keeps the old extension behind the typed one ("x.png" gives
// "x.png.png"), and a filter chosen later may append its own ("plain.png.bmp"). A name whose
// last component ends in two image extensions is taken as typed: the last one is dropped.
wxString TypedFileName(const wxString& path) {
  const std::string name = path.utf8_string();
  const std::size_t slash = name.rfind('/');
  const std::size_t lastDot = name.rfind('.');
  if (lastDot == std::string::npos || (slash != std::string::npos && lastDot < slash)) return path;
  const std::string typed = name.substr(0, lastDot);
  const std::size_t typedDot = typed.rfind('.');
  if (typedDot == std::string::npos || (slash != std::string::npos && typedDot < slash) ||
      typedDot == (slash == std::string::npos ? 0 : slash + 1))
    return path;  // no extension before the last one (or a hidden file's leading dot)
  if (!FormatOfName(name) || !FormatOfName(typed)) return path;
  return wxString::FromUTF8(typed);
}

bool TSaveDialog::Execute(wxWindow* owner, const wxString& drawingArea) {
  // The last name chosen in this run brings its folder along; before it, the remembered
  // folder. (The toolkit's dialog shows nothing when given a folder and a full path together.)
  wxFileDialog dialog(owner, "Save As", FileName.empty() ? Folder : wxString(), FileName, Filter, wxFD_SAVE);
  dialog.SetFilterIndex(FilterIndex);
  TPictureChoice choice = Choice;
  TPictureChoiceHook hook(choice, drawingArea);
  dialog.SetCustomizeHook(hook);
  if (dialog.ShowModal() != wxID_OK) return false;
  FileName = TypedFileName(dialog.GetPath());
  Folder = dialog.GetDirectory();
  FilterIndex = dialog.GetFilterIndex();
  Choice = choice;
  return true;
}

ImageFormat TSaveDialog::ChosenFormat() const {
  const wxArrayString parts = wxStringTokenize(Filter, "|", wxTOKEN_RET_EMPTY_ALL);
  const std::size_t pattern = 2 * static_cast<std::size_t>(FilterIndex) + 1;
  assert(FilterIndex >= 0 && pattern < parts.size());
  const std::optional<ImageFormat> format = FormatOfName(parts[pattern].BeforeFirst(';').utf8_string());
  assert(format && "every filter names a format that can be written");
  return *format;
}

namespace {

// Characters, not bytes: UTF-8 continuation bytes do not count.
std::size_t Characters(const std::string& text) {
  std::size_t n = 0;
  for (const unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

// The byte length of the first `count` characters of the text (all of it when shorter).
std::size_t BytesOf(const std::string& text, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t n = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && n++ == count) break;
  }
  return i;
}

// One line of the message, wrapped.
std::string WrappedLine(std::string rest, std::size_t columns) {
  std::string out;
  while (Characters(rest) > columns) {
    const std::size_t limit = BytesOf(rest, columns);
    std::size_t cut = rest.rfind(' ', limit);
    std::size_t next = cut == std::string::npos ? 0 : cut + 1;  // the blank is dropped
    if (cut == std::string::npos || cut == 0) {
      cut = rest.rfind('/', limit - 1);
      cut = cut == std::string::npos || cut == 0 ? limit : cut + 1;  // after the slash
      next = cut;
    }
    out += rest.substr(0, cut) + "\n";
    rest.erase(0, next);
  }
  return out + rest;
}

}  // namespace

std::string WrappedMessage(const std::string& text, std::size_t columns) {
  assert(columns > 0);
  std::string out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    out += WrappedLine(text.substr(start, end == std::string::npos ? std::string::npos : end - start), columns);
    if (end == std::string::npos) return out;
    out += '\n';
    start = end + 1;
  }
}

}  // namespace glintara
