#!/usr/bin/env bash
# scripts/play.sh run by a user without root, on a machine missing its packages: it must stop
# before building, name exactly the packages playing needs (nothing for tests), and give both
# a sudo and an su command. Run as root (CI), the case itself runs as the user nobody.
set -euo pipefail
cd "$(dirname "$0")/../.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/repo/scripts" "$work/bin"
cp scripts/play.sh scripts/install-deps.sh "$work/repo/scripts/"
# A package database in which nothing is installed.
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
chmod -R a+rX "$work"
chmod a+x "$work/bin/dpkg-query" "$work/repo/scripts/"*.sh

run=()
if [ "$(id -u)" -eq 0 ]; then
  run=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
status=0
"${run[@]}" env PATH="$work/bin:$PATH" HOME="$work" "$work/repo/scripts/play.sh" \
  >"$work/out.txt" 2>&1 || status=$?

failures=0
fail() { echo "FAIL play.sh without root: $1"; failures=$((failures + 1)); }
[ "$status" -ne 0 ] || fail "it went on without its packages"
wanted="cmake g++ make libsdl2-dev libpng-dev"
grep -qF "sudo apt-get install $wanted" "$work/out.txt" || fail "no sudo command for: $wanted"
grep -qF "su -c 'apt-get install $wanted'" "$work/out.txt" || fail "no su command for: $wanted"
for extra in libgtest-dev libgmock-dev libbenchmark-dev clang-format xvfb pkg-config; do
  if grep -qF "$extra" "$work/out.txt"; then fail "it asks for $extra, which playing needs not"; fi
done
if [ -e "$work/repo/build" ]; then fail "it began a build"; fi
if [ "$failures" -ne 0 ]; then
  cat "$work/out.txt"
  exit 1
fi
echo "ok   play.sh without root names its packages and both ways to install them"
