#!/usr/bin/env bash
# Builds the fuzz targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer) and runs
# each one on its corpus, several at once. Every input kept in fuzz/crashes/<target>/ is
# replayed first: each is a fault found once and mended since.
#   scripts/fuzz.sh [--minutes N] [--jobs J] [--build DIR] [--seed S] [target...]
# N may be a fraction (0.5 is 30 seconds; the default). Targets default to all of them. With
# --seed every target starts its random walk from S, so that a run follows the same inputs as
# an earlier one with that seed for as long as both last (CI uses this); without it each run
# takes a new seed (as --seed 0 does) and goes where none has been. New
# inputs found go to a working copy of the corpus, never into the repository; a crash, hang or
# sanitizer report is kept in DIR/fuzz-findings/<target>/ and ends the script with status 1.
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=0.5
jobs=6
build=build-fuzz
seed=0
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --minutes) minutes="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
case "$seed" in
  ''|*[!0-9]*) echo "fuzz.sh: --seed takes a whole number, not $seed" >&2; exit 2 ;;
esac
[ ${#targets[@]} -gt 0 ] || targets=(key_script picture font draw music numbers input_line
                                     command_line game recording chart_trace net_message)
seconds=$(awk -v m="$minutes" 'BEGIN { s = int(m * 60); print (s < 1 ? 1 : s) }')

mkdir -p "$build"
if ! { CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
         -DKELVANE_FUZZ=ON -DKELVANE_WINDOW=OFF -DKELVANE_TESTS=OFF -DKELVANE_WERROR=ON &&
       cmake --build "$build" -j"$jobs" --target $(printf '%s_fuzz ' "${targets[@]}"); } \
       >"$build/fuzz-build.log" 2>&1; then
  tail -30 "$build/fuzz-build.log" >&2
  echo "fuzz.sh: the fuzz targets did not build" >&2
  exit 1
fi

work="$build/fuzz-work"
findings="$build/fuzz-findings"
rm -rf "$work"
mkdir -p "$work" "$findings"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1"

# The faults found before, replayed.
failed=0
for t in "${targets[@]}"; do
  if compgen -G "fuzz/crashes/$t/*" >/dev/null; then
    if ! "$build/fuzz/${t}_fuzz" -runs=1 fuzz/crashes/"$t"/* >"$work/$t.replay.log" 2>&1; then
      echo "fuzz: $t fails again on a kept crash input; see $work/$t.replay.log" >&2
      failed=1
    fi
  fi
done

run_one() {
  local t="$1" build="$2" work="$3" findings="$4" seconds="$5" seed="$6"
  mkdir -p "$work/$t" "$findings/$t"
  cp fuzz/corpus/"$t"/* "$work/$t/" 2>/dev/null || true
  "$build/fuzz/${t}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -seed="$seed" -artifact_prefix="$findings/$t/" "$work/$t" \
    >"$work/$t.log" 2>&1
  echo $? >"$work/$t.status"
}
export -f run_one
printf '%s\n' "${targets[@]}" |
  xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$build" "$work" "$findings" "$seconds" "$seed"

printf '%-14s %12s %8s %10s  %s\n' target executions seconds corpus result
for t in "${targets[@]}"; do
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$t.log" | tail -1)
  took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$work/$t.log" | tail -1)
  files=$(find "$work/$t" -type f | wc -l)
  if [ "$(cat "$work/$t.status")" = 0 ]; then
    result=clean
  else
    result="FOUND: $(grep -m1 -E 'ERROR|property broken|runtime error|timeout' "$work/$t.log" |
      cut -c1-100); input in $findings/$t/"
    failed=1
  fi
  printf '%-14s %12s %8s %10s  %s\n' "$t" "${runs:-?}" "${took:-?}" "$files" "$result"
done
exit $failed
