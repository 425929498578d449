// Opening a document or a web address with the desktop's default handler; a plain path is
// made a file address first.
#include "app/shell_open.h"

#include <wx/window.h>

#include <gio/gdesktopappinfo.h>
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

// The program the desktop names for the address (owned by the caller: g_object_unref), or
// null: for a local file, the one for its content type; otherwise the one for its scheme.
GAppInfo* Handler(const std::string& uri) {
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
  return app;
}

// A program that runs in a terminal (an editor set up for HTML files) shows no document on a
// desktop without one, and its start cannot be told from a failed one: it counts as none.
bool RunsInTerminal(GAppInfo* app) {
  return G_IS_DESKTOP_APP_INFO(app) && g_desktop_app_info_get_boolean(G_DESKTOP_APP_INFO(app), "Terminal");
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
  GAppInfo* app = Handler(uri);
  if (app == nullptr) {
    std::fprintf(stderr, "glintara: no program is registered to open %s\n", uri.c_str());
    return false;
  }
  if (RunsInTerminal(app)) {
    std::fprintf(stderr, "glintara: the program registered to open %s (%s) runs in a terminal\n", uri.c_str(),
                 g_app_info_get_name(app));
    g_object_unref(app);
    return false;
  }
  GdkDisplay* display = gdk_display_get_default();
  if (owner != nullptr && owner->GetHandle() != nullptr) display = gtk_widget_get_display(owner->GetHandle());
  GdkAppLaunchContext* context = gdk_display_get_app_launch_context(display);
  GList* uris = g_list_append(nullptr, uri.data());
  GError* error = nullptr;
  const bool started = g_app_info_launch_uris(app, uris, G_APP_LAUNCH_CONTEXT(context), &error);
  g_list_free(uris);
  g_object_unref(context);
  if (!started) {
    std::fprintf(stderr, "glintara: cannot start %s to open %s: %s\n", g_app_info_get_name(app), uri.c_str(),
                 error != nullptr ? error->message : "unknown reason");
    if (error != nullptr) g_error_free(error);
  }
  g_object_unref(app);
  return started;
}

}  // namespace glintara
