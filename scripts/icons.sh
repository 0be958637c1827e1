#!/usr/bin/env bash
# Makes the installed icons of the window from its own 32 x 32 icon, app/res/zelk.png: one PNG per
# size the desktop's icon theme looks for, in app/install/icons/. The files are committed, so that a
# build needs no ImageMagick; run this again (it needs imagemagick) whenever app/res/zelk.png changes.
set -euo pipefail
cd "$(dirname "$0")/.."

source=app/res/zelk.png
target=app/install/icons
# No time stamps or other metadata in the files, so that the same icon gives the same bytes.
options=(-strip -define png:exclude-chunks=date,time,tIME)

for size in 16 32 48 64 128 256; do
  mkdir -p "$target/${size}x${size}"
  if [ "$size" -lt 32 ]; then
    # Smaller: each pixel the mean of the pixels it covers.
    convert "$source" -filter Box -resize "${size}x${size}" "${options[@]}" "PNG32:$target/${size}x${size}/zelkping.png"
  else
    # Larger: each pixel repeated, so the picture stays as sharp as the original.
    convert "$source" -sample "${size}x${size}" "${options[@]}" "PNG32:$target/${size}x${size}/zelkping.png"
  fi
done
echo "Wrote $target/{16x16,32x32,48x48,64x64,128x128,256x256}/zelkping.png"
