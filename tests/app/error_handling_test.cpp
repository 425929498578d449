// The application's default error handling: an error that ends an event handler shows its
// text in a message box, and the window stays usable afterwards.
#include "form_fixture.h"

#include "scene/errors.h"

#include <gtk/gtk.h>
#include "support/user_input.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace glintara::test {
namespace {

// Message boxes seen while the test runs; each is answered with OK once it shows (looked
// for every few milliseconds; an idle source would keep the event queue from ever emptying).
struct MessageBoxes {
  std::vector<std::string> texts, titles;
  guint watch = 0;

  void Watch() { watch = g_timeout_add(10, &MessageBoxes::Answer, this); }
  void Stop() {
    if (watch != 0) g_source_remove(watch);
    watch = 0;
  }
  static gboolean Answer(gpointer self) {
    auto* boxes = static_cast<MessageBoxes*>(self);
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w != nullptr; w = w->next) {
      if (!GTK_IS_MESSAGE_DIALOG(w->data) || !gtk_widget_get_mapped(GTK_WIDGET(w->data))) continue;
      gchar* text = nullptr;
      g_object_get(w->data, "text", &text, nullptr);
      boxes->texts.push_back(text != nullptr ? text : "");
      boxes->titles.push_back(gtk_window_get_title(GTK_WINDOW(w->data)));
      g_free(text);
      gtk_dialog_response(GTK_DIALOG(w->data), GTK_RESPONSE_OK);
    }
    g_list_free(windows);
    return G_SOURCE_CONTINUE;
  }
};

TEST_F(FormTest, AnErrorEndingAClickHandlerIsShownAndTheWindowStaysUsable) {
  struct Case {
    std::string expectedText;
    std::function<void()> fail;
  };
  const Case cases[] = {
      {"NIL WAS ADDED", [] { throw Exception("NIL WAS ADDED"); }},
      {"GLPanel Failure:2 error code 2000", [] { throw std::runtime_error("GLPanel Failure:2 error code 2000"); }},
      {"Unknown error", [] { throw 42; }},
  };
  UserInput input;
  MessageBoxes boxes;
  boxes.Watch();
  const Case* current = nullptr;
  form->Button6->Bind(wxEVT_BUTTON, [&current](wxCommandEvent&) { current->fail(); });
  for (const Case& c : cases) {
    boxes.texts.clear();
    current = &c;
    const wxRect r = form->Button6->GetScreenRect();
    input.MoveTo(r.GetPosition() + wxPoint(r.width / 2, r.height / 2));
    input.Click();
    EXPECT_EQ(std::vector<std::string>{c.expectedText}, boxes.texts);
    EXPECT_EQ(std::vector<std::string>{"Glintara"}, boxes.titles);
    boxes.titles.clear();
  }
  boxes.Stop();
  // Still usable: "&HIDE>>" works.
  const wxRect hide = form->Button4->GetScreenRect();
  input.MoveTo(hide.GetPosition() + wxPoint(hide.width / 2, hide.height / 2));
  input.Click();
  EXPECT_EQ(10, form->Panel3->GetSize().x);
  EXPECT_EQ(form, Form1);
}

}  // namespace
}  // namespace glintara::test
