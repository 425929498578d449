// A flag raised for the extent of a scope: set on entry, cleared on leaving however the scope
// ends (exceptions included), so a failure cannot leave it standing.
#pragma once

namespace glintara {

class TScopedFlag {
 public:
  // Borrows the flag (owned by the caller, which outlives this object) and sets it.
  explicit TScopedFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~TScopedFlag() { flag_ = false; }
  TScopedFlag(const TScopedFlag&) = delete;
  TScopedFlag& operator=(const TScopedFlag&) = delete;

 private:
  bool& flag_;
};

}  // namespace glintara
