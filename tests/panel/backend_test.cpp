// Which windowing backend the program asks GTK for, from the environment's three settings:
// X11 on a Wayland session, nothing when the user chose a backend.
#include "panel/backend.h"

#include <gtest/gtest.h>

namespace glintara {
namespace {

TEST(BackendToSelect, X11OnlyOnWaylandAndOnlyWhenTheUserChoseNone) {
  struct Case {
    const char* expected;  // null: leave GDK_BACKEND alone
    const char* gdkBackend;
    const char* waylandDisplay;
    const char* sessionType;
  };
  const Case cases[] = {
      {"x11", nullptr, "wayland-0", "wayland"},
      {"x11", nullptr, "wayland-0", nullptr},
      {"x11", "", nullptr, "wayland"},
      {nullptr, "wayland", "wayland-0", "wayland"},  // the user's choice stands
      {nullptr, "x11", "wayland-0", nullptr},
      {nullptr, nullptr, nullptr, "x11"},            // an X11 session needs nothing
      {nullptr, nullptr, nullptr, nullptr},
      {nullptr, nullptr, "", "tty"},
  };
  for (const Case& c : cases) {
    const auto got = BackendToSelect(c.gdkBackend, c.waylandDisplay, c.sessionType);
    if (c.expected == nullptr)
      EXPECT_FALSE(got.has_value()) << (c.gdkBackend ? c.gdkBackend : "(unset)");
    else
      EXPECT_EQ(c.expected, got.value_or("(none)"));
  }
}

}  // namespace
}  // namespace glintara
