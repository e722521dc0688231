#!/usr/bin/env bash
# The skipper's guide beside the picture, under a virtual X display. A recorded game typed into
# the window (--keys), once at a first start (no settings: the guide shows) and once with
# guide=0 in window.conf, is the same game: at the race's end both windows show the pixels of
# the headless screenshot, and they write the same trace and the same recording, whose
# headless replays sound the same, as the windows' own sound does (the same tones; a window's
# silences follow the host's clock). The window with the guide is the window without it and
# the panel; F2 hides the panel, the window giving up its width and the picture staying as it
# was, and F2 again shows it. A replay shows the guide too, paused mid race for a screenshot of
# the window, kept with the guide's text at that moment in $KELVANE_GUIDE_SHOTS (if set).
#
# Usage: tools/checks/window_guide_check.sh [path/to/kelvane]   (needs xvfb, xdotool, imagemagick)
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
binary=$(realpath "${1:-$repo/build/kelvane}")
if [ -z "${KELVANE_GUIDE_CHECK_INNER:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1200x24" env KELVANE_GUIDE_CHECK_INNER=1 "$0" "$binary"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export SDL_AUDIODRIVER=dummy
failures=0
# shellcheck source=tools/checks/window_check_lib.sh
. "$repo/tools/checks/window_check_lib.sh"
make_close_window

# Takes window pictures into $1 until one shows the pixels of $2 (which also steps over the
# blinks of the text cursor), for at most 60 s.
picture_of() {
  local deadline=$((SECONDS + 60))
  while [ "$SECONDS" -lt "$deadline" ]; do
    window_picture "$1"
    [ "$(pixels_differ "$1" "$2")" -eq 0 ] && return 0
    sleep 0.2
  done
  return 1
}

# The window's width.
window_width() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  echo "$WIDTH"
}

# The tones in a WAV file: its samples that sound and the times they change sign.
tones() {
  od -An -v -td2 -w2 -j44 "$1" | awk '
    $1 != 0 { sounding++; if (last != 0 && ($1 > 0) != (last > 0)) flips++; last = $1 }
    END { print sounding + 0, flips + 0 }'
}

# Whether two "sounding flips" pairs agree within a thousandth.
same_tones() {
  awk -v a="$1" -v b="$2" 'BEGIN {
    split(a, x, " "); split(b, y, " ")
    for (i = 1; i <= 2; i++) {
      d = x[i] - y[i]; if (d < 0) d = -d
      if (x[i] == 0 || d > x[i] / 1000) exit 1
    }
  }'
}

# The solo recording without its answer to "race again": the game waits for it at the end.
{
  head -n -2 "$repo/tests/recordings/solo.keys"
  echo "5x"
} >short.keys
"$binary" --headless --keys short.keys --screenshot headless.png 2>/dev/null || true

for shown in 1 0; do
  export XDG_CONFIG_HOME=$work/config-$shown
  mkdir -p "$XDG_CONFIG_HOME/kelvane"
  [ "$shown" -eq 0 ] && echo "guide=0" >"$XDG_CONFIG_HOME/kelvane/window.conf"
  guide=$shown
  "$binary" --keys short.keys --speed 20 --trace "trace-$shown.jsonl" --wav "sound-$shown.wav" \
    --record "game-$shown.keys" &
  pid=$!
  window=$(xdotool search --sync --name '^Kelvane$' | head -1)
  widths[shown]=$(window_width)
  until grep -qs '"matchEnd"' "trace-$shown.jsonl.part" "trace-$shown.jsonl"; do sleep 0.2; done
  same=1
  picture_of "end-$shown.png" headless.png && same=0
  check "guide-$shown" $same "the race's end shows the headless screenshot's pixels"
  if [ "$shown" -eq 1 ]; then
    import -window "$window" window-race-end.png
    # F2 hides the panel: the window loses its width, the picture stays the same.
    xdotool key F2
    sleep 1
    guide=0
    hidden=$(window_width)
    same=1
    [ "$hidden" -lt "${widths[1]}" ] && picture_of hidden.png headless.png && same=0
    check f2-hides $same "F2 hides the guide: the window ${widths[1]} then $hidden wide, the same picture"
    xdotool key F2
    sleep 1
    guide=1
    same=1
    [ "$(window_width)" -eq "${widths[1]}" ] && picture_of shown-again.png headless.png && same=0
    check f2-shows $same "F2 again shows it, the window as wide as before"
  fi
  ./close_window "$window"
  status=0
  wait "$pid" || status=$?
  check "guide-$shown" "$status" "closed at the race's end, status $status"
done

panel=$((widths[1] - widths[0]))
check layout "$([ "$panel" -eq $((960 / 2)) ]; echo $?)" \
  "the window with the guide is ${widths[1]} wide, without it ${widths[0]}: the panel is $panel"
check trace "$(cmp -s trace-1.jsonl trace-0.jsonl; echo $?)" "the same trace with the guide and without"
# The recordings up to the wait at the end, which lasts as long as the check takes.
check record "$(cmp -s <(head -n -2 game-1.keys) <(head -n -2 game-0.keys); echo $?)" \
  "the same recording with the guide and without"
for shown in 1 0; do
  "$binary" --headless --replay "game-$shown.keys" --wav "replayed-$shown.wav" >/dev/null
done
check sound "$(cmp -s replayed-1.wav replayed-0.wav; echo $?)" \
  "the recordings replayed headless sound the same"
a=$(tones sound-1.wav)
b=$(tones sound-0.wav)
check sound "$(same_tones "$a" "$b"; echo $?)" \
  "the windows sounded the same tones (sounding samples and sign changes: $a and $b)"

# A replay shows the guide; paused in mid race, the window with it, and the guide's text then.
export XDG_CONFIG_HOME=$work/config-replay
guide=1
"$binary" --replay "$repo/tests/recordings/solo.keys" --speed 2 --trace replay.jsonl \
  --guide-dump window-guide.txt &
pid=$!
window=$(xdotool search --sync --name '^Kelvane$' | head -1)
xdotool windowfocus --sync "$window"
until [ "$(cat replay.jsonl.part replay.jsonl 2>/dev/null | grep -c '"raceClock"')" -ge 240 ]; do
  sleep 0.1
done
xdotool key space
settled_picture paused.png 60 >/dev/null || true
import -window "$window" window-guide.png
./close_window "$window"
wait "$pid" || true
shown=1
grep -q "sailed by you" window-guide.txt && [ "$(sed -n 3p window-guide.txt | grep -c 'sailed by you')" -eq 1 ] &&
  shown=0
check replay "$shown" "a replay shows the guide, the player's yacht first"

if [ -n "${KELVANE_GUIDE_SHOTS:-}" ]; then
  mkdir -p "$KELVANE_GUIDE_SHOTS"
  cp window-guide.png window-guide.txt window-race-end.png "$KELVANE_GUIDE_SHOTS/"
  echo "kept the screenshots in $KELVANE_GUIDE_SHOTS"
fi
[ "$failures" -eq 0 ] && echo "window guide check passed" || echo "window guide check: $failures failed"
exit "$failures"
