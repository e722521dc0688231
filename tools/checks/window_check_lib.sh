# Shared by the checks of the window under a virtual X display (window_check.sh,
# window_replay_player_check.sh, window_recorded_end_check.sh, window_guide_check.sh,
# window_pause_pace_check.sh, window_match_end_check.sh, window_match_check.sh and
# window_net_match_check.sh, beside it), which source it. They set `failures` to 0 and `window`
# to the window's id before using these.

check() {  # name condition-status message
  if [ "$2" -eq 0 ]; then
    echo "ok   $1: $3"
  else
    echo "FAIL $1: $3"
    failures=$((failures + 1))
  fi
}

# The window's 4:3 picture box scaled back to 640x200 (one sample from the middle of each
# pixel), written to $1. In a window the status strip (12 pixels tall for each 640 of width,
# at most 4 times) is under the box; full screen ($2 = full) the box fills what fits. While the
# skipper's guide shows (guide=1, as at a first start and in a replay; guide=0 when it is
# hidden), window and full screen alike keep the strip under the box, the box at the left
# edge, and beside it a panel at least half as wide as the box's area is tall. One sample a
# pixel finds each of the picture's pixels only where the box is at least 1280 wide: the checks'
# screens (1920x1200) make it so, with the guide's default window of 1760x984 and full screen.
guide=${guide:-1}
window_picture() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  local w=$WIDTH h=$HEIGHT bw bh x y scale=$((WIDTH / 640))
  [ "$scale" -lt 1 ] && scale=1
  [ "$scale" -gt 4 ] && scale=4
  [ "${2:-}" = full ] && [ "$guide" -eq 0 ] || h=$((h - 12 * scale))
  [ "$guide" -eq 1 ] && w=$((w - h / 2))
  if [ $((w * 3)) -le $((h * 4)) ]; then bw=$w; bh=$((w * 3 / 4)); else bh=$h; bw=$((h * 4 / 3)); fi
  x=$(((w - bw) / 2)) y=$(((h - bh) / 2))
  [ "$guide" -eq 1 ] && x=0
  import -window root root.png
  convert root.png -crop "${bw}x${bh}+$((X + x))+$((Y + y))" +repage \
    -sample '640x200!' -type TrueColor "$1"
}

# Pixels that differ between two pictures.
pixels_differ() {
  local diff
  diff=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
  printf '%.0f' "${diff%% *}"
}

# Takes window pictures into $1 until two in a row 0.4 s apart are the same (the game stands
# still), for at most $2 seconds (30 unless given).
settled_picture() {
  local deadline=$((SECONDS + ${2:-30}))
  window_picture "$1.a.png"
  while [ "$SECONDS" -lt "$deadline" ]; do
    sleep 0.4
    window_picture "$1"
    [ "$(pixels_differ "$1" "$1.a.png")" -eq 0 ] && return 0
    cp "$1" "$1.a.png"
  done
  return 1
}

# Builds ./close_window: `./close_window ID` asks window ID to close, as a window manager's
# close button does (there is no window manager under Xvfb).
make_close_window() {
  cat >close_window.c <<'CODE'
#include <X11/Xlib.h>
#include <stdlib.h>
int main(int argc, char** argv) {
  Display* d = XOpenDisplay(NULL);
  if (d == NULL || argc < 2) return 1;
  XEvent e = {0};
  e.xclient.type = ClientMessage;
  e.xclient.window = (Window)strtoul(argv[1], NULL, 0);
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, e.xclient.window, False, NoEventMask, &e);
  XCloseDisplay(d);
  return 0;
}
CODE
  cc close_window.c -lX11 -o close_window
}
