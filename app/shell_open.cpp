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

// True when the desktop names a program for the address: for a local file, one for its
// content type; otherwise one for its scheme. (The toolkit's own launch reports a missing
// one only later, and nowhere.)
bool HasHandler(const std::string& uri) {
  GFile* file = g_file_new_for_uri(uri.c_str());
  GAppInfo* app = nullptr;
  if (g_file_is_native(file)) {
    GFileInfo* info = g_file_query_info(file, G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE, G_FILE_QUERY_INFO_NONE,
                                        nullptr, nullptr);
    if (info != nullptr) {
      if (const char* type = g_file_info_get_content_type(info)) app = g_app_info_get_default_for_type(type, FALSE);
      g_object_unref(info);
    }
  } else if (char* scheme = g_uri_parse_scheme(uri.c_str())) {
    app = g_app_info_get_default_for_uri_scheme(scheme);
    g_free(scheme);
  }
  g_object_unref(file);
  if (app == nullptr) return false;
  g_object_unref(app);
  return true;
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
  if (!HasHandler(uri)) {
    std::fprintf(stderr, "glintara: no program is registered to open %s\n", uri.c_str());
    return false;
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
