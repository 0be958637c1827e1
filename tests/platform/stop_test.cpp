// Stop requests: requests that come together are one, a later one ends the program, and never
// while a file is being written. Each test's program is a death test's child, since the request
// that ends it must end a program.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "tests/platform/stop_requests.h"
#include "tests/trainer/grace_period.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

// Requests that come together are one request; one that comes more than a second after the first
// ends the program.
[[noreturn]] void RequestsTogetherThenOneLater() {
  const InterruptRequest interrupt;
  const auto first = std::chrono::steady_clock::now();
  DeliverStopRequest(StopKind::CtrlC);
  DeliverStopRequest(StopKind::Other);
  DeliverStopRequest(StopKind::CtrlC);
  if (!interrupt.Flag()) std::_Exit(3);
  std::fputs("still running\n", stderr);
  WaitForTheGracePeriod(first);
  DeliverStopRequest(StopKind::Other);
  std::_Exit(4);  // not reached
}

// A later request while another thread writes a file (a sweep's run saving its files) ends the
// program only once that file is whole.
[[noreturn]] void LaterRequestWhileAnotherThreadWrites() {
  const InterruptRequest interrupt;
  const auto first = std::chrono::steady_clock::now();
  DeliverStopRequest();  // the first: only the request
  if (!interrupt.Flag()) std::_Exit(3);
  std::atomic<bool> holding{false};
  std::atomic<bool> requested{false};
  std::thread writer([&] {
    const HeldInterrupts held;
    holding = true;
    while (!requested) std::this_thread::yield();
    std::fputs("file whole\n", stderr);
  });
  while (!holding) std::this_thread::yield();
  WaitForTheGracePeriod(first);
  DeliverStopRequest();  // a new request, from this thread, which writes nothing
  requested = true;
  writer.join();
  std::_Exit(4);  // not reached: the writer's end ends the program
}

// A stop request delivered twice, the second copy arriving while the stopped run saves its
// network, and the save taking longer than a second: still one request, and the run's files get
// written.
[[noreturn]] void DuplicateDuringALongSave() {
  const InterruptRequest interrupt;
  const auto first = std::chrono::steady_clock::now();
  DeliverStopRequest();  // the request: the run stops and saves
  if (!interrupt.Flag()) std::_Exit(3);
  {
    const HeldInterrupts held;
    DeliverStopRequest();          // its duplicate, during the save
    WaitForTheGracePeriod(first);  // a long save
  }
  std::fputs("every file saved\n", stderr);
  std::_Exit(0);
}

TEST(StopRequestDeathTest, ADuplicateDuringALongSaveIsTheSameRequest) {
  EXPECT_EXIT(DuplicateDuringALongSave(), testing::ExitedWithCode(0), "every file saved");
}

TEST(StopRequestDeathTest, RequestsWithinASecondAreOneRequestALaterOneEndsTheProgram) {
  EXPECT_EXIT(RequestsTogetherThenOneLater(), EndedByStopRequest(StopKind::Other), "still running");
}

TEST(StopRequestDeathTest, ALaterRequestWaitsForEveryThreadsWritingToEnd) {
  EXPECT_EXIT(LaterRequestWhileAnotherThreadWrites(), EndedByStopRequest(), "file whole");
}

#if defined(_WIN32)
// Ctrl-C from the console itself reaches the handler: the child takes a console of its own (so
// that the event reaches no other program) and sends itself the event.
[[noreturn]] void CtrlCFromTheConsole() {
  const InterruptRequest interrupt;
  FreeConsole();
  if (!AllocConsole() || !GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) std::_Exit(3);
  while (!interrupt.Flag()) std::this_thread::yield();
  std::fputs("asked to stop\n", stderr);
  std::_Exit(0);
}

TEST(StopRequestDeathTest, CtrlCInTheConsoleIsARequest) {
  EXPECT_EXIT(CtrlCFromTheConsole(), testing::ExitedWithCode(0), "asked to stop");
}

// Closing the console asks the program to stop, and the system's end waits while it saves: the
// handler does not return (were it to, the system would end the program at once; here its thread
// ends it with status 4), and the program ends on its own.
[[noreturn]] void CloseTheConsole() {
  const InterruptRequest interrupt;
  std::thread([] {
    ConsoleControlHandler(CTRL_CLOSE_EVENT);
    std::_Exit(4);
  }).detach();
  while (!interrupt.Flag()) std::this_thread::yield();
  {
    const HeldInterrupts held;  // the save
    std::fputs("saved\n", stderr);
  }
  std::_Exit(0);
}

TEST(StopRequestDeathTest, ClosingTheConsoleLetsTheProgramSave) {
  EXPECT_EXIT(CloseTheConsole(), testing::ExitedWithCode(0), "saved");
}
#endif

}  // namespace
