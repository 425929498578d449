// The simulator's pointer and keys for tests that drive real windows, each step waiting until
// the toolkit has handled what the X server made of it; and what a one-line box shows.
#pragma once

#include "support/gui_support.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/gdicmn.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include <bit>
#include <cctype>
#include <string>

namespace glintara::test {

// The X server turns the simulator's input into events in its own time (late on a loaded
// machine), so each step waits until the toolkit has read what it sent, then runs the
// toolkit's work: a person's next step comes after the window reacted. An event that never
// arrives fails the test.
class UserInput {
 public:
  // Moves the pointer to the screen point (in the toolkit's logical pixels; the X server
  // counts device pixels, the window scale times as many).
  void MoveTo(const wxPoint& screen) {
    sim_.MouseMove(screen);
    const int scale = gdk_window_get_scale_factor(gdk_get_default_root_window());
    EXPECT_TRUE(PumpUntil([&] { return ServerPointer() == screen * scale; }))
        << "the pointer reached " << screen.x << "," << screen.y;
    PumpEvents();
  }
  void Down(int button = wxMOUSE_BTN_LEFT) {
    Await(&InputEventsRead::buttonPresses, 1, [&] { sim_.MouseDown(button); });
  }
  void Up(int button = wxMOUSE_BTN_LEFT) {
    Await(&InputEventsRead::buttonReleases, 1, [&] { sim_.MouseUp(button); });
  }
  void Click(int button = wxMOUSE_BTN_LEFT) {
    Await(&InputEventsRead::buttonReleases, 1, [&] { sim_.MouseClick(button); });
  }
  // Both clicks sent at once: the toolkit tells a double-click by the time between them.
  void DoubleClick() {
    Await(&InputEventsRead::buttonReleases, 2, [&] { sim_.MouseDblClick(); });
  }
  // A key pressed and released, with the modifiers held around it.
  void Char(int key, int modifiers = wxMOD_NONE) {
    Await(&InputEventsRead::keyReleases, 1 + std::popcount(static_cast<unsigned>(modifiers)),
          [&] { sim_.Char(key, modifiers); });
  }
  // ASCII text typed key by key; a capital letter is typed with Shift held, whose release
  // counts too.
  void Text(const std::string& text) {
    long releases = 0;
    for (const char c : text) releases += std::isupper(static_cast<unsigned char>(c)) ? 2 : 1;
    Await(&InputEventsRead::keyReleases, releases, [&] { sim_.Text(text.c_str()); });
  }

 private:
  template <class Act>
  void Await(long InputEventsRead::*counter, long events, Act act) {
    const long expected = InputRead().*counter + events;
    act();
    EXPECT_TRUE(PumpUntil([&] { return InputRead().*counter >= expected; }))
        << "the window received the simulated input";
    PumpEvents();
  }

  wxUIActionSimulator sim_;
};

// The text a one-line box (text entry or spin box) shows.
inline std::string ShownText(wxWindow* box) {
  GtkWidget* widget = static_cast<GtkWidget*>(box->GetHandle());
  return GTK_IS_ENTRY(widget) ? gtk_entry_get_text(GTK_ENTRY(widget)) : std::string();
}

}  // namespace glintara::test
