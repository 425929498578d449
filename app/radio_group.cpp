// TRadioGroup: a captioned box of mutually exclusive choices that may have none selected;
// a hidden button stands for "none".
#include "app/radio_group.h"

#include <wx/radiobut.h>
#include <wx/statbox.h>

namespace glintara {

// Builds the group from one hidden button plus one visible button per item, so that "nothing
// selected" is itself a state of the native radio group. The buttons hold the selection; ItemIndex
// and SetItemIndex translate between them and an index, with -1 for the hidden one.
TRadioGroup::TRadioGroup(wxWindow* parent, const wxString& caption,
                         const std::vector<wxString>& items, int itemIndex,
                         const wxPoint& position, const wxSize& size)
    : wxPanel(parent, wxID_ANY, position, size, wxTAB_TRAVERSAL), items_(items) {
  box_ = new wxStaticBox(this, wxID_ANY, caption, wxPoint(0, 0), size);
  // Must be created before the items: wxRB_GROUP starts a new group, and the buttons that follow
  // without that style join it.
  none_ = new wxRadioButton(this, wxID_ANY, "", wxPoint(0, 0), wxSize(1, 1), wxRB_GROUP);
  none_->Hide();
  const int top = 18, bottom = 4, left = 8;
  const int count = static_cast<int>(items.size());
  // With a height of 100 and 3 items, row is (100 - 18 - 4) / 3 = 26, so the buttons start at 18,
  // 44 and 70.
  const int row = count > 0 ? (size.y - top - bottom) / count : 0;
  for (int i = 0; i < count; ++i) {
    auto* button = new wxRadioButton(this, wxID_ANY, items[static_cast<std::size_t>(i)],
                                     wxPoint(left, top + i * row),
                                     wxSize(size.x - left - 4, std::min(row, 20)));
    button->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
      if (OnClick) OnClick(this);
    });
    buttons_.push_back(button);
  }
  SetItemIndex(itemIndex);
}

wxString TRadioGroup::Caption() const { return box_->GetLabel(); }

int TRadioGroup::ItemIndex() const {
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i]->GetValue()) return static_cast<int>(i);
  return -1;
}

void TRadioGroup::SetItemIndex(int index) {
  if (index >= 0 && index < static_cast<int>(buttons_.size()))
    buttons_[static_cast<std::size_t>(index)]->SetValue(true);
  else
    none_->SetValue(true);
}

}  // namespace glintara
