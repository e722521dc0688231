#!/usr/bin/env bash
# The set-up scripts run by a user without root, on a machine missing its packages:
# scripts/play.sh must stop before building, name exactly the packages playing needs (nothing
# for tests), and give both a sudo and an su command; scripts/test.sh must name every package
# the whole run needs in one message, before it builds anything. And scripts/play.sh without
# a display says how to play instead. Run as root (CI), the cases run as the user nobody.
set -euo pipefail
cd "$(dirname "$0")/../.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/repo/scripts" "$work/bin"
cp scripts/play.sh scripts/test.sh scripts/install-deps.sh "$work/repo/scripts/"
# A package database in which nothing is installed.
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
chmod -R a+rX "$work"
chmod a+x "$work/bin/dpkg-query" "$work/repo/scripts/"*.sh

run=()
if [ "$(id -u)" -eq 0 ]; then
  run=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
# Runs one of the copied scripts as that user, at a desktop (DISPLAY set) unless told
# otherwise by env arguments before it; its output in $work/out.txt, its status in $status.
status=0
as_user() {
  status=0
  "${run[@]}" env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:0 PATH="$work/bin:$PATH" \
    HOME="$work" "$@" >"$work/out.txt" 2>&1 || status=$?
}

failures=0
fail() {
  echo "FAIL $1"
  sed 's/^/  | /' "$work/out.txt"
  failures=$((failures + 1))
}

# --- play.sh: the packages for playing, and nothing else ---
as_user "$work/repo/scripts/play.sh"
[ "$status" -ne 0 ] || fail "play.sh without root went on without its packages"
wanted="cmake g++ make libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core libpng-dev libboost-dev"
grep -qF "sudo apt-get install $wanted" "$work/out.txt" ||
  fail "play.sh without root gives no sudo command for: $wanted"
grep -qF "su -c 'apt-get install $wanted'" "$work/out.txt" ||
  fail "play.sh without root gives no su command for: $wanted"
for extra in libgtest-dev libgmock-dev libbenchmark-dev clang-format clang-tidy xvfb pkg-config; do
  if grep -qF "$extra" "$work/out.txt"; then
    fail "play.sh without root asks for $extra, which playing needs not"
  fi
done
if [ -e "$work/repo/build" ]; then fail "play.sh without root began a build"; fi

# --- play.sh without a display: how to play, before anything is installed or built ---
as_user env -u DISPLAY "$work/repo/scripts/play.sh"
[ "$status" -ne 0 ] || fail "play.sh without a display went on"
for way in "desktop session" "DISPLAY" "scripts/web.sh --serve 8000"; do
  grep -qF "$way" "$work/out.txt" || fail "play.sh without a display does not name: $way"
done
if grep -qF -- "--headless" "$work/out.txt"; then
  fail "play.sh without a display suggests --headless, which shows nothing"
fi
if grep -qF "apt-get" "$work/out.txt"; then
  fail "play.sh without a display asks for packages first"
fi

# --- test.sh: every package of every stage, in one message, before any build ---
as_user "$work/repo/scripts/test.sh"
[ "$status" -ne 0 ] || fail "test.sh without root went on without its packages"
messages=$(grep -c "needs these Debian packages" "$work/out.txt" || true)
[ "$messages" -eq 1 ] || fail "test.sh without root names its packages in $messages messages, not 1"
# One package of each stage's group: building and testing, the checks of the code, the window
# tests, the package test, the web build and the fuzz targets.
for p in libgtest-dev clang-tidy xvfb lintian appstream emscripten chromium clang; do
  grep -qE "sudo apt-get install (.* )?$p( |\$)" "$work/out.txt" ||
    fail "test.sh without root does not name $p in its one message"
done
if compgen -G "$work/repo/build*" >/dev/null; then fail "test.sh without root began a build"; fi

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "ok   play.sh and test.sh without root name their packages and both ways to install them"
echo "ok   play.sh without a display says how to play"
