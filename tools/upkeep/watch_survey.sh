#!/usr/bin/env bash
# Sails many watch races headless and counts how they end: finishes (code 1, 2), collision
# protests (11, 12), boundary protests (21, 22), capsizes (31, 32), and races still going after
# the pass limit ("unended").
# Usage: tools/upkeep/watch_survey.sh BINARY [SEEDS] [MAX_PASSES] [CHART_SEED]
# With CHART_SEED, the races of that seed (one per game length) are drawn as race charts at the
# end, so that an odd ending can be looked at.
set -euo pipefail
bin=${1:?binary}
seeds=${2:-300}
limit=${3:-3000}
chart_seed=${4:-}
out=$(mktemp -d)
for length in 0 1 2 3 4 5 6 7 8 9; do
  for seed in $(seq 1 "$seeds"); do echo "$length $seed"; done
done | xargs -P "$(nproc)" -n 2 sh -c '
  t="'"$out"'/$0_$1.jsonl"
  "'"$bin"'" --headless --seed "$1" --mode 2 --length "$0" --difficulty 9 --no-instructions \
    --type "" --max-passes '"$limit"' --trace "$t" >/dev/null 2>&1
  status=$?
  code=$(grep -o "\"outcomeCode\":[0-9]*" "$t" | cut -d: -f2)
  echo "$0 $1 $status ${code:-unended}"' > "$out/results.txt"
echo "endings over $(wc -l < "$out/results.txt") races (length, count):"
awk '{print $4}' "$out/results.txt" | sort | uniq -c | sort -rn
echo "unended races (length seed):"
awk '$4 == "unended" {print $1, $2}' "$out/results.txt" | head -20
if [ -n "$chart_seed" ]; then
  for length in 0 1 2 3 4 5 6 7 8 9; do
    t="$out/${length}_${chart_seed}.jsonl"
    [ -s "$t" ] || continue
    "$bin" --chart "$out/chart-length${length}-seed${chart_seed}.png" --from-trace "$t" &&
      echo "chart: $out/chart-length${length}-seed${chart_seed}.png"
  done
fi
echo "results in $out/results.txt"
