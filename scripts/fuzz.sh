#!/usr/bin/env bash
# Fuzzes the file and field readers with libFuzzer: builds the targets with clang++ (address and
# undefined-behaviour sanitizers on) in out/fuzz and runs each from its seed corpus in fuzz/corpus/.
#
#   scripts/fuzz.sh         the test command's run: a fixed seed and a fixed number of inputs per
#                           target from the seed corpus alone, so that it tries the same inputs on
#                           every machine and a failure repeats rather than comes and goes.
#   scripts/fuzz.sh --long  open-ended: both targets at once with a random seed each, until Ctrl-C
#                           or a finding (ZELK_FUZZ_SECONDS sets a time limit per target instead),
#                           growing a working corpus in out/fuzz/corpus/.
#
# Either way a crash, a sanitizer error, a leak, a slow input or one that needs too much memory
# stops the target, exits non-zero, and its input is kept in fuzz/findings/<target>/, outside
# out/, so that a clean build does not lose it. docs/building.md says how it becomes a corpus file,
# which every build's tests then replay.
set -euo pipefail
cd "$(dirname "$0")/.."

long=false
case "${1:-}" in
  "") ;;
  --long) long=true ;;
  *) echo "usage: scripts/fuzz.sh [--long]" >&2; exit 2 ;;
esac

targets=(netfile fields)
declare -A bounded_runs=([netfile]=5000 [fields]=500000)  # about 20 and 15 s each on one core here

cmake -S . -B out/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DZELK_BUILD_FUZZ=ON -DZELK_SANITIZE=ON -DZELK_BUILD_GUI=OFF -DZELK_BUILD_TESTS=OFF \
      -DZELK_BUILD_BENCH=OFF >/dev/null
cmake --build out/fuzz -j "$(nproc)" --target "${targets[@]/%/_fuzz}"

export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
limits=(-rss_limit_mb=1024 -malloc_limit_mb=256 -max_len=8192 -print_final_stats=1)

# Runs one target, with the command in `runner` before it (if any); its log in out/fuzz/<target>.log,
# what it found in fuzz/findings/<target>/. Ctrl-C stops it without a finding.
runner=()
fuzz() {
  local name=$1 status=0
  shift
  mkdir -p "fuzz/findings/$name"
  "${runner[@]}" "out/fuzz/fuzz/${name}_fuzz" "${limits[@]}" \
    -artifact_prefix="fuzz/findings/$name/" "$@" >"out/fuzz/$name.log" 2>&1 || status=$?
  if [ "$status" -eq 0 ] || [ "$status" -eq 72 ]; then  # 72: libFuzzer's status when interrupted
    [ "$status" -eq 0 ] || echo "${name}_fuzz stopped"
    grep -E '^(Done|stat::number_of_executed_units|cov:)|#[0-9]+ +DONE' "out/fuzz/$name.log" | tail -n 2 | sed "s/^/${name}_fuzz: /" || true
    rmdir "fuzz/findings/$name" fuzz/findings 2>/dev/null || true
    return 0
  fi
  tail -n 60 "out/fuzz/$name.log"
  echo "${name}_fuzz found a failing input, kept in $PWD/fuzz/findings/$name/:" >&2
  ls -1 "fuzz/findings/$name" >&2
  echo "(the whole run in out/fuzz/$name.log; docs/building.md's \"Fuzzing\" says what to do with it)" >&2
  return 1
}

if ! $long; then
  # A fresh working corpus each time (libFuzzer adds new inputs to the first folder), no reloading
  # of it while running, and the same addresses every run: with the fixed seed, the same inputs.
  setarch "$(uname -m)" -R true 2>/dev/null && runner=(setarch "$(uname -m)" -R)
  for name in "${targets[@]}"; do
    rm -rf "out/fuzz/bounded/$name"
    mkdir -p "out/fuzz/bounded/$name"
    echo "-- ${name}_fuzz, ${bounded_runs[$name]} inputs from seed 1"
    fuzz "$name" -seed=1 -runs="${bounded_runs[$name]}" -reload=0 -timeout=60 \
         "out/fuzz/bounded/$name" "fuzz/corpus/$name" || exit 1
  done
  exit 0
fi

# Open-ended: both targets side by side, each with its own random seed (libFuzzer prints it in
# its log as "Seed:"). Ctrl-C reaches both; this script waits for them to finish their reports.
time_limit=()
[ -n "${ZELK_FUZZ_SECONDS:-}" ] && time_limit=(-max_total_time="$ZELK_FUZZ_SECONDS")
trap ':' INT
pids=()
for name in "${targets[@]}"; do
  mkdir -p "out/fuzz/corpus/$name"
  seed=$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')
  echo "-- ${name}_fuzz from seed $seed until ${ZELK_FUZZ_SECONDS:+${ZELK_FUZZ_SECONDS} s or }Ctrl-C; log in out/fuzz/$name.log"
  fuzz "$name" -seed="$seed" -timeout=10 "${time_limit[@]}" "out/fuzz/corpus/$name" "fuzz/corpus/$name" &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do
  while :; do
    finished=0
    wait "$pid" || finished=$?
    # A status above 128 with the target still running is the Ctrl-C reaching this script.
    if [ "$finished" -gt 128 ] && kill -0 "$pid" 2>/dev/null; then continue; fi
    break
  done
  [ "$finished" -eq 0 ] || status=1
done
exit $status
