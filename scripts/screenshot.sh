#!/usr/bin/env bash
# Makes the README's pictures, with the program on a virtual display in Czech and its settings in a
# temporary directory (the user's own stay as they are):
#   scripts/screenshot.sh [program] [output.png]
#     the window, the automatic opponent and learning switched on by clicks, after a few seconds
#   scripts/screenshot.sh --learning-view [program] [output.png] [seconds]
#     the learning view: the opponent, learning, the coach and the fast cycle on, "Průběh" ticked,
#     and the view captured after a while of learning
set -euo pipefail
cd "$(dirname "$0")/.."
view=0
if [ "${1:-}" = --learning-view ]; then view=1; shift; fi
program="${1:-out/release/app/zelkping}"
if [ "$view" = 1 ]; then
  output="${2:-docs/learning-view.png}"; seconds="${3:-25}"; screen=2800x1000
else
  output="${2:-docs/window.png}"; seconds=6; screen=1280x1024
fi
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT

XDG_CONFIG_HOME="$settings" LANG=cs_CZ.UTF-8 LC_ALL=cs_CZ.UTF-8 \
xvfb-run -a -s "-screen 0 ${screen}x24 -nolisten tcp" bash -c '
  "$1" & app=$!
  window=$(xdotool search --sync --name "^ZelkPing$" | head -n 1)
  xdotool windowfocus --sync "$window"
  xdotool mousemove --window "$window" 742 88 click 1   # Sledovat míč
  xdotool mousemove --window "$window" 182 64 click 1   # Učení
  shown=$window
  if [ "$4" = 1 ]; then
    xdotool mousemove --window "$window" 640 34 click 1   # Trenér
    xdotool mousemove --window "$window" 742 64 click 1   # Rychlocyklus
    xdotool mousemove --window "$window" 742 34 click 1   # Průběh
    shown=$(xdotool search --sync --name "^ZelkPing .+" | head -n 1)
  else
    xdotool mousemove --window "$window" 400 400
  fi
  sleep "$3"
  import -window "$shown" "$2"
  kill "$app"
' _ "$program" "$output" "$seconds" "$view"
echo "wrote $output"
