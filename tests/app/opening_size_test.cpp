// The window as it opens: the first picture of each mode, drawn with the default text at the
// opening size, shows every letter whole, clear of the drawing area's edges.
#include "form_fixture.h"
#include "panel_observer.h"
#include "support/user_input.h"

#include "render/mode_defaults.h"

#include <wx/notebook.h>

namespace glintara::test {
namespace {

// Lit pixels (not the black clear) in the frame's outermost columns and rows.
struct EdgeCount {
  int left = 0, right = 0, top = 0, bottom = 0;
  int inside = 0;
  bool operator==(const EdgeCount&) const = default;
};

EdgeCount CountEdges(const std::vector<std::uint8_t>& frame, int width, int height) {
  EdgeCount c;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = &frame[(static_cast<std::size_t>(y) * width + x) * 4];
      if ((p[0] | p[1] | p[2]) == 0) continue;
      if (x == 0) ++c.left;
      if (x == width - 1) ++c.right;
      if (y == 0) ++c.bottom;
      if (y == height - 1) ++c.top;
      ++c.inside;
    }
  }
  return c;
}

TEST_F(FormTest, FirstPictureOfEachModeShowsTheWholeDefaultText) {
  PanelObserver panel(form->GLPanel1);
  std::vector<std::uint8_t> frame;
  panel.afterDraw = [&] { frame = panel.FramePixels(); };
  UserInput input;
  struct Row {
    const char* mode;
    int page;
  };
  for (const Row& row : {Row{"outline", kOutlinePage}, Row{"foam", kFoamPage}}) {
    SCOPED_TRACE(row.mode);
    if (row.page == kOutlinePage) {
      input.MoveTo(form->Button1->GetScreenRect().GetPosition() + wxPoint(20, 10));  // RENDER
      input.Click();
    } else {
      form->PageControl1->SetSelection(row.page);
    }
    PumpEvents();
    const wxSize size = form->GLPanel1->GetClientSize();
    ASSERT_EQ(static_cast<std::size_t>(size.x) * size.y * 4, frame.size());
    SaveTestPNG(std::string("opening_") + row.mode + ".png", size.x, size.y, frame);
    const EdgeCount edges = CountEdges(frame, size.x, size.y);
    EXPECT_EQ(0, edges.left);
    EXPECT_EQ(0, edges.right);
    EXPECT_EQ(0, edges.top);
    EXPECT_EQ(0, edges.bottom);
    EXPECT_GT(edges.inside, size.x * size.y / 100);
  }
}

}  // namespace
}  // namespace glintara::test
