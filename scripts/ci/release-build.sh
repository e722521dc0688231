#!/usr/bin/env bash
# The Release build that scripts/play.sh makes must print no warnings: build it the same way,
# with warnings as errors, and fail on any warning the compiler still prints.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DKELVANE_TESTS=OFF \
  -DKELVANE_WERROR=ON >/dev/null
log=$(cmake --build build-release --target kelvane -j"$(nproc)" 2>&1) || {
  printf '%s\n' "$log"
  exit 1
}
if grep -q 'warning:' <<<"$log"; then
  printf '%s\n' "$log"
  echo "The Release build printed warnings." >&2
  exit 1
fi
echo "The Release build is free of warnings."
