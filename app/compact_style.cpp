// A compact look for the toolkit's controls: one style sheet of small minimum sizes and
// paddings, installed for the whole screen.
#include "app/compact_style.h"

#include <gtk/gtk.h>

namespace glintara {

namespace {

// UseCompactControls hands this sheet to GTK once, and GTK then applies it by node name to each
// matching widget on the default screen, so no control is styled one by one.
constexpr const char* kCompactCss = R"css(
button { min-height: 0; min-width: 0; padding: 0 4px; }
entry { min-height: 0; padding: 0 4px; }
spinbutton { min-height: 0; }
spinbutton entry { min-width: 0; }
spinbutton button { min-height: 0; min-width: 0; padding: 0 3px; }
notebook tab { min-height: 0; min-width: 0; padding: 2px 3px; }
notebook tab label { margin: 0; padding: 0; }
notebook > header { padding: 0; }
notebook > header > tabs { margin: 0; padding: 0; }
checkbutton, radiobutton { min-height: 0; padding: 0; }
check, radio { min-height: 12px; min-width: 12px; margin: 0 4px 0 0; }
scale { min-height: 0; padding: 2px 6px; }
scale slider { min-height: 12px; min-width: 12px; margin: -4px; }
scale marks { margin: 0; }
scale mark indicator { min-height: 3px; }
frame > label, frame > border { margin: 0; }
)css";

}  // namespace

// GTK must be initialised before the first call, because the flag is set before the screen is
// asked for and a later call does not try again.
void UseCompactControls() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  GtkCssProvider* provider = gtk_css_provider_new();
  // The length -1 tells GTK that the text is zero-terminated.
  gtk_css_provider_load_from_data(provider, kCompactCss, -1, nullptr);
  // Application priority overrides the theme but still yields to the user's own style sheet.
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  // The screen keeps its own reference.
  g_object_unref(provider);
}

}  // namespace glintara
