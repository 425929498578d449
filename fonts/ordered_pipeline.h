// Runs a two-stage job over items 0 … n−1: the first stage on helper threads, the second on the
// calling thread in item order as each item comes ready (glyphs: made anywhere, compiled on the GL's).
#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace glintara {

// Helper threads a caller of RunOrdered takes by default: two where the machine has a core to
// spare for each (more gave no gain: the second stage is then the slower one), else none.
inline unsigned DefaultHelperThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 2 ? 2 : cores == 2 ? 1 : 0;
}

// For i = 0 … count−1 in order, on the calling thread: take(i, item i) once maker(i, item i)
// has filled item i. Items are made on `helpers` threads, each with its own maker from
// newMaker() (a maker is called on its thread only); with no helper, or when no thread can be
// started, the calling thread makes each item just before taking it. A maker returns false
// when an item failed, take returns false to stop; either stops the run after that take (a
// failed item is still taken, so the caller sees why) and no later item is taken. An exception
// a maker throws comes out of RunOrdered on the calling thread, where that item would be taken.
// Returns true when every item was made and taken.
template <typename Item, typename NewMaker, typename Take>
bool RunOrdered(std::size_t count, unsigned helpers, NewMaker newMaker, Take take) {
  struct Slot {
    Item item{};
    std::atomic<int> state{0};  // 0 being made, 1 made, 2 failed
    std::exception_ptr thrown;  // what the maker threw, if it did
  };
  std::vector<Slot> slots(count);
  std::atomic<std::size_t> next{0};  // the next item a helper takes up
  std::atomic<bool> stop{false};
  auto makeInto = [&slots](auto& maker, std::size_t i) {
    bool made = false;
    try {
      made = maker(i, slots[i].item);
    } catch (...) {
      slots[i].thrown = std::current_exception();
    }
    slots[i].state.store(made ? 1 : 2, std::memory_order_release);
    slots[i].state.notify_one();
  };
  std::vector<std::jthread> threads;  // joined on leaving, after the stop is set
  for (unsigned h = 0; h < helpers && count > 1; ++h) {
    try {
      threads.emplace_back([&] {
        std::optional<decltype(newMaker())> maker;
        std::exception_ptr notStarted;  // what newMaker threw, if it did
        try {
          maker.emplace(newMaker());
        } catch (...) {
          notStarted = std::current_exception();
        }
        for (std::size_t i; (i = next.fetch_add(1)) < count;) {
          if (stop.load(std::memory_order_relaxed) || !maker) {
            slots[i].thrown = notStarted;
            slots[i].state.store(2, std::memory_order_release);
            slots[i].state.notify_one();
          } else {
            makeInto(*maker, i);
          }
        }
      });
    } catch (const std::system_error&) {
      break;  // fewer helpers, or the calling thread alone
    }
  }
  struct StopOnLeaving {
    std::atomic<bool>& stop;
    ~StopOnLeaving() { stop = true; }
  } stopOnLeaving{stop};
  std::optional<decltype(newMaker())> inlineMaker;  // the calling thread's, when it makes the items
  if (threads.empty()) inlineMaker.emplace(newMaker());
  for (std::size_t i = 0; i < count; ++i) {
    if (inlineMaker) makeInto(*inlineMaker, i);
    slots[i].state.wait(0, std::memory_order_acquire);
    if (slots[i].thrown) std::rethrow_exception(slots[i].thrown);
    const bool made = slots[i].state.load(std::memory_order_acquire) == 1;
    if (!take(i, slots[i].item) || !made) return false;
    slots[i].item = Item{};  // its memory back as soon as it is taken
  }
  return true;
}

}  // namespace glintara
