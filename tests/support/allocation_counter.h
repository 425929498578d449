// Counting the heap allocations a piece of work makes, for tests that hold a hot path to
// allocating nothing. Only in binaries that link glintara_allocation_counter.
#pragma once

#include <functional>

namespace glintara::test {

// The operator new calls made on this thread while `work` runs. The library that defines it
// replaces the global operator new of the whole binary (malloc underneath).
long AllocationsOf(const std::function<void()>& work);

}  // namespace glintara::test
