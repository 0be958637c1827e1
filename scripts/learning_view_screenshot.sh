#!/usr/bin/env bash
# Makes the README's picture of the learning view: the program on a virtual display in Czech, the
# automatic opponent, learning, the coach and the fast cycle switched on by clicks, "Průběh"
# ticked, and the view captured after a while of learning. The program's settings go to a
# temporary directory, so the user's own stay as they are.
# Usage: scripts/learning_view_screenshot.sh [program] [output.png] [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
program="${1:-out/release/app/zelkping}"
output="${2:-docs/learning-view.png}"
seconds="${3:-25}"
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT

XDG_CONFIG_HOME="$settings" LANG=cs_CZ.UTF-8 LC_ALL=cs_CZ.UTF-8 \
xvfb-run -a -s '-screen 0 2800x1000x24 -nolisten tcp' bash -c '
  "$1" & app=$!
  window=$(xdotool search --sync --name "^ZelkPing$" | head -n 1)
  xdotool windowfocus --sync "$window"
  xdotool mousemove --window "$window" 742 88 click 1   # Sledovat míč
  xdotool mousemove --window "$window" 182 64 click 1   # Učení
  xdotool mousemove --window "$window" 640 34 click 1   # Trenér
  xdotool mousemove --window "$window" 742 64 click 1   # Rychlocyklus
  xdotool mousemove --window "$window" 742 34 click 1   # Průběh
  view=$(xdotool search --sync --name "^ZelkPing .+" | head -n 1)
  sleep "$3"
  import -window "$view" "$2"
  kill "$app"
' _ "$program" "$output" "$seconds"
echo "wrote $output"
