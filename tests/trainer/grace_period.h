// Signals in the trainer's tests: a signal more than a second after the first stop request is a
// new request, so a test that needs one waits out that second first.
#pragma once

#include <chrono>
#include <thread>

// Waits until a little more than a second has passed since `start`.
inline void WaitForTheGracePeriod(std::chrono::steady_clock::time_point start) {
  const auto end = start + std::chrono::milliseconds(1050);
  while (std::chrono::steady_clock::now() < end) std::this_thread::sleep_until(end);
}
