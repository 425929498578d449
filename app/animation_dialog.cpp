// The animation's save dialog: the toolkit's file chooser with four text boxes below the files,
// each starting as last typed or at its row's default.
#include "app/animation_dialog.h"

#include "image/animation_writer.h"
#include "render/parameters.h"

#include <wx/filedlg.h>
#include <wx/filedlgcustomize.h>

namespace glintara {
namespace {

// Goes through ParameterText, so the box starts with the row's default written as the parameter
// table writes it.
wxString DefaultText(const char* row) {
  const TParameter& parameter = Parameter(row);
  return wxString::FromUTF8(ParameterText(parameter, parameter.defaultValue));
}

// The size and timing below the dialog's files; the dialog owns the controls.
class TAnimationChoiceHook : public wxFileDialogCustomizeHook {
 public:
  explicit TAnimationChoiceHook(TAnimationChoice& choice) : choice_(choice) {}

  // Fills boxes_ and values_ at the same index, the pairing by which
  // TransferDataFromCustomControls later copies each text back to its own field.
  void AddCustomControls(wxFileDialogCustomize& customizer) override {
    const struct {
      const char* label;
      wxString* value;
    } boxes[] = {{"Frame &size (WxH):", &choice_.size},
                 {"&Frames per second:", &choice_.fps},
                 {"&Duration (seconds):", &choice_.duration},
                 {"S&hutter (0 sharp … 1):", &choice_.shutter}};
    for (int i = 0; i < 4; ++i) {
      customizer.AddStaticText(wxString::FromUTF8(boxes[i].label));
      boxes_[i] = customizer.AddTextCtrl();
      boxes_[i]->SetValue(*boxes[i].value);
      values_[i] = boxes[i].value;
    }
  }
  // The toolkit calls this once the dialog is accepted, while the controls still exist; after a
  // cancel the fields keep their starting texts.
  void TransferDataFromCustomControls() override {
    for (int i = 0; i < 4; ++i) *values_[i] = boxes_[i]->GetValue();
  }

 private:
  TAnimationChoice& choice_;
  wxFileDialogTextCtrl* boxes_[4] = {};  // borrowed from the dialog, valid while it shows
  // These point into choice_'s fields, so the choice passed in must outlive the hook.
  wxString* values_[4] = {};
};

}  // namespace

bool TAnimationDialog::Execute(wxWindow* owner, const wxString& drawingArea) {
  // Edits go to a copy, so a cancelled dialog leaves Choice as it was.
  TAnimationChoice choice = Choice;
  if (choice.size.empty()) choice.size = drawingArea;
  if (choice.fps.empty()) choice.fps = DefaultText("fps");
  if (choice.duration.empty()) choice.duration = DefaultText("duration");
  if (choice.shutter.empty()) choice.shutter = DefaultText("shutter");
  wxFileDialog dialog(owner, "Export animation", FileName.empty() ? Folder : wxString(), FileName, Filter, wxFD_SAVE);
  dialog.SetFilterIndex(FilterIndex);
  // The dialog keeps a reference to the hook, which must therefore live until ShowModal returns.
  TAnimationChoiceHook hook(choice);
  dialog.SetCustomizeHook(hook);
  if (dialog.ShowModal() != wxID_OK) return false;
  FileName = dialog.GetPath();
  Folder = dialog.GetDirectory();
  FilterIndex = dialog.GetFilterIndex();
  Choice = choice;
  return true;
}

std::string TAnimationDialog::Path() const {
  const std::string name = FileName.utf8_string();
  if (AnimationFormatOfName(name)) return name;
  // In the order of Filter's pairs, since FilterIndex picks the entry.
  static const char* const kExtensions[] = {".webp", ".gif", ".mp4", "-%04d.png"};
  const int index = FilterIndex >= 0 && FilterIndex < 4 ? FilterIndex : 0;
  std::string stem = name;
  // With the PNG filter, "shot.png" that names no animation format loses its four-character ending
  // first, giving "shot-%04d.png" rather than "shot.png-%04d.png".
  if (index == 3 && stem.size() > 4 && stem.ends_with(".png")) stem.resize(stem.size() - 4);
  return stem + kExtensions[index];
}

}  // namespace glintara
