// Ctrl-C and SIGTERM: a flag for the run to see, and the writing of a file held safe from them.
#include "trainer/interrupt.h"

#include <cerrno>

#include <pthread.h>

namespace {

std::atomic<bool> requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

// Only async-signal-safe calls: the flag, then both signals back to their default actions.
extern "C" void OnInterrupt(int) {
  const int savedErrno = errno;
  requested.store(true);
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(SIGINT, &standard, nullptr);
  sigaction(SIGTERM, &standard, nullptr);
  errno = savedErrno;
}

sigset_t InterruptSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  return signals;
}

}  // namespace

InterruptRequest::InterruptRequest() {
  requested = false;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  // The other signal waits while the handler runs, then finds the default action; SA_RESTART
  // keeps a write to the terminal from failing with EINTR.
  action.sa_mask = InterruptSignals();
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, &previousInterrupt_);
  sigaction(SIGTERM, &action, &previousTerminate_);
}

InterruptRequest::~InterruptRequest() {
  sigaction(SIGINT, &previousInterrupt_, nullptr);
  sigaction(SIGTERM, &previousTerminate_, nullptr);
}

const std::atomic<bool>& InterruptRequest::Flag() const { return requested; }

HeldInterrupts::HeldInterrupts() {
  const sigset_t signals = InterruptSignals();
  pthread_sigmask(SIG_BLOCK, &signals, &previous_);
}

HeldInterrupts::~HeldInterrupts() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
