#!/usr/bin/env bash
# Takes the README's picture of a race in the window: a watch race under a virtual X display,
# photographed a few seconds after the start.
# Usage: tools/generate/race_screenshot.sh KELVANE OUT.png   (docs/race-window.png)
set -euo pipefail
kelvane=$1
out=$2
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x960x24" "$0" "$@"
fi
"$kelvane" --seed 3 --mode 2 --length 5 --difficulty 9 --no-instructions --speed 3 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
xdotool search --sync --name Kelvane >/dev/null
sleep 10
import -window root "$out"
