// The Glintara page's bevel controls on the real main window: every control of the page whole
// and apart at the window's opening size, and the bevel's width and profile, set with real
// clicks and keys, changing the picture RENDER draws.
#include "form_fixture.h"
#include "panel_observer.h"
#include "user_actions.h"

#include <wx/choice.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace glintara::test {
namespace {

// At the size the window opens with, each control of the Glintara page lies whole inside the
// page and covers no other.
TEST_F(FormTest, TheGlintaraPagesControlsAreWholeAndApart) {
  const wxRect page(wxPoint(0, 0), form->TabSheet1->GetClientSize());
  std::vector<wxWindow*> shown;
  for (wxWindow* child : form->TabSheet1->GetChildren()) {
    if (child->IsShown()) shown.push_back(child);
  }
  // A label covers what its text covers (its window may reach further, under its neighbour).
  auto extent = [](wxWindow* control) {
    wxRect r = control->GetRect();
    if (dynamic_cast<wxStaticText*>(control) != nullptr) r.width = control->GetTextExtent(control->GetLabel()).x;
    return r;
  };
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const wxRect r = extent(shown[i]);
    SCOPED_TRACE(shown[i]->GetClassInfo()->GetClassName() + wxString(" ") + shown[i]->GetLabel());
    EXPECT_TRUE(page.Contains(r)) << "at " << r.x << "," << r.y << " " << r.width << "x" << r.height << " in "
                                  << page.width << "x" << page.height;
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      const wxRect o = extent(shown[j]);
      EXPECT_FALSE(r.Intersects(o)) << "covers " << shown[j]->GetLabel() << " at " << o.x << "," << o.y << " "
                                    << o.width << "x" << o.height << "; itself at " << r.x << "," << r.y << " "
                                    << r.width << "x" << r.height;
    }
  }
}

// The width's "+" pressed and the profile picked from the keyboard each change the next
// picture RENDER draws (with the same seed, the same controls draw the same picture).
TEST_F(FormTest, TheBevelsWidthAndProfileChangeThePicture) {
  setenv("GLINTARA_SEED", "1", 1);  // each RENDER draws the same plasma
  struct Unset {
    ~Unset() { unsetenv("GLINTARA_SEED"); }
  } unset;
  PanelObserver panel(form->GLPanel1);
  std::vector<std::uint8_t> frame;
  panel.afterDraw = [&] { frame = panel.FramePixels(); };
  auto render = [&] {
    const int draws = panel.counts.draws;
    Click(form->Button1);
    EXPECT_TRUE(PumpUntil([&] { return panel.counts.draws > draws; })) << "RENDER drew";
    return frame;
  };
  const std::vector<std::uint8_t> flat = render();
  ASSERT_FALSE(flat.empty());
  EXPECT_EQ(flat, render()) << "the same controls drew another picture";

  // The spin box's "+" is at its right end.
  const wxRect spin = form->SpinEdit4->GetScreenRect();
  for (int press = 1; press <= 4; ++press) {
    ClickAt(spin.GetPosition() + wxPoint(spin.width - 8, spin.height / 2));
    EXPECT_TRUE(PumpUntil([&] { return form->SpinEdit4->GetValue() >= press * 0.005 - 1e-9; }));
  }
  EXPECT_DOUBLE_EQ(0.02, form->SpinEdit4->GetValue());
  const std::vector<std::uint8_t> round = render();
  EXPECT_NE(flat, round) << "the bevel changed nothing";

  form->ComboBox1->SetFocus();
  PumpEvents();
  UserInput().Char(WXK_DOWN);
  EXPECT_TRUE(PumpUntil([&] { return form->ComboBox1->GetSelection() == 1; }));
  EXPECT_EQ("chamfer", form->ComboBox1->GetStringSelection());
  const std::vector<std::uint8_t> chamfer = render();
  EXPECT_NE(round, chamfer) << "the profile changed nothing";
  EXPECT_NE(flat, chamfer);
}

}  // namespace
}  // namespace glintara::test
