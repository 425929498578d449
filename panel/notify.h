// Notifications a window raises to its owner: a routine bound to the object it is called on,
// "set" when the routine is present. The shapes of the click, mouse and keyboard notifications.
#pragma once

#include "panel/enumset.h"

#include <cstdint>
#include <functional>

class wxObject;

namespace glintara {

// Plain notification; `sender` is the window that raised it.
using TNotifyEvent = std::function<void(wxObject* sender)>;

enum TMouseButton : unsigned { mbLeft, mbRight, mbMiddle };
enum TShiftStateMember : unsigned { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
// Modifier keys and mouse buttons held during a mouse or key notification.
using TShiftState = EnumSet<TShiftStateMember, std::uint8_t>;

// Button pressed or released at (x, y), window pixels with y growing downwards.
using TMouseEvent =
    std::function<void(wxObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
// Pointer moved to (x, y).
using TMouseMoveEvent = std::function<void(wxObject* sender, TShiftState shift, int x, int y)>;

// Keyboard message numbers as a key handler receives them.
constexpr unsigned WM_KEYDOWN = 0x0100;
constexpr unsigned WM_CHAR = 0x0102;
// A key-down reflected to a control arrives as this number; lowered by 0xBC00 it is WM_KEYDOWN.
constexpr unsigned CN_KEYDOWN = 0xBD00;

// One keyboard message: `msg` is WM_KEYDOWN (keyCode = the toolkit's key code) or WM_CHAR
// (character = the Unicode character typed).
struct TKeyMessage {
  unsigned msg = 0;
  int keyCode = 0;
  char32_t character = 0;
  TShiftState shift;
  long result = 0;  // the handler sets it non-zero when it used the key; 0 passes it on
};
// Receives the message by reference.
using TKeyEvent = std::function<void(TKeyMessage& message)>;

}  // namespace glintara
