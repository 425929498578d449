// The exception the libraries raise for failures a caller can meet ("NIL WAS ADDED",
// "TIME IS ZERO", ...). Nothing inside the libraries catches it; the application shows its text.
#pragma once

#include <stdexcept>
#include <string>

namespace glintara {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace glintara
