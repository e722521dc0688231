#!/usr/bin/env bash
# A two-player game in the window under a virtual X display, where boat 2's rudder-left key N
# is held down from before boat 1 runs off the course (its mainsail up, by a key script): the
# game shows the time breakdown and the race-again question and waits there while N goes on
# repeating, and it ends on an N pressed more than a second after the question shows. Recorded,
# the game replays headless to the same trace.
#
# Usage: tools/checks/window_match_end_check.sh [path/to/kelvane]
#   (needs xvfb, xdotool and imagemagick)
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
binary=$(realpath "${1:-$repo/build/kelvane}")
if [ -z "${KELVANE_MATCH_END_CHECK_INNER:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1200x24" env KELVANE_MATCH_END_CHECK_INNER=1 "$0" "$binary"
fi
work=${KELVANE_MATCH_END_CHECK_DIR:-$(mktemp -d)}
mkdir -p "$work"
[ -z "${KELVANE_MATCH_END_CHECK_DIR:-}" ] && trap 'rm -rf "$work"' EXIT
cd "$work"
export XDG_CONFIG_HOME=$work/config  # never the user's own window settings
export SDL_AUDIODRIVER=dummy
failures=0
# shellcheck source=tools/checks/window_check_lib.sh
. "$repo/tools/checks/window_check_lib.sh"

# Boat 1 hoists its mainsail and jib and sails off the course a few passes after the start.
answers=(--seed 4 --mode 3 --length 0 --difficulty 9 --no-instructions)
script='{pass -14}A{pass -13}D'
speed=2  # one game second is half a real one

# The question as headless shows it: the key after the script ends the taunt.
"$binary" --headless "${answers[@]}" --type "$script{wait} " --screenshot question.png

"$binary" --speed $speed "${answers[@]}" --type "$script" --trace window.jsonl \
  --record game.keys &
pid=$!
window=$(xdotool search --sync --pid "$pid" --name '^Kelvane$' | head -1)
xdotool windowfocus --sync "$window"
deadline=$((SECONDS + 30))
until grep -qs options window.jsonl.part window.jsonl; do
  [ "$SECONDS" -lt "$deadline" ] || break
  sleep 0.1
done
xdotool keydown n

# The question shows once the window's picture is the headless one (but for the blinking text
# cursor, 16 pixels).
shown=1
deadline=$((SECONDS + 45))
while [ "$SECONDS" -lt "$deadline" ] && kill -0 "$pid" 2>/dev/null; do
  window_picture now.png
  if [ "$(pixels_differ now.png question.png)" -le 16 ]; then
    shown=0
    break
  fi
  sleep 0.2
done
check question $shown "the held N lets the game reach the time breakdown and the race-again question"
sleep 3  # six game seconds of N repeating
alive=1
kill -0 "$pid" 2>/dev/null && alive=0
check waits $alive "the question waits while N is held down"
xdotool keyup n
sleep 0.5
xdotool key n
status=0
timeout 10 tail --pid="$pid" -f /dev/null || status=124
[ "$status" -eq 0 ] && { wait "$pid" || status=$?; }
[ "$status" -eq 124 ] && kill "$pid" 2>/dev/null
check answered "$status" "an N pressed later ends the program with status 0"

# The N was held in the race: boat 2's rudder turned before boat 1 ran off (outcome 22).
held=1
grep -q '"boat":2,.*"rudderAngle":[-0-9.]*[1-9]' window.jsonl &&
  grep -q '"event":"matchEnd","outcomeCode":22' window.jsonl && held=0
check run-off $held "boat 2's rudder turned in the race that boat 1 lost by running off"
replayed=1
"$binary" --headless --replay game.keys --trace replay.jsonl >/dev/null 2>&1 &&
  cmp -s window.jsonl replay.jsonl && grep -q '{end answered-no 0' game.keys && replayed=0
check replay $replayed "the recording replays headless to the window's trace"

[ "$failures" -eq 0 ]
