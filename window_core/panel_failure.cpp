// The "GLPanel Failure:" report text and the last system error it quotes (the C library's
// errno).
#include "window_core/panel_failure.h"

#include <cerrno>

namespace glintara {

std::string PanelFailureMessage(std::uint32_t errorCode, unsigned long lastError) {
  return "GLPanel Failure:" + std::to_string(errorCode) + " error code " + std::to_string(lastError);
}

unsigned long LastSystemError() { return static_cast<unsigned long>(static_cast<unsigned>(errno)); }

}  // namespace glintara
