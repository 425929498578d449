// Hiding and showing the side panel with "&HIDE>>" and a double-click on the panel itself,
// driven with real pointer input, and the frames those actions draw.
#include "form_fixture.h"

#include "support/user_input.h"

#include <string>
#include <vector>

namespace glintara::test {
namespace {

class SidePanelTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    // Record the window's own handlers as the panel raises them.
    auto draw = form->GLPanel1->OnGLDraw;
    form->GLPanel1->OnGLDraw = [this, draw](wxObject* s) {
      calls.push_back("draw");
      draw(s);
    };
    auto init = form->GLPanel1->OnGLInit;
    form->GLPanel1->OnGLInit = [this, init](wxObject* s) {
      calls.push_back("init");
      init(s);
    };
    auto prep = form->GLPanel1->OnGLPrep;
    form->GLPanel1->OnGLPrep = [this, prep](wxObject* s) {
      calls.push_back("prep");
      prep(s);
    };
    auto resize = form->GLPanel1->OnResize;
    form->GLPanel1->OnResize = [this, resize](wxObject* s) {
      calls.push_back("resize");
      resize(s);
    };
  }
  // A double-click on an empty spot of the side panel: between "HELP" and the web-page
  // button, or in the strip left of a collapsed panel.
  void DoubleClickSidePanel() {
    const int x = form->Panel3->GetSize().x == 10 ? 5 : 80;
    input.MoveTo(form->Panel3->ClientToScreen(wxPoint(x, 370)));
    input.DoubleClick();
  }
  // "&HIDE>>" pressed from the keyboard: on a collapsed panel the button is out of sight.
  void PressHide() {
    form->Button4->SetFocus();
    PumpEvents();
    input.Char(WXK_SPACE);
  }

  UserInput input;
  std::vector<std::string> calls;
};

// Each step's calls are counted once the drawing area's size has settled: a size change
// that did not draw at once (the restore) draws then, one that did draws no more.
TEST_F(SidePanelTest, CollapseRedrawsAfterTheNewProjectionAndRestoreDrawsOnceSettled) {
  struct Step {
    int expectedWidth;
    std::vector<std::string> expectedCalls;
    const char* action;
  };
  const Step steps[] = {
      // The first frame creates the context: the projection is set for the new size first.
      {10, {"resize", "init", "prep", "resize", "draw"}, "double-click at the design width 329"},
      {328, {"resize", "draw"}, "double-click on the collapsed panel"},
      {10, {"resize", "draw"}, "HIDE>> on the open panel"},
      {10, {"draw"}, "HIDE>> on the collapsed panel"},
  };
  ASSERT_EQ(329, form->Panel3->GetSize().x);
  for (const Step& s : steps) {
    calls.clear();
    const bool hide = std::string(s.action).find("HIDE") != std::string::npos;
    if (hide)
      PressHide();
    else
      DoubleClickSidePanel();
    EXPECT_TRUE(PumpUntil([&] { return !form->resizeRedraw.IsRunning(); })) << s.action << ": the size settles";
    EXPECT_EQ(s.expectedCalls, calls) << s.action;
    EXPECT_EQ(form->DrawingAreaPixels(), form->drawnSize) << s.action << ": the last frame has the settled size";
    EXPECT_EQ(s.expectedWidth, form->Panel3->GetSize().x) << s.action;
    const wxSize client = form->GetClientSize();
    EXPECT_EQ(wxRect(0, 0, client.x - s.expectedWidth, client.y - TForm1::kStatusLineHeight),
              form->GLPanel1->GetRect())
        << s.action;
    EXPECT_EQ(client.x - s.expectedWidth, form->Panel3->GetPosition().x) << s.action;
  }
  EXPECT_FALSE(form->GLPanel1->needsInit());
  SaveWindowPNG(form, "main_window_side_panel_hidden.png");
}

}  // namespace
}  // namespace glintara::test
