#!/usr/bin/env bash
# Makes the README's screenshot: the program on a virtual display, the automatic opponent and
# learning switched on by clicks, and the window captured after a few seconds of play.
# Usage: scripts/screenshot.sh [program] [output.png]
set -euo pipefail
cd "$(dirname "$0")/.."
program="${1:-out/release/app/zelkping}"
output="${2:-docs/window.png}"

xvfb-run -a -s '-screen 0 1280x1024x24 -nolisten tcp' bash -c '
  "$1" & app=$!
  window=$(xdotool search --sync --name "^ZelkPing$" | head -n 1)
  xdotool windowfocus --sync "$window"
  xdotool mousemove --window "$window" 742 88 click 1   # Sledovat míč
  xdotool mousemove --window "$window" 182 64 click 1   # Učení
  xdotool mousemove --window "$window" 400 400
  sleep 6
  import -window "$window" "$2"
  kill "$app"
' _ "$program" "$output"
echo "wrote $output"
