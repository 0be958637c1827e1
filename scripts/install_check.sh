#!/usr/bin/env bash
# Checks how a built tree installs: `cmake --install` into a temporary prefix, then removes it with
# scripts/uninstall.sh, and installs once with DESTDIR (the programs, desktop entry, AppStream
# metainfo, icons, manual pages and documentation are there and nothing else, the desktop entry and
# the metainfo validate cleanly, both programs answer --version, the window without a display, and
# the installed trainer trains), then `cpack -G DEB` (its name, version, dependencies and files,
# and no error from lintian). Leaves its package in out/package/ and nothing outside out/ and /tmp.
# Usage: scripts/install_check.sh [BUILD_DIR]   (default out/test, a release build with the window)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

build=${1:-out/test}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
scratch=$(mktemp -d /tmp/zelkping-install.XXXXXX)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "install check: $*" >&2
  exit 1
}

# Every file an installation holds, relative to its prefix, one a line, sorted.
files_below() {
  (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
}

expected="$scratch/expected.txt"
{
  printf '%s\n' bin/zelkping bin/zelkping-train share/applications/zelkping.desktop \
    share/metainfo/org.example.zelkping.metainfo.xml \
    share/man/man1/zelkping.1.gz share/man/man1/zelkping-train.1.gz \
    share/doc/zelkping/README.md share/doc/zelkping/copyright share/icons/hicolor/scalable/apps/zelkping.svg
  for size in 16 32 48 64 128 256; do echo "share/icons/hicolor/${size}x${size}/apps/zelkping.png"; done
  for guide in docs/*.md docs/*.svg docs/*.png; do echo "share/doc/zelkping/$guide"; done
} | LC_ALL=C sort >"$expected"

echo "-- cmake --install into a temporary prefix"
prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
files_below "$prefix" | diff -u "$expected" - || fail "the installed files differ from the list above (- missing, + extra)"

for size in 16 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/zelkping.png"
  file -b "$icon" | grep -q "^PNG image data, $size x $size," || fail "$icon is not a $size x $size PNG: $(file -b "$icon")"
done
for page in zelkping zelkping-train; do
  gzip -dc "$prefix/share/man/man1/$page.1.gz" | grep -q "ZelkPing $version" || fail "$page.1 does not name version $version"
done

entry="$prefix/share/applications/zelkping.desktop"
# Clean: no error, and no warning either (such as two main categories, which would list the
# program twice in menus).
validation=$(desktop-file-validate "$entry" 2>&1) && [ -z "$validation" ] ||
  fail "desktop-file-validate: ${validation:-failed}"
for key in 'Name=' 'Name\[cs\]=' 'Comment=' 'Comment\[cs\]=' 'Exec=zelkping$' 'Icon=zelkping$'; do
  grep -q "^$key" "$entry" || fail "the desktop entry has no line ${key//\\/}"
done

metainfo="$prefix/share/metainfo/org.example.zelkping.metainfo.xml"
appstreamcli validate --no-net --pedantic "$metainfo" >"$scratch/appstream.txt" 2>&1 || {
  cat "$scratch/appstream.txt"
  fail "appstreamcli validate rejects $metainfo"
}
release=$(grep -m1 -o '<release version="[^"]*"' "$metainfo" | cut -d'"' -f2)
[ "$release" = "$version" ] || fail "the metainfo's newest release is $release, not the project's version $version"
grep -q '<launchable type="desktop-id">zelkping.desktop</launchable>' "$metainfo" ||
  fail "the metainfo does not launch zelkping.desktop"

echo "-- the installed programs"
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/zelkping" --version)" = "zelkping $version" ] ||
  fail "zelkping --version without a display did not answer \"zelkping $version\""
[ "$("$prefix/bin/zelkping-train" --version)" = "zelkping-train $version" ] ||
  fail "zelkping-train --version did not answer \"zelkping-train $version\""
"$prefix/bin/zelkping-train" --ticks 1000 --seed 1 --output "$scratch/x.ini" >/dev/null
grep -q '^Network=5-3-10-1' "$scratch/x.ini" || fail "the installed trainer wrote no network file"

echo "-- scripts/uninstall.sh: the files and the folders the install made, not those there before"
home="$scratch/home-local"
mkdir -p "$home/bin" "$home/share/man/man1"
touch "$home/share/notes.txt"
# Where the file system records no folder creation times the uninstall keeps every folder, and
# only the files are compared.
kinds=(); [ "$(stat -c %W "$home")" = 0 ] && kinds=(! -type d) && echo "   (no folder creation times here: the files only)"
before=$(cd "$home" && find . "${kinds[@]}" | LC_ALL=C sort)
cmake --install "$build" --prefix "$home" >/dev/null
scripts/uninstall.sh "$build" >/dev/null
after=$(cd "$home" && find . "${kinds[@]}" | LC_ALL=C sort)
diff -u <(echo "$before") <(echo "$after") || fail "the uninstall left the prefix otherwise than it was (- gone, + left)"

echo "-- cmake --install with DESTDIR"
DESTDIR="$scratch/staged" cmake --install "$build" --prefix /opt/zelkping >/dev/null
files_below "$scratch/staged/opt/zelkping" | diff -u "$expected" - || fail "DESTDIR's install differs"
[ "$(ls "$scratch/staged")" = opt ] || fail "the DESTDIR install wrote outside DESTDIR/opt/zelkping"

echo "-- cpack -G DEB"
rm -rf out/package
(cd "$build" && cpack -G DEB -B "$root/out/package") >"$scratch/cpack.txt" 2>&1 || {
  cat "$scratch/cpack.txt"
  fail "cpack failed"
}
debs=(out/package/*.deb)
[ ${#debs[@]} -eq 1 ] || fail "cpack made ${#debs[@]} packages, not one"
deb=${debs[0]}
arch=$(dpkg --print-architecture)
[ "$deb" = "out/package/zelkping_${version}-1_${arch}.deb" ] || fail "the package is named $deb"
[ "$(dpkg-deb -f "$deb" Package)" = zelkping ] || fail "the package is not called zelkping"
[ "$(dpkg-deb -f "$deb" Version)" = "${version}-1" ] || fail "the package's version is not ${version}-1"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libqt6widgets6 libqt6gui6 qt6-qpa-plugins fonts-dejavu-core fonts-dejavu-extra; do
  grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "the package does not depend on $needed"
done
# The names alone, without versions: none may be a build or test tool.
names=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")
if tools=$(grep -Ex -- '.*-dev|cmake|ninja-build|(g\+\+|gcc|cpp|clang)(-[0-9]+)?|imagemagick|lintian|xvfb' <<<"$names"); then
  fail "build or test tools among the package's dependencies: $tools"
fi

# The package holds what the install holds, below /usr, plus the Debian changelog and lintian's overrides.
{
  sed 's|^|usr/|' "$expected"
  printf '%s\n' usr/share/doc/zelkping/changelog.Debian.gz usr/share/lintian/overrides/zelkping
} | LC_ALL=C sort >"$scratch/expected-deb.txt"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {sub(/^\.\//, "", $6); print $6}' | LC_ALL=C sort |
  diff -u "$scratch/expected-deb.txt" - || fail "the package's files differ from the list above"

echo "-- lintian"
status=0
lintian --fail-on error "$deb" >"$scratch/lintian.txt" 2>&1 || status=$?
grep -v 'running with root privileges' "$scratch/lintian.txt" || true
[ "$status" -eq 0 ] && ! grep -q '^E:' "$scratch/lintian.txt" || fail "lintian reports an error on $deb"
echo "Installed, packaged and checked: $deb"
