// Stop requests in the tests, delivered as each system delivers them, and how a program that one
// ended ends.
#pragma once

#include <thread>

#include <gtest/gtest.h>

#include "platform/platform.h"

#if !defined(_WIN32)
#include <signal.h>
#endif

// Ctrl-C, and the other request a job runner or the user sends: SIGTERM on Linux, Ctrl-Break on
// Windows.
enum class StopKind { CtrlC, Other };

// Delivers a request to this process: on Linux the signal, raised in this thread and handled before
// raise returns; on Windows the console control handler, called in a thread of its own as the
// system calls it, and waited for.
inline void DeliverStopRequest(StopKind kind = StopKind::CtrlC) {
#if defined(_WIN32)
  const unsigned long event = kind == StopKind::CtrlC ? 0 : 1;  // CTRL_C_EVENT, CTRL_BREAK_EVENT
  std::thread([event] { ConsoleControlHandler(event); }).join();
#else
  raise(kind == StopKind::CtrlC ? SIGINT : SIGTERM);
#endif
}

// How a program that a request ended ends: killed by the signal on Linux; on Windows with the
// status the system's own Ctrl-C handler gives, STATUS_CONTROL_C_EXIT.
inline auto EndedByStopRequest([[maybe_unused]] StopKind kind = StopKind::CtrlC) {
#if defined(_WIN32)
  return testing::ExitedWithCode(static_cast<int>(0xC000013A));
#else
  return testing::KilledBySignal(kind == StopKind::CtrlC ? SIGINT : SIGTERM);
#endif
}
