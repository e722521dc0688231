#!/usr/bin/env bash
# The window plays a recorded game from its key script (--keys) to the same race as a
# headless replay: keys stamped at a look within a race pass reach the window's game there too.
# Only recordings whose seed is typed are used, since a window reads the host's clock.
#
# Usage: tools/checks/window_key_script_check.sh [path/to/kelvane]   (needs xvfb)
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
binary=$(realpath "${1:-$repo/build/kelvane}")
if [ -z "${KELVANE_KEY_SCRIPT_CHECK_INNER:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x960x24" env KELVANE_KEY_SCRIPT_CHECK_INNER=1 "$0" "$binary"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
for name in solo ctrl-d-mid-race; do
  keys="$repo/tests/recordings/$name.keys"
  "$binary" --headless --keys "$keys" --trace "$work/headless.jsonl"
  # The recording ends by declining another race, so the window closes by itself.
  SDL_AUDIODRIVER=dummy timeout 120 "$binary" --speed 50 --keys "$keys" \
    --trace "$work/window.jsonl"
  if cmp -s "$work/headless.jsonl" "$work/window.jsonl"; then
    echo "ok   $name: the window replays the recorded race"
  else
    echo "FAIL $name: the window's replay differs from the headless one"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ]
