#!/usr/bin/env bash
# Checks the window against headless runs under a virtual X display: at three waiting screens
# the window shows exactly the pixels of a headless --screenshot of the same keys, the waiting
# program stays near 0% CPU, and closing the window ends it with status 0 and its dumps. In a
# race, F10 runs fast, F9 stops and resumes the race and F1 shows and hides the help; F11
# shows the whole picture full screen.
#
# Usage: tools/checks/window_check.sh [path/to/kelvane]   (needs xvfb, xdotool and imagemagick)
set -euo pipefail

binary=$(realpath "${1:-build/kelvane}")
lib=$(cd "$(dirname "$0")" && pwd)/window_check_lib.sh
if [ -z "${KELVANE_WINDOW_CHECK_INNER:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1200x24" env KELVANE_WINDOW_CHECK_INNER=1 "$0" "$binary"
fi

work=${KELVANE_WINDOW_CHECK_DIR:-$(mktemp -d)}
mkdir -p "$work"
[ -z "${KELVANE_WINDOW_CHECK_DIR:-}" ] && trap 'rm -rf "$work"' EXIT
cd "$work"
export XDG_CONFIG_HOME=$work/config  # never the user's own window settings
failures=0
hz=$(getconf CLK_TCK)
# shellcheck source=tools/checks/window_check_lib.sh
. "$lib"

# CPU share of process $1 over $2 seconds, in percent, from its /proc ticks.
cpu_percent() {
  local t0 t1
  t0=$(awk '{print $14 + $15}' "/proc/$1/stat")
  sleep "$2"
  t1=$(awk '{print $14 + $15}' "/proc/$1/stat")
  awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s="$2" 'BEGIN { printf "%.1f", (b - a) / hz / s * 100 }'
}

# Compares the window with a headless run of the same keys. The window plays at real pace, so
# shots are taken until one matches exactly (which also steps over the blinks of the text
# cursor) or a minute has passed.
# With $3 = full, the window is full screen.
compare_with_headless() {
  local name=$1 keys=$2 best=999999 diff deadline=$((SECONDS + 60))
  "$binary" --headless --type "$keys" --screenshot "headless-$name.png"
  while [ "$SECONDS" -lt "$deadline" ]; do
    window_picture "window-$name.png" "${3:-}"
    diff=$(pixels_differ "window-$name.png" "headless-$name.png")
    [ "$diff" -lt "$best" ] && best=$diff
    [ "$best" -eq 0 ] && break
    sleep 0.25
  done
  if [ "$best" -eq 0 ]; then
    echo "ok   $name: window and headless screenshot are the same 640x200 pixels"
  else
    echo "FAIL $name: at best $best pixels differ"
    failures=$((failures + 1))
  fi
}

# The text cursor blinks: some shots show the screen as headless draws it, others the same
# with the underline of one cell (8x2 pixels) inverted.
check_cursor_blinks() {
  local off=0 on=0 diff
  for shot in $(seq 12); do
    window_picture "window-blink.png"
    diff=$(compare -metric AE "window-blink.png" "headless-$1.png" null: 2>&1 || true)
    diff=$(printf '%.0f' "${diff%% *}")
    [ "$diff" -eq 0 ] && off=$((off + 1))
    [ "$diff" -eq 16 ] && on=$((on + 1))
    sleep 0.1
  done
  if [ "$off" -gt 0 ] && [ "$on" -gt 0 ]; then
    echo "ok   $1: the text cursor blinks ($on shots with it, $off without)"
  else
    echo "FAIL $1: no blinking cursor ($on shots with it, $off without)"
    failures=$((failures + 1))
  fi
}

check_idle() {
  local pct
  pct=$(cpu_percent "$pid" 5)
  if awk -v p="$pct" -v limit="${KELVANE_CPU_LIMIT:-3.0}" 'BEGIN { exit !(p < limit) }'; then
    echo "ok   $1: ${pct}% CPU while waiting for a key"
  else
    echo "FAIL $1: ${pct}% CPU while waiting for a key"
    failures=$((failures + 1))
  fi
}

SDL_AUDIODRIVER=dummy "$binary" --screenshot at-close.png --text-dump at-close.txt &
pid=$!
window=$(xdotool search --sync --name '^Kelvane$' | head -1)
xdotool windowfocus --sync "$window"
sleep 2  # the title tune and the question

compare_with_headless title ""
check_idle title

# The seed is typed on a line with a blinking text cursor.
xdotool type "Y"
compare_with_headless seed-line "Y"
check_cursor_blinks seed-line
check_idle seed-line
# Ctrl+D is one key (code 4, which the line ignores), never also a typed "d".
xdotool key ctrl+d
compare_with_headless seed-line-ctrl-d "Y{Ctrl-D}"
xdotool type --delay 80 "4242"
xdotool key Return
compare_with_headless course-map "Y4242{Enter}"

# Each key only once the game waits for it: keys typed while a screen is drawn may be
# flushed by the game.
xdotool type "x"
compare_with_headless instructions-question "Y4242{Enter}x"
check_idle instructions-question
xdotool type "N"
compare_with_headless options "Y4242{Enter}xN"
check_idle options
# Full screen shows the whole picture on the whole screen, also with no window manager to make
# the window as large as the screen; the status shows over a corner for a few seconds.
xdotool key F11
compare_with_headless options-full-screen "Y4242{Enter}xN" full
eval "$(xdotool getwindowgeometry --shell "$window")"
check full-screen-size "$([ "$WIDTH" -eq 1920 ] && [ "$HEIGHT" -eq 1200 ]; echo $?)" \
  "the window covers the screen (${WIDTH}x${HEIGHT})"
xdotool key F11
compare_with_headless options-window-again "Y4242{Enter}xN"

# Closing the window ends the program cleanly: status 0 and the dumps written. There is no
# window manager under Xvfb, so a small helper asks the window to close as one would.
make_close_window
./close_window "$window"
status=0
wait "$pid" || status=$?
if [ "$status" -eq 0 ] && [ -s at-close.png ] && grep -q "SELECTION OF PLAY OPTIONS" at-close.txt; then
  echo "ok   close: status 0, dumps written"
else
  echo "FAIL close: status $status"
  failures=$((failures + 1))
fi

# Ctrl+C in the terminal ends the game cleanly too, with the status of SIGINT (job control
# keeps SIGINT as it is in a terminal).
set -m
SDL_AUDIODRIVER=dummy "$binary" --text-dump at-interrupt.txt &
pid=$!
set +m
xdotool search --sync --name '^Kelvane$' >/dev/null
sleep 1
kill -INT "$pid"
status=0
wait "$pid" || status=$?
if [ "$status" -eq 130 ] && grep -q "KELVANE" at-interrupt.txt; then
  echo "ok   interrupt: status 130, dumps written"
else
  echo "FAIL interrupt: status $status"
  failures=$((failures + 1))
fi

# A watch race: F10 held runs the course map fast, F9 stops the race where it is and starts it
# again, F1 shows the help over the stopped race and hides it.
SDL_AUDIODRIVER=dummy "$binary" --seed 5 --mode 2 --length 0 --difficulty 0 --no-instructions &
pid=$!
window=$(xdotool search --sync --name '^Kelvane$' | head -1)
xdotool windowfocus --sync "$window"
start=$SECONDS
xdotool keydown F10
sleep 4
xdotool keyup F10
sleep 1
# The course map takes about 11 seconds at normal pace; fast forward shows the race sooner.
"$binary" --headless --seed 5 --mode 2 --length 0 --difficulty 0 --no-instructions \
  --max-passes 1 --screenshot race-start.png || true
window_picture race-now.png
differ=$(pixels_differ race-now.png race-start.png)
check fast-forward "$([ "$differ" -lt 3000 ]; echo $?)" \
  "the race screen after $((SECONDS - start)) s with F10 held ($differ pixels from its first pass)"
sleep 1
xdotool key F9
sleep 0.5
window_picture paused-1.png
sleep 2
window_picture paused-2.png
check pause "$(pixels_differ paused-1.png paused-2.png)" "the race stands still while paused"
xdotool key F1
sleep 0.5
window_picture help.png
differ=$(pixels_differ help.png paused-2.png)
check help-shown "$([ "$differ" -gt 10000 ]; echo $?)" "F1 shows the help ($differ pixels differ)"
xdotool key F1
sleep 0.5
window_picture help-gone.png
check help-hidden "$(pixels_differ help-gone.png paused-2.png)" "F1 again hides it"
xdotool key F9
sleep 2
window_picture resumed.png
differ=$(pixels_differ resumed.png paused-2.png)
check resume "$([ "$differ" -gt 0 ]; echo $?)" "F9 again lets the race go on ($differ pixels moved)"
kill "$pid"
wait "$pid" || true

[ "$failures" -eq 0 ] && echo "window check passed" || echo "window check: $failures failed"
exit "$failures"
