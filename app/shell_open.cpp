// Opening a document or a web address with the desktop's default handler; a plain path is
// made a file address first.
#include "app/shell_open.h"

#include <wx/window.h>

#include <gtk/gtk.h>

#include <cstdio>
#include <filesystem>

namespace glintara {

namespace {

bool HasScheme(const std::string& target) {
  const std::size_t colon = target.find("://");
  return colon != std::string::npos && colon > 0 &&
         target.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-.") == colon;
}

}  // namespace

bool ShellOpen(wxWindow* owner, const std::string& target) {
  std::string uri = target;
  if (!HasScheme(target)) {
    std::error_code ignored;
    const std::string path = std::filesystem::absolute(target, ignored).string();
    gchar* fileUri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    if (fileUri == nullptr) return false;
    uri = fileUri;
    g_free(fileUri);
  }
  GtkWindow* parent = nullptr;
  if (owner != nullptr && GTK_IS_WINDOW(owner->GetHandle())) parent = GTK_WINDOW(owner->GetHandle());
  GError* error = nullptr;
  if (gtk_show_uri_on_window(parent, uri.c_str(), GDK_CURRENT_TIME, &error)) return true;
  if (error != nullptr) {
    std::fprintf(stderr, "glintara: cannot open %s: %s\n", uri.c_str(), error->message);
    g_error_free(error);
  }
  return false;
}

}  // namespace glintara
