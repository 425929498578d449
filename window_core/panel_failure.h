// The report of a rendering context that could not be made, shown once in the message box
// and kept in the status line, and the system's last error code it quotes.
#pragma once

#include <cstdint>
#include <string>

namespace glintara {

// "GLPanel Failure:" + the panel's error code + " error code " + the system's last error
// code, both in decimal: PanelFailureMessage(2, 2000) is "GLPanel Failure:2 error code 2000".
std::string PanelFailureMessage(std::uint32_t errorCode, unsigned long lastError);

// The system's last error code at this moment: the C library's errno, as an unsigned number.
unsigned long LastSystemError();

}  // namespace glintara
