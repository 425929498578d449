// The guard every handler of the main window runs through: an error that ends a handler is
// shown in the application's message box and goes no further, so the window stays usable.
#pragma once

#include <exception>
#include <utility>

namespace glintara {

// Shows the error that ended a handler (ShowException with ExceptionText); never throws.
void ShowHandlerError(std::exception_ptr error) noexcept;

// `handler` wrapped for any event or notification: called with the event's arguments, an
// exception of any type that leaves it is shown by ShowHandlerError instead. Wrap a handler
// where it is bound, never inside another guarded one, so that an error still ends the whole
// user action: toolkit events (wxWidgets' own and those that GTK signals raise without its
// exception handling), the panel's and the radio groups' notifications.
//   button->Bind(wxEVT_BUTTON, Guarded([this](wxCommandEvent&) { Button1Click(Button1); }));
template <class Handler>
auto Guarded(Handler handler) {
  return [handler = std::move(handler)](auto&&... args) {
    try {
      handler(std::forward<decltype(args)>(args)...);
    } catch (...) {
      ShowHandlerError(std::current_exception());
    }
  };
}

}  // namespace glintara
