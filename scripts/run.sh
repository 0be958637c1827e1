#!/usr/bin/env bash
# Builds ZelkPing and starts its window.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh run
cmake -S . -B out/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DZELK_BUILD_TESTS=OFF -DZELK_BUILD_BENCH=OFF >/dev/null
cmake --build out/release

program=out/release/app/zelkping
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Built $program, but there is no display to show its window on."
  echo "To run it on a virtual display:  xvfb-run -a -s '-screen 0 1280x1024x24' $program"
  exit 1
fi
exec "$program"
