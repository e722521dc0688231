#!/usr/bin/env bash
# CI: the server under load (tools/server_load), on the loopback only: 100 matches at once for
# 10 s, each side sending what a game sends while racing at the window's pace; every message
# must come through, and the server must stop well on SIGTERM. Its figures (latency, memory)
# are printed, not judged here: the goals are measured at 1,000 matches (README).
#   scripts/ci/server-load.sh [BUILD_DIR]   (default build-test, the plain build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-test}
"$build"/server_load --server "$build"/kelvane-server --matches 100 --seconds 10
