// Message boxes wide enough for their titles: a window manager cuts a title wider than its
// window ("Font change error" read "Font …error" over a one-line message).
#pragma once

namespace glintara {

// The room a window manager's title bar takes besides the title: its icon and buttons, pixels.
constexpr int kTitleBarExtras = 120;

// From now on every message box the toolkit shows is at least as wide as its title, drawn in
// the box's own font in bold, plus kTitleBarExtras. Later calls do nothing.
void WidenMessageBoxesToTheirTitles();

}  // namespace glintara
