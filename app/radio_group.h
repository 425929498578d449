// TRadioGroup: a captioned box of mutually exclusive choices that may also have no choice
// selected, with a click notification raised when the user picks an item.
#pragma once

#include "panel/notify.h"

#include <wx/panel.h>
#include <wx/radiobut.h>

#include <vector>

class wxStaticBox;

namespace glintara {

class TRadioGroup : public wxPanel {
 public:
  // Items are captions with "&" mnemonics ("&&" shows one ampersand); itemIndex −1 selects
  // none. The items share the box's height evenly, top to bottom.
  TRadioGroup(wxWindow* parent, const wxString& caption, const std::vector<wxString>& items,
              int itemIndex, const wxPoint& position, const wxSize& size);

  wxString Caption() const;
  const std::vector<wxString>& Items() const { return items_; }
  // The selected item, −1 when none is.
  int ItemIndex() const;
  // Selects an item (−1: none) without raising OnClick.
  void SetItemIndex(int index);
  // The button of item `index`, for tests that click it.
  wxRadioButton* Button(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }

  // Raised, with the group as sender, when the user selects an item.
  TNotifyEvent OnClick;

 private:
  std::vector<wxString> items_;
  wxStaticBox* box_;                      // child window
  wxRadioButton* none_;                   // hidden member of the group: "no item selected"
  std::vector<wxRadioButton*> buttons_;   // child windows, one per item
};

}  // namespace glintara
