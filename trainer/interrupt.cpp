// Ctrl-C and SIGTERM: a flag for the run to see, and the writing of a file held safe from them.
#include "trainer/interrupt.h"

#include <cerrno>

#include <pthread.h>

namespace {

std::atomic<bool> requested{false};
std::atomic<int> writing{0};         // HeldInterrupts alive, in all threads
std::atomic<int> endingSignal{0};    // a second signal that waits for the writing to end
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the signal handler needs lock-free atomics");

// Ends the program as the signal's default action does. Only async-signal-safe calls.
void EndBy(int signal) {
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signal, &standard, nullptr);
  raise(signal);  // delivered once the handler returns, or at once outside it
}

// The first signal only asks the run to stop. A second one ends the program, unless a file is
// being written: then the writer ends it when it is done. Both sides publish first and look
// second, so that at least one of them sees the other.
extern "C" void OnInterrupt(int signal) {
  const int savedErrno = errno;
  if (requested.exchange(true)) {
    endingSignal.store(signal);
    if (writing.load() == 0) EndBy(signal);
  }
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
  endingSignal = 0;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  // The other signal waits while the handler runs; SA_RESTART keeps a write to the terminal from
  // failing with EINTR.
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
  writing.fetch_add(1);
  const sigset_t signals = InterruptSignals();
  pthread_sigmask(SIG_BLOCK, &signals, &previous_);
}

HeldInterrupts::~HeldInterrupts() {
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);  // a signal that waited here arrives now
  if (writing.fetch_sub(1) == 1) {
    if (const int signal = endingSignal.load(); signal != 0) EndBy(signal);
  }
}
