#!/usr/bin/env bash
# Builds the fuzz targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer) and runs
# each one on its corpus, several at once. Run scripts/fuzz.sh --help for its options.
set -euo pipefail
cd "$(dirname "$0")/.."

# The targets: one fuzz/<target>_fuzz.cpp each.
known=()
for f in fuzz/*_fuzz.cpp; do
  f=${f#fuzz/}
  known+=("${f%_fuzz.cpp}")
done

usage() {
  cat <<EOF_USAGE
Usage: scripts/fuzz.sh [--minutes N] [--jobs J] [--build DIR] [--seed S] [target...]
Builds the fuzz targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer) and runs
each one on its corpus, several at once. Every input kept in fuzz/crashes/<target>/ is
replayed first: each is a fault found once and mended since.

  --minutes N   how long each target runs; a fraction is fine (0.5, 30 seconds, unless given)
  --jobs J      targets run at once (6)
  --build DIR   the build folder (build-fuzz)
  --seed S      where every target starts its random walk: a run follows the same inputs as
                an earlier one with that seed for as long as both last (CI uses this);
                without it (or with 0) each run takes a new seed and goes where none has been

New inputs found go to a working copy of the corpus, never into the repository; a crash, hang
or sanitizer report is kept in DIR/fuzz-findings/<target>/ and ends the script with status 1.

Targets (all of them unless named): ${known[*]}
EOF_USAGE
}

minutes=0.5
jobs=6
build=build-fuzz
seed=0
targets=()
needs() {
  [ "$2" -ge 2 ] || { echo "fuzz.sh: $1 needs a value (see --help)" >&2; exit 2; }
}
while [ $# -gt 0 ]; do
  case "$1" in
    --minutes) needs "$1" $#; minutes="$2"; shift 2 ;;
    --jobs) needs "$1" $#; jobs="$2"; shift 2 ;;
    --build) needs "$1" $#; build="$2"; shift 2 ;;
    --seed) needs "$1" $#; seed="$2"; shift 2 ;;
    -h|--help) usage; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
case "$seed" in
  ''|*[!0-9]*) echo "fuzz.sh: --seed takes a whole number, not $seed" >&2; exit 2 ;;
esac
case "$jobs" in
  ''|*[!0-9]*|0) echo "fuzz.sh: --jobs takes a whole number from 1, not $jobs" >&2; exit 2 ;;
esac
if ! awk -v m="$minutes" 'BEGIN { exit !(m ~ /^[0-9]*\.?[0-9]+$/ && m > 0) }'; then
  echo "fuzz.sh: --minutes takes a number above 0, not $minutes" >&2
  exit 2
fi
for t in "${targets[@]}"; do
  case " ${known[*]} " in
    *" $t "*) ;;
    *) echo "fuzz.sh: no fuzz target $t; the targets are: ${known[*]}" >&2; exit 2 ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=("${known[@]}")
seconds=$(awk -v m="$minutes" 'BEGIN { s = int(m * 60); print (s < 1 ? 1 : s) }')

mkdir -p "$build"
if ! { CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
         -DKELVANE_FUZZ=ON -DKELVANE_WINDOW=OFF -DKELVANE_TESTS=OFF -DKELVANE_WERROR=OFF &&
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
