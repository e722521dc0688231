#!/usr/bin/env bash
# The pause and the pace in the window under a virtual X display. Keys typed while the race is
# paused (F9) are kept: the strip says how many wait, the race stands still, and when it goes
# on the game reads them, the recording stamps them at that look, and its headless replay gives
# the window's trace byte for byte. F7 and F8 step the pace and the window keeps it for the
# next game; --speed sets a pace for its run only. Pictures of the strip are left in
# $KELVANE_PAUSE_PACE_SHOTS when that is set.
#
# Usage: tools/checks/window_pause_pace_check.sh [path/to/kelvane]   (needs xvfb, xdotool,
# imagemagick)
set -euo pipefail

binary=$(realpath "${1:-build/kelvane}")
lib=$(cd "$(dirname "$0")" && pwd)/window_check_lib.sh
if [ -z "${KELVANE_PAUSE_PACE_INNER:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1200x24" env KELVANE_PAUSE_PACE_INNER=1 "$0" "$binary"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export XDG_CONFIG_HOME=$work/config  # never the user's own window settings
settings=$XDG_CONFIG_HOME/kelvane/window.conf
failures=0
# shellcheck source=tools/checks/window_check_lib.sh
. "$lib"
make_close_window

# The last race clock in the window's trace (written as window.jsonl.part while the game goes
# on).
race_clock() {
  { grep -ho '"raceClock":[-0-9]*' window.jsonl.part window.jsonl 2>/dev/null || true; } |
    tail -n 1 | cut -d: -f2
}

# Waits until the window's trace has come to race clock $1.
wait_for_clock() {
  local deadline=$((SECONDS + 120)) now
  until now=$(race_clock) && [ -n "$now" ] && [ "$now" -ge "$1" ]; do
    [ "$SECONDS" -lt "$deadline" ] || { echo "race clock $1 not reached" >&2; return 1; }
    sleep 0.1
  done
}

# The strip under the picture, as a picture, to $1 (and to the shots folder when asked).
strip_picture() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  local scale=$((WIDTH / 640))
  [ "$scale" -lt 1 ] && scale=1
  [ "$scale" -gt 4 ] && scale=4
  import -window root -crop "${WIDTH}x$((12 * scale))+$X+$((Y + HEIGHT - 12 * scale))" +repage "$1"
  if [ -n "${KELVANE_PAUSE_PACE_SHOTS:-}" ]; then
    mkdir -p "$KELVANE_PAUSE_PACE_SHOTS"
    cp "$1" "$KELVANE_PAUSE_PACE_SHOTS/"
  fi
}

# --- Keys typed while paused ---
# One player, sails never raised: the race goes on until the window is closed.
SDL_AUDIODRIVER=dummy "$binary" --speed 2 --seed 3 --mode 1 --length 0 --difficulty 5 \
  --no-instructions --record game.keys --trace window.jsonl 2>stderr.txt &
pid=$!
window=$(xdotool search --sync --name '^Kelvane$' | head -1)
xdotool windowfocus --sync "$window"
wait_for_clock -16
xdotool key F9
sleep 0.5
strip_picture strip-paused.png
xdotool type --delay 120 "MJ<<"
sleep 0.5
strip_picture strip-keys-waiting.png
at=$(race_clock)
sleep 1.5
check paused-race-stands "$([ "$(race_clock)" = "$at" ]; echo $?)" \
  "the race stands at race clock $at while the keys wait"
differ=$(pixels_differ strip-paused.png strip-keys-waiting.png)
check strip-says-keys-wait "$([ "$differ" -gt 0 ]; echo $?)" \
  "the strip changes as the keys are typed ($differ pixels)"
xdotool key F9
wait_for_clock $((at + 3))
./close_window "$window"
timeout 60 tail --pid="$pid" -f /dev/null || true
status=0
wait "$pid" || status=$?
# The trace on disk may lag a pass or two behind the race: the keys come, all four together,
# at a look of the pass under way when the race stood.
stamped=$(grep -oE "\{poll -?[0-9]+ [0-9]+\}MJ<<" game.keys || true)
pass=$(echo "$stamped" | awk '{ print $2 }')
[ -n "$pass" ] && [ "$pass" -ge "$at" ] && [ "$pass" -le $((at + 3)) ] || stamped=
check kept-keys-recorded "$([ -n "$stamped" ]; echo $?)" \
  "the paused keys are read where the race went on: ${stamped:-none in $(tr '\n' ' ' <game.keys)}"
replayed=0
"$binary" --headless --replay game.keys --trace replay.jsonl >/dev/null 2>&1 || replayed=$?
same=1
[ "$replayed" -eq "$status" ] && cmp -s window.jsonl replay.jsonl && same=0
check kept-keys-replayed $same \
  "the recording replays headless (status $replayed, the window's $status) to the window's trace"

# --- The pace: stepped, kept, and overridden for a run ---
SDL_AUDIODRIVER=dummy "$binary" --seed 5 --mode 2 --length 0 --difficulty 0 --no-instructions &
pid=$!
window=$(xdotool search --sync --name '^Kelvane$' | head -1)
xdotool windowfocus --sync "$window"
sleep 1
xdotool key F7 F7
sleep 0.5
strip_picture strip-slower.png
./close_window "$window"
timeout 30 tail --pid="$pid" -f /dev/null || true
wait "$pid" || true
check pace-kept "$(grep -qx 'speed=0.5' "$settings"; echo $?)" \
  "F7 twice: $(grep speed= "$settings" || echo 'no pace') kept in the settings"

SDL_AUDIODRIVER=dummy "$binary" --speed 3 --seed 5 --mode 2 --length 0 --difficulty 0 \
  --no-instructions &
pid=$!
window=$(xdotool search --sync --name '^Kelvane$' | head -1)
sleep 1
strip_picture strip-given.png
./close_window "$window"
timeout 30 tail --pid="$pid" -f /dev/null || true
wait "$pid" || true
check pace-given-for-the-run "$(grep -qx 'speed=0.5' "$settings"; echo $?)" \
  "--speed 3 for one run leaves the kept pace: $(grep speed= "$settings" || echo none)"
differ=$(pixels_differ strip-slower.png strip-given.png)
check strip-shows-the-pace "$([ "$differ" -gt 0 ]; echo $?)" \
  "the strips at 0.5x and 3x differ ($differ pixels)"

[ "$failures" -eq 0 ]
