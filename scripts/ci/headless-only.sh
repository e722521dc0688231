#!/usr/bin/env bash
# Keeps SDL out of the game and the virtual PC: builds without the window
# (-DKELVANE_WINDOW=OFF), runs the tests that need no window, and fails when the game, the
# platform, the scripted keys, the headless backend or the controls that the window and the
# page share reference an SDL symbol or their sources include an SDL header.
#
# Usage: scripts/ci/headless-only.sh [build-dir]   (default build-headless-only)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-headless-only}
jobs=$(nproc)

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVANE_WERROR=ON \
  -DKELVANE_WINDOW=OFF >/dev/null
cmake --build "$build" -j"$jobs"
(cd "$build" && ctest --output-on-failure -j"$jobs")

failures=0
for lib in kelvane_race kelvane_game kelvane_numbers kelvane_platform kelvane_key_legend \
  kelvane_input kelvane_headless kelvane_controls; do
  archive="$build/lib$lib.a"
  if [ ! -f "$archive" ]; then
    echo "FAIL $archive was not built"
    failures=$((failures + 1))
    continue
  fi
  symbols=$(nm -C "$archive" 2>/dev/null | grep -E '\bSDL_|\bMix_|\bIMG_' || true)
  if [ -n "$symbols" ]; then
    echo "FAIL lib$lib.a references SDL:"
    echo "$symbols" | head -20
    failures=$((failures + 1))
  fi
done
includes=$(grep -rnE '#[[:space:]]*include[[:space:]]*[<"](SDL2?/|SDL[_.])' \
  host platform model rules sailing screen flow input guide session backends/headless \
  backends/controls 2>/dev/null || true)
if [ -n "$includes" ]; then
  echo "FAIL the game, the platform, the input, the headless backend or the controls include an"
  echo "SDL header:"
  echo "$includes"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] && echo "No SDL in the game, the platform, the input, headless or the controls."
[ "$failures" -eq 0 ]
