// Ctrl-C (SIGINT) and SIGTERM in the trainer: a request to stop that a run sees after its current
// tick instead of the program ending, and files written so that a signal which does end the
// program leaves no temporary file behind. Internal to trainer/.
#pragma once

#include <atomic>

#include <signal.h>

// While it lives, the first SIGINT or SIGTERM sets Flag() instead of ending the program, and so
// does any that comes within a second of it (one request delivered twice). One that comes later
// ends the program at once, or, while a file is being written (HeldInterrupts, in any thread), as
// soon as no file is. The actions that were there before return when it is destroyed. One at a
// time: the flag is the process's.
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

// While it lives, a file is being written: a SIGINT or SIGTERM that ends the program does so once
// the file has been renamed into place, not while its temporary file lies beside it. Under an
// InterruptRequest a signal is handled when it comes, and one that ends the program waits for every
// thread's writing to end; without one, signals wait in this thread.
class HeldInterrupts {
public:
  HeldInterrupts();
  ~HeldInterrupts();
  HeldInterrupts(const HeldInterrupts&) = delete;
  HeldInterrupts& operator=(const HeldInterrupts&) = delete;

private:
  sigset_t previous_ {};
  bool blocked_ = false;
};
