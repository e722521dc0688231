#!/usr/bin/env bash
# CI: every fuzz target briefly (30 seconds each, as many at once as the machine has cores),
# after replaying the crash inputs kept from earlier finds.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/install-deps.sh --with-fuzz
jobs=$(nproc)
[ "$jobs" -gt 10 ] && jobs=10
scripts/fuzz.sh --minutes 0.5 --jobs "$jobs" --build build-fuzz
