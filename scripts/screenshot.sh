#!/usr/bin/env bash
# Makes the README's pictures, with the program on a virtual display in Czech and its settings in a
# temporary directory (the user's own stay as they are):
#   scripts/screenshot.sh [options] [program] [output.png] [seconds]
#     the window, the automatic opponent and learning switched on by clicks, after a few seconds
#   --learning-view
#     the learning view: the opponent, learning, the coach and the fast cycle on, "Průběh" ticked,
#     and the view captured after a while of learning (25 seconds), on a 1920 x 1080 screen
#   --laptop
#     a 1366 x 768 screen, captured whole: the window, and the view where it opens on a laptop
#   --language LOCALE
#     another language than Czech, such as en_US.UTF-8
set -euo pipefail
cd "$(dirname "$0")/.."
view=0 laptop=0 language=cs_CZ.UTF-8
while [ $# -gt 0 ]; do
  case "$1" in
    --learning-view) view=1; shift ;;
    --laptop) laptop=1; shift ;;
    --language) language="$2"; shift 2 ;;
    *) break ;;
  esac
done
program="${1:-out/release/app/zelkping}"
if [ "$view" = 1 ]; then
  name=learning-view seconds="${3:-25}" screen=1920x1080
else
  name=window seconds="${3:-6}" screen=1280x1024
fi
if [ "$laptop" = 1 ]; then name="$name-laptop" screen=1366x768; fi
output="${2:-docs/$name.png}"
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT

XDG_CONFIG_HOME="$settings" LANG="$language" LC_ALL="$language" \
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
  if [ "$5" = 1 ]; then shown=root; fi
  sleep "$3"
  import -window "$shown" "$2"
  kill "$app"
' _ "$program" "$output" "$seconds" "$view" "$laptop"
echo "wrote $output"
