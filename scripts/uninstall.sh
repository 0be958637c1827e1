#!/usr/bin/env bash
# Removes what the last `cmake --install BUILD_DIR` installed (default out/install): the files
# its install_manifest.txt lists, then the folders that install made, once empty, deepest first.
# A folder that was there before the install stays, as does one that holds anything else. Run it
# as the install was run (with sudo for /usr/local).
set -euo pipefail
build=${1:-out/install}
manifest=$build/install_manifest.txt
started=$build/install_started
if [ ! -f "$manifest" ] || [ ! -f "$started" ]; then
  echo "uninstall: $build holds no record of an install (install_manifest.txt, install_started)" >&2
  exit 1
fi

# Times as whole nanoseconds, to compare as numbers: a folder born at or after the install's start
# was made by it. A file system that keeps no birth time gives 0: no folder counts as made.
nanoseconds() { stat -c "%.9$1" "$2" | tr -d .; }
since=$(nanoseconds Y "$started")
mapfile -t files <"$manifest"

made=()
declare -A seen=()
for file in "${files[@]}"; do
  folder=$(dirname "$file")
  while [ -d "$folder" ] && [ -z "${seen[$folder]:-}" ]; do
    seen[$folder]=1
    [ "$(nanoseconds W "$folder")" -ge "$since" ] || break
    made+=("$folder")
    folder=$(dirname "$folder")
  done
done

rm -f -- "${files[@]}"
if [ ${#made[@]} -gt 0 ]; then
  printf '%s\n' "${made[@]}" | awk -F/ '{ print NF "\t" $0 }' | sort -rn | cut -f2- |
    while IFS= read -r folder; do rmdir --ignore-fail-on-non-empty -- "$folder"; done
fi
echo "Removed ${#files[@]} files and the empty folders among the ${#made[@]} the install made."
