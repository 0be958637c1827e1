#!/usr/bin/env bash
# Installs the Debian packages that a command needs, only those missing, and the Czech locale the
# tests run under. Usage: scripts/deps.sh run|test
set -euo pipefail

run_packages=(g++ cmake ninja-build qt6-base-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n libcli11-dev fonts-dejavu-core fonts-dejavu-extra)
test_packages=("${run_packages[@]}" libgtest-dev libbenchmark-dev clang libclang-rt-14-dev locales
               xvfb xauth xdotool x11-utils openbox imagemagick desktop-file-utils appstream lintian dpkg-dev file
               g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev wine wine64 unzip)

case "${1:-}" in
  run) wanted=("${run_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if [ "$1" = test ] && ! locale -a 2>/dev/null | grep -qi '^cs_CZ\.utf-\?8$'; then
  echo "Generating the cs_CZ.UTF-8 locale"
  as_root localedef -i cs_CZ -f UTF-8 cs_CZ.UTF-8
fi
