#!/usr/bin/env bash
# Checks under a virtual X display that the window at 700x420, 1000x700 and 1280x984 loses no
# row or column of the picture: on the seed question's screen, every lit pixel between two dark
# ones in its row (or its column) shows as a peak in the pixels of the window it covers, at
# least half as bright as its share of a window pixel, and every dark one between two lit ones
# as a dip; the screenshots are kept in $KELVANE_WINDOW_CHECK_DIR when it is set.
#
# Usage: tools/checks/window_sizes_check.sh [path/to/kelvane]   (needs xvfb, xdotool, imagemagick)
set -euo pipefail

binary=$(realpath "${1:-build/kelvane}")
lib=$(cd "$(dirname "$0")" && pwd)/window_check_lib.sh
if [ -z "${KELVANE_WINDOW_CHECK_INNER:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1200x24" env KELVANE_WINDOW_CHECK_INNER=1 "$0" "$binary"
fi
work=${KELVANE_WINDOW_CHECK_DIR:-$(mktemp -d)}
mkdir -p "$work"
[ -z "${KELVANE_WINDOW_CHECK_DIR:-}" ] && trap 'rm -rf "$work"' EXIT
cd "$work"
export XDG_CONFIG_HOME=$work/config
failures=0
# shellcheck source=tools/checks/window_check_lib.sh
. "$lib"

"$binary" --headless --type "Y" --screenshot picture.png
convert picture.png -colorspace gray -depth 8 gray:picture.gray

# With the skipper's guide beside the picture and without it.
for run in 0:700x420 0:1000x700 0:1280x984 1:700x420 1:1280x984; do
  guide=${run%%:*} size=${run#*:}
  w=${size%x*} h=${size#*x}
  mkdir -p config/kelvane
  printf 'width=%s\nheight=%s\nguide=%s\n' "$w" "$h" "$guide" >config/kelvane/window.conf
  SDL_AUDIODRIVER=dummy "$binary" --type "Y" &
  pid=$!
  window=$(xdotool search --sync --name '^Kelvane$' | head -1)
  sleep 3  # the title tune, then the seed question
  eval "$(xdotool getwindowgeometry --shell "$window")"
  scale=$((WIDTH / 640))
  [ "$scale" -lt 1 ] && scale=1
  [ "$scale" -gt 4 ] && scale=4
  aw=$WIDTH ah=$((HEIGHT - 12 * scale))
  [ "$guide" -eq 1 ] && aw=$((aw - ah / 2))  # the panel takes the right of the window
  bw=$aw bh=$ah
  if [ $((bw * 3)) -le $((bh * 4)) ]; then bh=$((bw * 3 / 4)); else bw=$((bh * 4 / 3)); fi
  x=$(((aw - bw) / 2)) y=$(((ah - bh) / 2))
  [ "$guide" -eq 1 ] && x=0
  import -window root root.png
  convert root.png -crop "${bw}x${bh}+$((X + x))+$((Y + y))" +repage "window-$guide-$size.png"
  convert "window-$guide-$size.png" -colorspace gray -depth 8 gray:shown.gray
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  result=$(python3 - "$bw" "$bh" <<'CODE'
import sys
W, H = 640, 200
bw, bh = int(sys.argv[1]), int(sys.argv[2])
pic = open('picture.gray', 'rb').read()
shown = open('shown.gray', 'rb').read()
lit = lambda x, y: pic[y * W + x] > 127
at = lambda x, y: shown[y * bw + x]
def span(i, n, size):  # the pixels shown that picture pixel i covers, even in part
    return range(i * size // n, ((i + 1) * size - 1) // n + 1)
def middle(i, n, size):
    return (2 * i + 1) * size // (2 * n)
lost = []
checked = 0
for across in (True, False):
    n, size = (W, bw) if across else (H, bh)
    least = 255 * min(size, n) // n // 2 - 8
    for y in range(1, H - 1):
        for x in range(1, W - 1):
            a, b = ((x - 1, y), (x + 1, y)) if across else ((x, y - 1), (x, y + 1))
            c = lit(x, y)
            if lit(*a) == c or lit(*b) == c:
                continue
            # The other way, the pixel's neighbours are as it is, so the line is all of it there.
            o = ((x, y - 1), (x, y + 1)) if across else ((x - 1, y), (x + 1, y))
            if lit(*o[0]) != c or lit(*o[1]) != c:
                continue
            checked += 1
            if across:
                v = [at(k, middle(y, H, bh)) for k in span(x, W, bw)]
            else:
                v = [at(middle(x, W, bw), k) for k in span(y, H, bh)]
            ok = max(v) >= least if c else min(v) <= 255 - least
            if not ok:
                lost.append(('column' if across else 'row') + ' %d at %s %d' % (x if across else y, 'row' if across else 'column', y if across else x))
print(len(lost), checked, '; '.join(lost[:5]))
CODE
)
  read -r lost checked examples <<<"$result"
  check "window $size, guide $guide" "$([ "$lost" -eq 0 ] && [ "$checked" -gt 100 ]; echo $?)" \
    "picture ${bw}x${bh}: $checked lone lit or dark pixels of a row or column, $lost lost ${examples:-}"
done
[ "$failures" -eq 0 ] || exit 1
