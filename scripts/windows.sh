#!/usr/bin/env bash
# The Windows build, from Linux: everything below the window cross-compiled for 64-bit Windows
# with MinGW-w64 (out/windows), its tests run under Wine, its trainer held byte for byte to the
# Linux build's (the network file and the curve of seeded runs, and a sweep's table less its
# ticks per second), and its zip made by CPack and checked. Fails when any of them fails. Needs
# scripts/deps.sh test, and a Linux build of the trainer to compare with.
# Usage: scripts/windows.sh [LINUX_BUILD_DIR]   (default out/test)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
linux_build=${1:-out/test}
build=out/windows
jobs=$(nproc)

# Wine in a prefix of the build tree's own, without a display; the build's test discovery and
# ctest use the same one (cmake/windows.cmake). Its first start makes the prefix, which takes a
# while, so it is made once, before the build needs it. Its server is kept running meanwhile
# (otherwise each of some two hundred test programs would start it again) and stopped at the end.
export WINEPREFIX=$root/$build/wine WINEDEBUG=-all
mkdir -p "$build"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "-- making the Wine prefix $WINEPREFIX"
  wineboot --init >/dev/null 2>&1
fi
wineserver -k 2>/dev/null || true  # the prefix's own server, from wineboot or an earlier run
wineserver -w
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
# The first program also starts Wine's services, which live as long as the server and keep the
# output they were given open: given a test's, ctest would wait for them. So one program starts
# them here, with nowhere to write.
wine cmd /c exit </dev/null >/dev/null 2>&1

echo "-- cross build (MinGW-w64)"
cmake -S . -B "$build" -G Ninja --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
      -DZELK_BUILD_GUI=OFF -DZELK_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs"

echo "-- tests under Wine"
ctest --test-dir "$build" -j "$jobs" --output-on-failure

fail() {
  echo "windows: $*" >&2
  exit 1
}

# The program needs none of MinGW's libraries beside it: it imports only the system's.
train_exe=$build/trainer/zelkping-train.exe
if x86_64-w64-mingw32-objdump -p "$train_exe" | grep -i 'DLL Name:' | grep -vi -E \
   ' (kernel32|msvcrt|advapi32|shell32|user32)\.dll$' >&2; then
  fail "zelkping-train.exe needs libraries that a Windows machine does not have (above)"
fi

echo "-- the same seed gives the same files on Linux and on Windows"
compare=$build/compare
rm -rf "$compare"
mkdir -p "$compare/linux" "$compare/windows"
linux_train=$root/$linux_build/trainer/zelkping-train
windows_train=$root/$train_exe
# Runs both programs with the same arguments, each in its own folder.
run_both() {
  (cd "$compare/linux" && "$linux_train" "$@" >/dev/null)
  (cd "$compare/windows" && LC_ALL=C.UTF-8 wine "$windows_train" "$@" >/dev/null)
}
# The files must be the same in both folders, byte for byte.
same() {
  local what=$1 file
  shift
  for file in "$@"; do
    cmp "$compare/linux/$file" "$compare/windows/$file" || fail "$what: $file differs between Linux and Windows"
  done
  echo "$what: the same $*"
}
# The default network's folder has Czech letters, which reach the Windows program through its
# command line as UTF-8 (Wine passes it on as UTF-16).
mkdir -p "$compare/linux/sítě" "$compare/windows/sítě"
run_both --seed 7 --ticks 200000 --output sítě/učení.ini --csv sítě/učení.csv
same "the default network" sítě/učení.ini sítě/učení.csv
run_both --shape 5-10-1 --coach --seed 7 --ticks 200000 --output coach.ini --csv coach.csv
same "5-10-1 with the coach" coach.ini coach.csv
# A sweep's table, its ticks per second aside: the only column that depends on the machine, and
# the last (a configuration's name may hold a quoted comma).
run_both sweep --shape 5-3-10-1,5-10-1 --coach off,on --seed 1-2 --ticks 50000 --jobs "$jobs" --csv table.csv
for side in linux windows; do
  head -1 "$compare/$side/table.csv" | grep -q ',ticks_per_second$' ||
    fail "the sweep's table does not end with its ticks_per_second column"
  sed 's/,[^,]*$//' "$compare/$side/table.csv" >"$compare/$side/table-without-speed.csv"
done
same "a sweep's table (ticks per second aside)" table-without-speed.csv

echo "-- the Windows zip"
rm -rf "$build/package"
cpack -G ZIP --config "$build/CPackConfig.cmake" -B "$build/package" >/dev/null
zip=$(ls "$build"/package/zelkping-*-windows-x64.zip)
listed=$(unzip -Z1 "$zip" | grep -v '/$' | sed 's|^[^/]*/||' | LC_ALL=C sort | tr '\n' ' ')
[ "$listed" = "LICENSE.txt README.md copyright.txt zelkping-train.exe " ] || fail "the zip holds: $listed"
unpacked=$build/package/unpacked
rm -rf "$unpacked"
unzip -q "$zip" -d "$unpacked"
wine "$unpacked"/*/zelkping-train.exe --version | tr -d '\r' | grep -qx "zelkping-train $(sed -n \
  's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")" || fail "the zip's program does not answer --version"
echo "$zip: $listed"
