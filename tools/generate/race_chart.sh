#!/usr/bin/env bash
# Draws the README's race chart, docs/race-chart.png: the chart of a fixed watch race, sailed
# headless (seed 40, game length 1: a short race of about 190 passes in which the lead changes
# at the second mark and the finish is close). The game needs kelvane-chart beside it (built
# when cairo is found).
#
# Usage: tools/generate/race_chart.sh [path/to/kelvane] [OUT.png]
#   (defaults: build/kelvane and docs/race-chart.png of this repository)
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
binary=${1:-$repo/build/kelvane}
out=${2:-$repo/docs/race-chart.png}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# No keys: the run stops at the first key the race end asks for, after the chart is drawn.
"$binary" --headless --seed 40 --mode 2 --length 1 --difficulty 5 --no-instructions \
  --chart "$work/race-chart.png"
[ -s "$work/race-chart.png" ] || { echo "race_chart.sh: no chart was drawn" >&2; exit 1; }
mv "$work/race-chart.png" "$out"
echo "wrote $out"
