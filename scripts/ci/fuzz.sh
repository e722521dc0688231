#!/usr/bin/env bash
# CI: the README's fuzzing as a user runs it, from a build folder of its own made afresh: every
# fuzz target briefly (30 seconds each, as many at once as the machine has cores), after
# replaying the crash inputs kept from earlier finds. The seed is fixed, so that CI follows
# the inputs a run on the development machine has already followed: a new find comes from a
# change to the code or the corpus, not from the luck of the draw. Longer runs with new seeds
# (scripts/fuzz.sh --minutes N) are where new faults are looked for. The fuzz build stops on
# no warning, so that a user's run never fails on one; here every warning of it fails CI.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/install-deps.sh --with-fuzz
# Its usage is text of its own: none of the script's comments or code.
usage=$(scripts/fuzz.sh --help)
if grep -qE '^#|set -euo' <<<"$usage" || ! grep -q '^Usage: scripts/fuzz.sh' <<<"$usage"; then
  echo "fuzz: scripts/fuzz.sh --help prints no clean usage:" >&2
  printf '%s\n' "$usage" >&2
  exit 1
fi
# A target that is none is named with the targets there are, before anything is built.
if out=$(scripts/fuzz.sh no_such_target 2>&1) || ! grep -q 'the targets are: .*chart_trace' <<<"$out"; then
  echo "fuzz: scripts/fuzz.sh took a target that is none: $out" >&2
  exit 1
fi
jobs=$(nproc)
[ "$jobs" -gt 10 ] && jobs=10
build=build-ci-fuzz
rm -rf "$build"
scripts/fuzz.sh --minutes 0.5 --jobs "$jobs" --build "$build" --seed 1
if grep -q 'warning:' "$build/fuzz-build.log"; then
  grep 'warning:' "$build/fuzz-build.log" >&2
  echo "fuzz: the fuzz targets' build gives warnings (all of them in $build/fuzz-build.log)" >&2
  exit 1
fi
