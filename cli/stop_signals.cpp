// The stop flag set by SIGINT and SIGTERM: an atomic written by the handler alone, read by the
// work between its steps; the default action is raised again once the work has cleaned up.
#include "cli/stop_signals.h"

#include <atomic>
#include <cassert>
#include <csignal>
#include <cstdlib>

namespace glintara {
namespace {

std::atomic<int> received{0};  // the signal number, 0 for none
static_assert(std::atomic<int>::is_always_lock_free, "the handler writes it");

struct sigaction previousInt, previousTerm;

extern "C" void OnStopSignal(int signal) { received.store(signal); }

}  // namespace

TStopSignals::TStopSignals() {
  received.store(0);
  struct sigaction action{};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &previousInt);
  sigaction(SIGTERM, &action, &previousTerm);
}

TStopSignals::~TStopSignals() {
  sigaction(SIGINT, &previousInt, nullptr);
  sigaction(SIGTERM, &previousTerm, nullptr);
}

int TStopSignals::Received() const { return received.load(); }

void TStopSignals::EndAsSignalled() const {
  const int signal = received.load();
  assert(signal != 0);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  std::_Exit(128 + signal);  // the default action of SIGINT and SIGTERM ends the process first
}

}  // namespace glintara
