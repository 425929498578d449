// The guard of the main window's handlers: the error that ended one, shown in the message box.
#include "app/handler_guard.h"

#include "app/application.h"

namespace glintara {

void ShowHandlerError(std::exception_ptr error) noexcept {
  try {
    ShowException(ExceptionText(error));
  } catch (...) {  // the message box itself failed: nothing is left to show it with
  }
}

}  // namespace glintara
