#!/usr/bin/env bash
# CI: every fuzz target briefly (30 seconds each, as many at once as the machine has cores),
# after replaying the crash inputs kept from earlier finds. The seed is fixed, so that CI
# follows the inputs a run on the development machine has already followed: a new find comes
# from a change to the code or the corpus, not from the luck of the draw. Longer runs with new
# seeds (scripts/fuzz.sh --minutes N) are where new faults are looked for.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/install-deps.sh --with-fuzz
jobs=$(nproc)
[ "$jobs" -gt 10 ] && jobs=10
scripts/fuzz.sh --minutes 0.5 --jobs "$jobs" --build build-fuzz --seed 1
