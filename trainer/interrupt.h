// Ctrl-C (SIGINT) and SIGTERM in the trainer: a request to stop that a run sees after its current
// tick instead of the program ending, and files written so that a signal which does end the
// program leaves no temporary file behind. Internal to trainer/.
#pragma once

#include <atomic>

#include <signal.h>

// While it lives, the first SIGINT or SIGTERM sets Flag() instead of ending the program, and puts
// both back to their default actions, so that a second one ends the program at once. The actions
// that were there before return when it is destroyed. One at a time: the flag is the process's.
class InterruptRequest {
public:
  InterruptRequest();
  ~InterruptRequest();
  InterruptRequest(const InterruptRequest&) = delete;
  InterruptRequest& operator=(const InterruptRequest&) = delete;

  const std::atomic<bool>& Flag() const;

private:
  struct sigaction previousInterrupt_ {};
  struct sigaction previousTerminate_ {};
};

// While it lives, SIGINT and SIGTERM wait in this thread: one that ends the program does so once the
// file being written has been renamed into place, not while its temporary file lies beside it.
class HeldInterrupts {
public:
  HeldInterrupts();
  ~HeldInterrupts();
  HeldInterrupts(const HeldInterrupts&) = delete;
  HeldInterrupts& operator=(const HeldInterrupts&) = delete;

private:
  sigset_t previous_;
};
