#!/usr/bin/env bash
# Games played in the window under a virtual X display and ended three ways (the window
# closed in mid race, SIGTERM in mid race, the player answering N after the race), each
# recorded: the recording says how the game ended, and its headless replay ends there, with
# the window's status and a trace equal to the window's, byte for byte. A display that goes
# away, or a window destroyed under the game (an X error, BadWindow), ends the game in one
# line, status 1, with every output written.
#
# Usage: tools/checks/window_recorded_end_check.sh [path/to/kelvane]   (needs xvfb, xdotool)
set -euo pipefail

binary=$(realpath "${1:-build/kelvane}")
lib=$(cd "$(dirname "$0")" && pwd)/window_check_lib.sh
if [ -z "${KELVANE_RECORDED_END_INNER:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x960x24" env KELVANE_RECORDED_END_INNER=1 "$0" "$binary"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export XDG_CONFIG_HOME=$work/config  # never the user's own window settings
failures=0
# shellcheck source=tools/checks/window_check_lib.sh
. "$lib"
make_close_window

# Waits until the window's trace holds a line matching $1 (written as window.jsonl.part while
# the game goes on).
wait_for() {
  local deadline=$((SECONDS + 120))
  until grep -qs "$1" window.jsonl.part window.jsonl; do
    [ "$SECONDS" -lt "$deadline" ] || { echo "no $1 in time" >&2; return 1; }
    sleep 0.1
  done
}

for ending in window-closed signal answered-no; do
  rm -f window.jsonl game.keys replay.jsonl
  if [ "$ending" = answered-no ]; then
    answers=(--seed 4 --mode 2 --length 0 --difficulty 9 --no-instructions)
  else  # one player whose yacht is left to drift: the race never ends by itself
    answers=(--seed 3 --mode 1 --length 0 --difficulty 5 --no-instructions)
  fi
  SDL_AUDIODRIVER=dummy "$binary" --speed 8 "${answers[@]}" --record game.keys \
    --trace window.jsonl &
  pid=$!
  window=$(xdotool search --sync --name '^Kelvane$' | head -1)
  xdotool windowfocus --sync "$window"
  wait_for options
  sleep 1.5
  case $ending in
    window-closed)
      xdotool type --delay 150 "MJ,,T"
      sleep 2.3
      ./close_window "$window"
      ;;
    signal)
      xdotool type --delay 150 "MJ.."
      sleep 2.7
      kill -TERM "$pid"
      ;;
    answered-no)
      until grep -qs matchEnd window.jsonl.part window.jsonl; do sleep 0.2; done
      sleep 1
      # x ends the taunt; the race-again question takes only a key pressed once it has
      # shown for a second of game time (an eighth of a second here).
      xdotool key x
      sleep 1
      xdotool key n
      ;;
  esac
  status=0
  timeout 60 tail --pid="$pid" -f /dev/null || status=124
  wait "$pid" || status=$?
  replayed=0
  "$binary" --headless --replay game.keys --trace replay.jsonl >/dev/null 2>&1 || replayed=$?
  same=1
  grep -q "{end $ending $status" game.keys && [ "$replayed" -eq "$status" ] &&
    cmp -s window.jsonl replay.jsonl && same=0
  check "$ending" $same "the window (status $status) recorded $(tail -n 1 game.keys); the replay ends there (status $replayed) with the window's trace"
  [ "$same" -eq 0 ] || tail -n 5 game.keys
done

# The display itself goes away in mid race: one line, status 1, and the outputs written whole,
# the recording saying where the game stopped.
rm -f window.jsonl game.keys at-loss.txt
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
read -r -t 10 number <&"$fd" || number=""
exec {fd}>&-
if [ -n "$number" ]; then
  DISPLAY=":$number" SDL_AUDIODRIVER=dummy "$binary" --speed 8 --seed 4 --mode 2 --length 0 \
    --difficulty 9 --no-instructions --record game.keys --trace window.jsonl \
    --text-dump at-loss.txt 2>stderr.txt &
  pid=$!
  wait_for options
  sleep 2
  kill "$xvfb"
  status=0
  timeout 60 tail --pid="$pid" -f /dev/null || status=124
  wait "$pid" || status=$?
  whole=1
  [ "$status" -eq 1 ] && [ "$(wc -l <stderr.txt)" -eq 1 ] && grep -q "lost the connection" stderr.txt &&
    grep -q "{end failed 1 " game.keys && [ -s at-loss.txt ] && [ -s window.jsonl ] &&
    [ "$(tail -c 1 window.jsonl)" = "" ] &&
    whole=0
  check lost-display $whole "the display gone, the game ends with status $status, saying: $(cat stderr.txt)"
else
  check lost-display 1 "a display of its own could not be started"
fi

# Another client destroys the window in mid race (xdotool windowclose): the display refuses
# the game's next request on it (BadWindow, or BadDrawable for its picture), and the game ends
# as when the display goes away.
rm -f window.jsonl game.keys at-loss.txt stderr.txt
SDL_AUDIODRIVER=dummy "$binary" --speed 8 --seed 4 --mode 2 --length 0 --difficulty 9 \
  --no-instructions --record game.keys --trace window.jsonl --text-dump at-loss.txt \
  2>stderr.txt &
pid=$!
window=$(xdotool search --sync --name '^Kelvane$' | head -1)
wait_for options
sleep 2
xdotool windowclose "$window"
status=0
timeout 60 tail --pid="$pid" -f /dev/null || status=124
wait "$pid" || status=$?
whole=1
[ "$status" -eq 1 ] && [ "$(wc -l <stderr.txt)" -eq 1 ] && grep -qE "lost the window on the display: Bad(Window|Drawable)" stderr.txt &&
  grep -q "{end failed 1 " game.keys && [ -s at-loss.txt ] && [ -s window.jsonl ] &&
  [ "$(tail -c 1 window.jsonl)" = "" ] &&
  whole=0
check window-destroyed $whole "the window destroyed, the game ends with status $status, saying: $(cat stderr.txt)"

[ "$failures" -eq 0 ]
