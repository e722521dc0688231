#!/usr/bin/env bash
# Builds Kelvane and starts it in a window. Extra arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --play
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKELVANE_TESTS=OFF >/dev/null
cmake --build build --target kelvane -j"$(nproc)"
exec build/kelvane "$@"
