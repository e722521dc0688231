#!/usr/bin/env bash
# Recorded games replayed in the window (--replay) against headless replays of the same
# recordings, under a virtual X display:
# - after N race passes (--max-passes N in both) the window's game shows the same screen and
#   has written the same trace as the headless one, and played to the end it gives the same
#   trace as the headless replay, whose hash is the recording's own, and recorded (--record)
#   it is the recording again;
# - a recording used up leaves the window on its last screen (the same pixels as the headless
#   screenshot) until a key ends the program with status 0, and one whose game ended by
#   answering the race-again question holds on the time breakdown before that answer;
# - Space stops the replay, Right moves it on by one race pass and stops it again.
#
# Usage: tools/checks/window_replay_player_check.sh [path/to/kelvane]
#   (needs xvfb, xdotool and imagemagick)
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
binary=$(realpath "${1:-$repo/build/kelvane}")
if [ -z "${KELVANE_REPLAY_PLAYER_CHECK_INNER:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1200x24" env KELVANE_REPLAY_PLAYER_CHECK_INNER=1 "$0" \
    "$binary"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export XDG_CONFIG_HOME=$work/config  # never the user's own window settings
export SDL_AUDIODRIVER=dummy
failures=0
# shellcheck source=tools/checks/window_check_lib.sh
. "$repo/tools/checks/window_check_lib.sh"

# Takes window pictures into $1 until one differs from $2 in at most $3 pixels, for at most
# 120 s.
wait_for_picture() {
  local deadline=$((SECONDS + 120))
  while [ "$SECONDS" -lt "$deadline" ]; do
    window_picture "$1"
    [ "$(pixels_differ "$1" "$2")" -le "$3" ] && return 0
    sleep 0.3
  done
  return 1
}

passes=12
for keys in "$repo"/tests/recordings/*.keys; do
  name=$(basename "$keys" .keys)
  hs=0
  "$binary" --headless --replay "$keys" --max-passes $passes --trace "h-$name.jsonl" \
    --screenshot "h-$name.png" || hs=$?
  ws=0
  timeout 120 "$binary" --replay "$keys" --speed 50 --max-passes $passes --trace "w-$name.jsonl" \
    --screenshot "w-$name.png" || ws=$?
  same=1
  [ "$hs" -eq "$ws" ] && cmp -s "h-$name.png" "w-$name.png" && cmp -s "h-$name.jsonl" "w-$name.jsonl" && same=0
  check "$name" $same "after pass $passes the window's replay (status $ws) shows the screen and trace of the headless one (status $hs)"

  "$binary" --headless --replay "$keys" --trace "h-$name-all.jsonl" --screenshot "h-$name-end.png"
  "$binary" --replay "$keys" --speed 50 --trace "w-$name-all.jsonl" --record "w-$name.keys" &
  pid=$!
  window=$(xdotool search --sync --pid "$pid" --name '^Kelvane$' | head -1)
  xdotool windowfocus --sync "$window"
  # The recorded game ended by answering N: the replay holds on the time breakdown (the last
  # screen of the headless replay, but for the blinking text cursor) until a key lets it go.
  held=1
  wait_for_picture "w-$name-end.png" "h-$name-end.png" 16 && sleep 1 && kill -0 "$pid" 2>/dev/null &&
    held=0
  check "$name" $held "the window's replay holds on the time breakdown before the recorded answer"
  xdotool key x
  ws=0
  timeout 60 tail --pid="$pid" -f /dev/null || ws=124
  wait "$pid" || ws=$?
  same=1
  [ "$ws" -eq 0 ] && cmp -s "h-$name-all.jsonl" "w-$name-all.jsonl" && cmp -s "$keys" "w-$name.keys" &&
    [ "$(sha256sum <"w-$name-all.jsonl" | cut -d' ' -f1)" = "$(cat "${keys%.keys}.sha256")" ] && same=0
  check "$name" $same "played to its end in the window (status $ws) it is the recorded race, and records as the recording"
done

# The watch recording without its last two lines (the keys after the race and the end): cut
# short at the race end.
head -n -2 "$repo/tests/recordings/watch.keys" >short.keys
"$binary" --headless --replay short.keys --screenshot h-short.png 2>/dev/null || true
"$binary" --replay short.keys --speed 20 --trace w-short.jsonl &
pid=$!
window=$(xdotool search --sync --name '^Kelvane$' | head -1)
xdotool windowfocus --sync "$window"
settled=1
settled_picture w-short.png && [ "$(pixels_differ w-short.png h-short.png)" -eq 0 ] && settled=0
check used-up $settled "a cut recording leaves the window on the last screen of the headless replay"
sleep 1
alive=1
kill -0 "$pid" 2>/dev/null && alive=0
check used-up $alive "the window waits there"
xdotool key x
status=0
timeout 10 tail --pid="$pid" -f /dev/null || status=124
wait "$pid" || status=$?
if [ "$status" -eq 1 ]; then status=0; else status=1; fi
check used-up "$status" "a key then ends the program with status 1 (cut short)"

# Space stops the watch race; Right moves it on by one pass, and it stops again. At 4 times
# the pace the race is under way from about 5 s on (and lasts well beyond 12 s); - twice
# brings the pace back to the race's own.
"$binary" --replay "$repo/tests/recordings/watch.keys" --speed 4 &
pid=$!
window=$(xdotool search --sync --name '^Kelvane$' | head -1)
xdotool windowfocus --sync "$window"
sleep 7
xdotool key space minus minus
stopped=1
settled_picture paused.png && sleep 1 && window_picture paused-later.png &&
  [ "$(pixels_differ paused.png paused-later.png)" -eq 0 ] && stopped=0
check pause $stopped "Space stops the replay"
xdotool key Right
stepped=1
sleep 0.5
settled_picture stepped.png && [ "$(pixels_differ paused.png stepped.png)" -gt 0 ] && sleep 1 &&
  window_picture stepped-later.png && [ "$(pixels_differ stepped.png stepped-later.png)" -eq 0 ] &&
  stepped=0
check step $stepped "Right moves the paused replay on by one pass and it stops again"
xdotool key Escape
status=0
timeout 10 tail --pid="$pid" -f /dev/null || status=124
wait "$pid" || status=$?
check quit "$status" "Escape quits the replay with status 0"

[ "$failures" -eq 0 ]
