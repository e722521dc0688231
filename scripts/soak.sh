#!/usr/bin/env bash
# The soak: N headless races back to back under AddressSanitizer and UndefinedBehaviorSanitizer,
# many to a process. Run scripts/soak.sh --help for its options.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  cat <<'EOF_USAGE'
Usage: scripts/soak.sh --races N [--jobs J] [--seed S] [--max-passes P] [--chart-seed SEED]
                       [--build DIR]
Plays N headless races back to back under AddressSanitizer and UndefinedBehaviorSanitizer:
watch races over many seeds and all ten game lengths, one- and two-player races with keys in
seeded random bursts, and games that race again in one process, many to a process.

Prints the endings by outcome code, the runs that reached the pass limit and the longest
race; exits 1 on any crash, hang, sanitizer report or growth of the heap from game to game.

  --races N         how many races (200 unless given)
  --jobs J          processes at once (6)
  --seed S          the seed of the soak's own choices (1)
  --max-passes P    the race pass at which a run is stopped (1500)
  --chart-seed SEED draw the chart of that race at the end (or print the command that
                    plays it)
  --build DIR       the build folder (build-soak); a new one is built optimized, an
                    existing one keeps its build type
EOF_USAGE
}

build=build-soak
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build)
      [ $# -ge 2 ] || { echo "soak.sh: --build needs a folder" >&2; exit 2; }
      build="$2"; shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) args+=("$1"); shift ;;
  esac
done
# A folder of its own is built optimized; an existing one (CI's sanitizer build) keeps its type.
# Warnings never stop a soak: they are errors in CI's own builds (scripts/test.sh).
type=()
[ -f "$build/CMakeCache.txt" ] || type=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
mkdir -p "$build"
if ! { cmake -S . -B "$build" "${type[@]}" -DKELVANE_SANITIZE=ON -DKELVANE_WERROR=OFF &&
       cmake --build "$build" -j"$(nproc)" --target kelvane kelvane_soak; } \
       >"$build/soak-build.log" 2>&1; then
  tail -30 "$build/soak-build.log" >&2
  echo "soak.sh: the soak driver did not build" >&2
  exit 1
fi
exec python3 tools/soak/soak.py --driver "$build/kelvane_soak" --kelvane "$build/kelvane" \
  --suppressions "$PWD/tests/lsan.supp" "${args[@]}"
