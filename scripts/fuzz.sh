#!/usr/bin/env bash
# Builds the libFuzzer targets with clang++ (address and undefined-behaviour sanitizers on) in
# out/fuzz and runs each for a bounded time on a working copy of its seed corpus in fuzz/corpus/
# (new inputs go to out/fuzz/corpus/, never into the repo). Exits non-zero when a target finds a
# crash, a sanitizer error, a leak, a slow input or one that needs too much memory; the input is
# then in out/fuzz/artifacts/. ZELK_FUZZ_SECONDS sets the time per target (default 22, so that
# building and both runs stay near a minute).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${ZELK_FUZZ_SECONDS:-22}"
targets=(netfile fields)

cmake -S . -B out/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DZELK_BUILD_FUZZ=ON -DZELK_SANITIZE=ON -DZELK_BUILD_GUI=OFF -DZELK_BUILD_TESTS=OFF \
      -DZELK_BUILD_BENCH=OFF >/dev/null
cmake --build out/fuzz -j "$(nproc)" --target "${targets[@]/%/_fuzz}"

mkdir -p out/fuzz/artifacts
for name in "${targets[@]}"; do
  mkdir -p "out/fuzz/corpus/$name"
  echo "-- ${name}_fuzz for ${seconds} s"
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
       "out/fuzz/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 \
       -malloc_limit_mb=256 -max_len=8192 -print_final_stats=1 \
       -artifact_prefix="out/fuzz/artifacts/${name}-" "out/fuzz/corpus/$name" "fuzz/corpus/$name" \
       >"out/fuzz/$name.log" 2>&1; then
    tail -n 60 "out/fuzz/$name.log"
    echo "${name}_fuzz found a failing input; see out/fuzz/artifacts/ and out/fuzz/$name.log" >&2
    exit 1
  fi
  grep -E '^(Done|stat::number_of_executed_units|cov:)|#[0-9]+ +DONE' "out/fuzz/$name.log" | tail -n 2 || true
done
