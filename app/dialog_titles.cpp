// Message boxes as wide as their titles: an emission hook on every widget's "show" that gives
// a message dialog about to appear the least width of its title.
#include "app/dialog_titles.h"

#include <gtk/gtk.h>

namespace glintara {
namespace {

gboolean WidenToTitle(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
  if (count < 1) return TRUE;
  GtkWidget* widget = GTK_WIDGET(g_value_get_object(&values[0]));
  if (!GTK_IS_MESSAGE_DIALOG(widget)) return TRUE;
  const gchar* title = gtk_window_get_title(GTK_WINDOW(widget));
  if (title == nullptr || *title == '\0') return TRUE;
  PangoLayout* layout = gtk_widget_create_pango_layout(widget, title);
  PangoAttrList* bold = pango_attr_list_new();
  pango_attr_list_insert(bold, pango_attr_weight_new(PANGO_WEIGHT_BOLD));
  pango_layout_set_attributes(layout, bold);
  pango_attr_list_unref(bold);
  int width = 0, height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  g_object_unref(layout);
  int least = 0;
  gtk_widget_get_size_request(widget, &least, nullptr);
  if (width + kTitleBarExtras > least) gtk_widget_set_size_request(widget, width + kTitleBarExtras, -1);
  return TRUE;  // stays hooked
}

}  // namespace

void WidenMessageBoxesToTheirTitles() {
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  g_signal_add_emission_hook(g_signal_lookup("show", GTK_TYPE_WIDGET), 0, WidenToTitle, nullptr, nullptr);
}

}  // namespace glintara
