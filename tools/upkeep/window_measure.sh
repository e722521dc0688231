#!/usr/bin/env bash
# Measures the window under a virtual X display: peak resident memory (VmHWM) and CPU share
# from /proc ticks over a stretch of a watch race at normal pace and of a question waiting.
#
# Usage: tools/upkeep/window_measure.sh [path/to/kelvane] [seconds]   (needs xvfb and xdotool)
set -euo pipefail

binary=$(realpath "${1:-build/kelvane}")
span=${2:-10}
if [ -z "${KELVANE_MEASURE_INNER:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1200x24" env KELVANE_MEASURE_INNER=1 "$0" "$binary" "$span"
fi
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
export XDG_CONFIG_HOME=$config SDL_AUDIODRIVER=dummy
hz=$(getconf CLK_TCK)

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
cpu() {
  local t0 t1
  t0=$(ticks "$1")
  sleep "$span"
  t1=$(ticks "$1")
  awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s="$span" 'BEGIN { printf "%.2f", (b - a) / hz / s * 100 }'
}
report() {  # name pid
  printf '%-10s CPU %s%%  VmHWM %s  threads %s\n' "$1" "$(cpu "$2")" \
    "$(awk '/VmHWM/ {print $2 " " $3}' "/proc/$2/status")" \
    "$(awk '/Threads/ {print $2}' "/proc/$2/status")"
  kill "$2"
  wait "$2" || true
}

"$binary" &
pid=$!
xdotool search --sync --name '^Kelvane$' >/dev/null
sleep 3
report waiting "$pid"

"$binary" --seed 5 --mode 2 --length 9 --difficulty 0 --no-instructions &
pid=$!
xdotool search --sync --name '^Kelvane$' >/dev/null
sleep 20  # past the course map, into the race
report racing "$pid"
