#!/usr/bin/env bash
# CI: the README's soak as a user runs it, from a build folder of its own made afresh (a short
# run of a few hundred headless races under the sanitizers). The soak's build stops on no
# warning, so that a user's soak never fails on one; here every warning of that build (an
# optimized build, which finds what the Debug builds do not) fails CI, named.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/install-deps.sh --with-fuzz
# Its usage is text of its own: none of the script's comments or code.
usage=$(scripts/soak.sh --help)
if grep -qE '^#|set -euo' <<<"$usage" || ! grep -q '^Usage: scripts/soak.sh' <<<"$usage"; then
  echo "soak: scripts/soak.sh --help prints no clean usage:" >&2
  printf '%s\n' "$usage" >&2
  exit 1
fi
build=build-ci-soak
rm -rf "$build"
scripts/soak.sh --races 300 --jobs "$(nproc)" --build "$build"
if grep -q 'warning:' "$build/soak-build.log"; then
  grep 'warning:' "$build/soak-build.log" >&2
  echo "soak: the soak's build gives warnings (all of them in $build/soak-build.log)" >&2
  exit 1
fi
