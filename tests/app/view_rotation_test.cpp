// Turning the scene by dragging over the drawing area with real pointer input: the angles each
// button changes, the one-time wrap, and one frame per handled movement.
#include "form_fixture.h"
#include "panel_observer.h"

#include "support/user_input.h"

#include <memory>

namespace glintara::test {
namespace {

class ViewRotationTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    panel = std::make_unique<PanelObserver>(form->GLPanel1);
    form->SpinEdit1->SetValue(1);  // quick frames
  }

  // Presses the buttons at a point of the panel, moves by (dx, dy), releases them.
  void Drag(bool left, bool right, int dx, int dy) {
    const wxPoint start = form->GLPanel1->ClientToScreen(wxPoint(100, 100));
    input.MoveTo(start);
    if (left) input.Down(wxMOUSE_BTN_LEFT);
    if (right) input.Down(wxMOUSE_BTN_RIGHT);
    input.MoveTo(start + wxPoint(dx, dy));
    if (right) input.Up(wxMOUSE_BTN_RIGHT);
    if (left) input.Up(wxMOUSE_BTN_LEFT);
  }

  UserInput input;
  std::unique_ptr<PanelObserver> panel;  // counts the frames drawn; owned by the test
};

TEST_F(ViewRotationTest, DragsTurnTheViewByOneDegreePerPixel) {
  struct Row {
    const char* name;
    TVec3 expected;
    int expectedFrames;
    TVec3 start;
    bool left, right;
    int dx, dy;
  };
  const Row rows[] = {
      {"left 5 right 3 down", {3, -5, 0}, 1, {0, -10, 0}, true, false, 5, 3},
      {"right 5 right 3 down", {0, -5, -3}, 1, {0, -10, 0}, false, true, 5, 3},
      {"both buttons", {3, -5, 0}, 1, {0, -10, 0}, true, true, 5, 3},
      {"no button", {0, -10, 0}, 0, {0, -10, 0}, false, false, 5, 3},
      {"no movement", {0, -10, 0}, 0, {0, -10, 0}, true, false, 0, 0},
      {"359 + 5 wraps once", {0, 4, 0}, 1, {0, 359, 0}, true, false, 5, 0},
      {"1 − 5 stays negative", {0, -4, 0}, 1, {0, 1, 0}, true, false, -5, 0},
      {"exactly 360 stays", {360, 0, 0}, 1, {355, 0, 0}, true, false, 0, 5},
      {"right button up rolls", {0, 0, 364 - 360}, 1, {0, 0, 360}, false, true, 0, -4},
  };
  for (const Row& row : rows) {
    form->viewAngles = row.start;
    panel->counts.draws = 0;
    Drag(row.left, row.right, row.dx, row.dy);
    EXPECT_FLOAT_EQ(row.expected.x, form->viewAngles.x) << row.name;
    EXPECT_FLOAT_EQ(row.expected.y, form->viewAngles.y) << row.name;
    EXPECT_FLOAT_EQ(row.expected.z, form->viewAngles.z) << row.name;
    EXPECT_EQ(row.expectedFrames, panel->counts.draws) << row.name;
  }
}

}  // namespace
}  // namespace glintara::test
