// Ctrl-C and SIGTERM: a flag for the run to see, and the writing of a file held safe from them.
#include "trainer/interrupt.h"

#include <cerrno>
#include <cstdint>
#include <ctime>

#include <pthread.h>

namespace {

// A job runner often delivers one stop request twice within microseconds (`timeout` signals its
// child, then the child's process group): signals this close to the first are the same request.
constexpr std::int64_t SameRequestNanoseconds = 1000000000;

std::atomic<bool> requested{false};
std::atomic<std::int64_t> firstSignalAt{0};  // the monotonic clock at the first signal; 0: none yet
std::atomic<int> writing{0};                 // HeldInterrupts alive, in all threads
std::atomic<int> endingSignal{0};            // a later signal that waits for the writing to end
std::atomic<bool> handled{false};            // an InterruptRequest lives
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free &&
                  std::atomic<std::int64_t>::is_always_lock_free,
              "the signal handler needs lock-free atomics");

// The monotonic clock in nanoseconds, never 0. clock_gettime is async-signal-safe.
std::int64_t MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const std::int64_t nanoseconds = static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
  return nanoseconds > 0 ? nanoseconds : 1;
}

// Ends the program as the signal's default action does. Only async-signal-safe calls.
void EndBy(int signal) {
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signal, &standard, nullptr);
  raise(signal);  // delivered once the handler returns, or at once outside it
}

// The first signal only asks the run to stop, and so does any within a second of it. A later one
// ends the program, unless a file is being written: then the writer ends it when it is done. Both
// sides publish first and look second, so that at least one of them sees the other. The first
// signal's time is claimed before the flag is set, so that a signal handled at the same moment in
// another thread of a sweep finds it.
extern "C" void OnInterrupt(int signal) {
  const int savedErrno = errno;
  const std::int64_t now = MonotonicNanoseconds();
  std::int64_t first = 0;
  if (firstSignalAt.compare_exchange_strong(first, now)) {
    requested.store(true);
  } else if (now - first >= SameRequestNanoseconds) {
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
  firstSignalAt = 0;
  endingSignal = 0;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  // The other signal waits while the handler runs; SA_RESTART keeps a write to the terminal from
  // failing with EINTR.
  action.sa_mask = InterruptSignals();
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, &previousInterrupt_);
  sigaction(SIGTERM, &action, &previousTerminate_);
  handled = true;
}

InterruptRequest::~InterruptRequest() {
  handled = false;
  sigaction(SIGINT, &previousInterrupt_, nullptr);
  sigaction(SIGTERM, &previousTerminate_, nullptr);
}

const std::atomic<bool>& InterruptRequest::Flag() const { return requested; }

// Under an InterruptRequest the handler itself defers the end (through `writing`), and a signal
// must be handled when it comes: held back through a long save, a duplicate of the request that
// stopped the run would be timed at the save's end and taken for a second request. Without one,
// the signals' default action would end the program mid-file, so they wait in this thread.
HeldInterrupts::HeldInterrupts() {
  writing.fetch_add(1);
  blocked_ = !handled.load();
  if (blocked_) {
    const sigset_t signals = InterruptSignals();
    pthread_sigmask(SIG_BLOCK, &signals, &previous_);
  }
}

HeldInterrupts::~HeldInterrupts() {
  if (blocked_) pthread_sigmask(SIG_SETMASK, &previous_, nullptr);  // a signal that waited arrives now
  if (writing.fetch_sub(1) == 1) {
    if (const int signal = endingSignal.load(); signal != 0) EndBy(signal);
  }
}
