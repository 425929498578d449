// Turning the whole scene by dragging over the drawing area: one degree per pixel, a new frame
// for every handled movement.
#include "app/form1.h"

namespace glintara {
namespace {

// Angles are wrapped once, and only from above 360: exactly 360 stays, negatives stay.
void WrapOnce(float& degrees) {
  if (degrees > 360.0f) degrees -= 360.0f;
}

}  // namespace

void TForm1::GLPanel1MouseDown(wxObject*, TMouseButton, TShiftState, int X, int Y) {
  lastMouseX = X;
  lastMouseY = Y;
}

void TForm1::GLPanel1MouseMove(wxObject*, TShiftState Shift, int X, int Y) {
  // Left button: down tilts about x, right turns about y. Right button: up rolls about z,
  // right turns about y. With both held the left one counts. A movement without a button, or
  // without a change, is not handled.
  if (X == lastMouseX && Y == lastMouseY) return;
  if (Shift.Contains(ssLeft)) {
    viewAngles.x += static_cast<float>(Y - lastMouseY);
    WrapOnce(viewAngles.x);
  } else if (Shift.Contains(ssRight)) {
    viewAngles.z += static_cast<float>(lastMouseY - Y);
    WrapOnce(viewAngles.z);
  } else {
    return;
  }
  viewAngles.y += static_cast<float>(X - lastMouseX);
  WrapOnce(viewAngles.y);
  lastMouseX = X;
  lastMouseY = Y;
  GLPanel1->Redraw();
}

}  // namespace glintara
