#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit, widget and end-to-end tests in
# a release build, the same tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# the multi-threaded and interrupt ones under ThreadSanitizer, a bounded fuzzing run with a fixed
# seed, one short pass over the benchmarks, the release build's install and Debian package, the
# Windows build under Wine (its tests, its files held to the release build's, its zip), and under
# root the tests that need another user.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh test
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT  # made here, so removed here
fi
export XDG_RUNTIME_DIR
chmod 700 "$XDG_RUNTIME_DIR"
jobs=$(nproc)

echo "== Sanitizer build (address, undefined behaviour)"
cmake -S . -B out/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELK_SANITIZE=ON \
      -DZELK_BUILD_BENCH=OFF >/dev/null
cmake --build out/asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir out/asan -j "$jobs" --output-on-failure --label-exclude e2e

echo "== Thread sanitizer build (the sweep's runs in parallel threads, the interrupt tests)"
cmake -S . -B out/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELK_BUILD_GUI=OFF -DZELK_BUILD_BENCH=OFF \
      -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread >/dev/null
cmake --build out/tsan -j "$jobs" --target trainer_test network_test platform_test
# Runs the tests named by the patterns under ThreadSanitizer; a pattern that names no test fails,
# so that a renamed test is not left out unseen. Without address randomisation: GCC 12's
# ThreadSanitizer cannot start under some kernels' wider one.
tsan_tests() {
  local program=$1 pattern
  shift
  for pattern in "$@"; do
    if ! setarch "$(uname -m)" -R "$program" --gtest_list_tests --gtest_filter="$pattern" | grep '^  ' >/dev/null; then
      echo "$program has no test named $pattern" >&2
      exit 1
    fi
  done
  TSAN_OPTIONS=halt_on_error=1 setarch "$(uname -m)" -R "$program" --gtest_filter="$(IFS=:; echo "$*")"
}
# The sweep's threads, a stop asked from another thread, the signal handling (in the tests and in
# the program the tests start, built with ThreadSanitizer too). Not TrainerProgram's
# ASignalAfterASecondEndsTheProgramAtOnce: its signal comes while the program blocks writing to a
# full pipe, and ThreadSanitizer holds a signal back until such a call returns, so it never would.
tsan_tests out/tsan/tests/trainer/trainer_test 'Sweep*' 'Trainer.AStoppedRun*' 'TrainerProgram.CtrlC*' \
  'TrainerProgram.TwoSignals*'
tsan_tests out/tsan/tests/platform/platform_test 'StopRequestDeathTest.*'
tsan_tests out/tsan/tests/network_test 'RandomWeight*'

echo "== Fuzzing (fixed seed, bounded)"
scripts/fuzz.sh

echo "== Release build"
cmake -S . -B out/test -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build out/test -j "$jobs"
echo "== Install and Debian package (of the release build)"
scripts/install_check.sh out/test
echo "== Benchmarks and tests (release build)"
for bench in out/test/bench/*_bench; do
  echo "-- $(basename "$bench") (short run; see docs/speed.md for the figures)"
  "$bench" --benchmark_min_time=0.05 2>/dev/null
done
ctest --test-dir out/test -j "$jobs" --output-on-failure
echo "== Windows build (MinGW-w64; its tests, and its files compared with the release build's, under Wine)"
scripts/windows.sh out/test
echo "== Tests that need a user other than root (release build)"
scripts/test_as_user.sh out/test
