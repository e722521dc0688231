#!/usr/bin/env bash
# A match on two machines, in two windows under one virtual X display, over loopback. A host
# that waits for its friend says so on its strip, and Escape stops the waiting. In a match, F9
# on the guest's side pauses both races and F9 on the host's lets both go on; the host's faster
# pace (F8) holds on both, so the host's race goes faster without waiting for its friend; and
# closing the guest's window ends the host's game within 6 s, status 4, naming why, with a
# recording that replays to its end. Pictures of the strips are left in
# $KELVANE_MATCH_SHOTS when that is set.
#
# Usage: tools/checks/window_match_check.sh [path/to/kelvane]   (needs xvfb, xdotool,
# imagemagick)
set -euo pipefail

binary=$(realpath "${1:-build/kelvane}")
lib=$(cd "$(dirname "$0")" && pwd)/window_check_lib.sh
if [ -z "${KELVANE_MATCH_INNER:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1200x24" env KELVANE_MATCH_INNER=1 "$0" "$binary"
fi

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
failures=0
# shellcheck source=tools/checks/window_check_lib.sh
. "$lib"
make_close_window

# Each side's window settings of its own: side by side, without the guide.
for side in host guest; do
  mkdir -p "$side/kelvane"
  x=0
  [ "$side" = guest ] && x=960
  printf 'guide=0\nwidth=960\nheight=640\nx=%s\ny=0\n' "$x" >"$side/kelvane/window.conf"
done

# Starts side $1 with the arguments after it; its process in $pid, its window in $window.
start() {
  local side=$1
  shift
  XDG_CONFIG_HOME=$work/$side SDL_AUDIODRIVER=dummy KELVANE_NET_FIGURES=1 "$binary" "$@" \
    2>"$side.err" &
  pid=$!
  pids+=("$pid")
  window=$(xdotool search --sync --pid "$pid" | head -1)
}

# Where the host waits, once it says so.
join_address() {
  local deadline=$((SECONDS + 20))
  until grep -q -- '--join ' host.err; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
  sed -n 's/.*--join \([^ ]*\).*/\1/p' host.err | head -1
}

# The last race clock in side $1's trace.
race_clock() {
  { grep -ho '"raceClock":[-0-9]*' "$1.jsonl.part" "$1.jsonl" 2>/dev/null || true; } |
    tail -n 1 | cut -d: -f2
}

# Waits until side $1's trace has come to race clock $2 (the trace is written in blocks of
# several passes).
wait_for_clock() {
  local deadline=$((SECONDS + 60)) now
  until now=$(race_clock "$1") && [ -n "$now" ] && [ "$now" -ge "$2" ]; do
    [ "$SECONDS" -lt "$deadline" ] || { echo "$1: race clock $2 not reached" >&2; return 1; }
    sleep 0.05
  done
}

# The strip of window $2 as a picture, to $1 (and to the shots folder when asked).
strip_picture() {
  eval "$(xdotool getwindowgeometry --shell "$2")"
  local scale=$((WIDTH / 640))
  [ "$scale" -lt 1 ] && scale=1
  import -window root -crop "${WIDTH}x$((12 * scale))+$X+$((Y + HEIGHT - 12 * scale))" +repage "$1"
  if [ -n "${KELVANE_MATCH_SHOTS:-}" ]; then
    mkdir -p "$KELVANE_MATCH_SHOTS"
    cp "$1" "$KELVANE_MATCH_SHOTS/"
  fi
}

# Waits at most $2 seconds for process $1 to end; its status in $status (-1: still running).
wait_end() {
  status=-1
  if timeout "$2" tail --pid="$1" -f /dev/null; then
    status=0
    wait "$1" || status=$?
  fi
}

# --- Waiting for a friend, and Escape ---
start host --host 127.0.0.1:0
join_address >/dev/null
sleep 0.5
strip_picture strip-waiting.png "$window"
lit=$(convert strip-waiting.png -threshold 50% -format '%[fx:int(mean*w*h)]' info:)
check waiting-said "$([ "$lit" -gt 100 ]; echo $?)" \
  "the waiting host's strip says how to join ($lit lit pixels)"
xdotool windowfocus --sync "$window" key Escape
wait_end "$pid" 5
check escape-stops-waiting "$([ "$status" -eq 0 ]; echo $?)" \
  "Escape while the host waits ends it (status $status)"

# --- A match: pause for both, the host's pace, a window closed ---
start host --host 127.0.0.1:0 --seed 3 --length 2 --difficulty 5 --no-instructions \
  --trace host.jsonl --record host.rec
host_pid=$pid host_window=$window
address=$(join_address)
start guest --join "$address" --trace guest.jsonl --record guest.rec
guest_pid=$pid guest_window=$window
wait_for_clock host -16
wait_for_clock guest -16

# Whether window $1 stands still: two pictures of it 1.5 s apart are the same.
stands() {
  window=$1
  window_picture stand-a.png
  sleep 1.5
  window_picture stand-b.png
  [ "$(pixels_differ stand-a.png stand-b.png)" -eq 0 ]
}
guide=0
xdotool windowfocus --sync "$guest_window" key F9
sleep 1
strip_picture strip-host-paused-by-friend.png "$host_window"
strip_picture strip-guest-paused.png "$guest_window"
check pause-holds-both "$(stands "$host_window" && stands "$guest_window"; echo $?)" \
  "F9 on the guest's side: both races stand"
differ=$(pixels_differ strip-host-paused-by-friend.png strip-guest-paused.png)
check who-paused-said "$([ "$differ" -gt 0 ]; echo $?)" \
  "the host's strip (paused by its friend) differs from the guest's ($differ pixels)"
xdotool windowfocus --sync "$host_window" key F9
sleep 0.5
check resume-from-either "$(! stands "$host_window" && ! stands "$guest_window"; echo $?)" \
  "F9 on the host's side lets both go on"

# The host's faster pace holds on both: the host's race seldom waits for its friend's keys
# (at the guest's own pace it would wait at almost every pass).
xdotool windowfocus --sync "$host_window" key F8 F8 F8 F8
sleep 8

./close_window "$guest_window"
closed=$SECONDS
wait_end "$host_pid" 8
check closed-window-ends-friend "$([ "$status" -eq 4 ] &&
  [ $((SECONDS - closed)) -le 6 ]; echo $?)" \
  "the guest's window closed: the host ends with status $status in $((SECONDS - closed)) s"
figures=$(sed -n 's/.*the match: \([0-9]*\) passes, \([0-9]*\) waited.*/\1 \2/p' host.err)
read -r passes waited <<<"${figures:-0 0}"
check host-pace-holds "$([ "$passes" -gt 20 ] && [ $((waited * 5)) -le "$passes" ]; echo $?)" \
  "at four times the pace the host waited at $waited of its $passes passes"
check closed-window-said "$(grep -q "the guest's skipper left the match (its window was closed)" \
  host.err; echo $?)" "$(grep 'left the match' host.err || echo 'no line of it')"
wait_end "$guest_pid" 5
end=$(tail -n 1 host.rec)
check peer-left-recorded "$([[ "$end" == *"{end peer-left 4"* ]]; echo $?)" "host's end: $end"
replayed=0
"$binary" --headless --replay host.rec --trace replay.jsonl >/dev/null 2>&1 || replayed=$?
check recording-replays "$([ "$replayed" -eq 4 ] && cmp -s host.jsonl replay.jsonl; echo $?)" \
  "the host's recording replays headless (status $replayed) to its window's trace"

[ "$failures" -eq 0 ]
