#!/usr/bin/env bash
# Runs the tests of what a user may not do (save over a read-only file, start the file dialogs in a
# folder they may not write) in the build given (default out/test). They skip under root, who may
# do anything; CI runs as root, so there they run as a throwaway user made for the purpose and
# removed afterwards, and must pass rather than skip. Not root, they ran with the others.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-out/test}"

tests=("netfile/netfile_test IniFile.SaveLeavesAFileTheUserMayNotWrite"
       "app/app_test DialogStartDirectory.*")

if [ "$(id -u)" -ne 0 ]; then
  echo "(not root: they ran with the others)"
  exit 0
fi
user=zelkping-tests
# Copies of the programs, which the user may run whatever the checkout's permissions. A user of
# that name made earlier is used and kept; only one made here is removed.
copies=$(mktemp -d)
made=false
trap 'rm -rf "$copies"; if $made; then userdel "$user"; fi' EXIT
if ! id -u "$user" >/dev/null 2>&1; then
  useradd --system --user-group --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user"
  made=true
fi
chmod 755 "$copies"

for test in "${tests[@]}"; do
  read -r program filter <<<"$test"
  copy="$copies/$(basename "$program")"
  cp "$build/tests/$program" "$copy"
  status=0
  setpriv --reuid="$user" --regid="$user" --clear-groups -- \
    env -u XDG_RUNTIME_DIR HOME="$copies" "$copy" --gtest_filter="$filter" >"$copy.log" 2>&1 || status=$?
  # A filter that no longer names a test runs nothing and passes: a failure too, as a skip is.
  if [ "$status" -ne 0 ] || ! grep -q '^\[  PASSED  \] [1-9]' "$copy.log" || grep -q '^\[  SKIPPED \]' "$copy.log"; then
    cat "$copy.log"
    echo "$program --gtest_filter='$filter' as $user: failed, ran no test or skipped one" >&2
    exit 1
  fi
  echo "$program $filter as $user: $(grep '^\[  PASSED  \]' "$copy.log")"
done
