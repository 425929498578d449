// The global operator new of a test binary, replaced to count the allocations of one thread
// while a test asks, and the query that does the asking.
#include "support/allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool counting = false;
thread_local long allocations = 0;

}  // namespace

// Counts only while this thread has counting on; the array, aligned and nothrow forms of the
// library come down to this one or to malloc, and every form is freed with free.
void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// Not inlined, so that the compiler never pairs a visible free with a new at a call site.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace glintara::test {

long AllocationsOf(const std::function<void()>& work) {
  allocations = 0;
  counting = true;
  work();
  counting = false;
  return allocations;
}

}  // namespace glintara::test
