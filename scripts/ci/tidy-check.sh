#!/usr/bin/env bash
# clang-tidy over the sources of the game's libraries, with the checks of the repository's
# .clang-tidy (which says why each is in), from the compile commands of a configured build
# (CMAKE_EXPORT_COMPILE_COMMANDS is on). Prints each finding once, as FILE:LINE: CHECK: MESSAGE
# (a finding in a header is found again by every source that includes it), and fails when
# there is one. The programs (tools, bench, fuzz, tests) are not held to it.
#
# Usage: scripts/ci/tidy-check.sh [BUILD_DIR]   (default build-test, the plain build of
#        scripts/test.sh; JOBS=N clang-tidy processes at once, default 8)
set -euo pipefail
cd "$(dirname "$0")/../.."
src=$PWD
build=${1:-build-test}
jobs=${JOBS:-8}
db=$build/compile_commands.json

if ! command -v clang-tidy >/dev/null 2>&1; then
  echo "tidy-check: clang-tidy is missing: scripts/install-deps.sh installs it" >&2
  exit 1
fi
[ -f "$db" ] || { echo "tidy-check: no $db: configure and build $build first" >&2; exit 1; }

# The rooms of the game's libraries (tools/checks/include_floors_check.sh lists the floors).
rooms='host|platform|model|rules|sailing|screen|flow|input|guide|chart|session|net|backends|desktop|app|server'
mapfile -t sources < <(sed -n 's/^  "file": "\(.*\)",\{0,1\}$/\1/p' "$db" |
  grep -E "^$src/($rooms)/" | sort -u)
[ ${#sources[@]} -ne 0 ] || { echo "tidy-check: no sources of the libraries in $db" >&2; exit 1; }

log=$(mktemp)
trap 'rm -f "$log"' EXIT
start=$SECONDS
status=0
printf '%s\0' "${sources[@]}" |
  xargs -0 -n 4 -P "$jobs" clang-tidy -p "$build" --quiet \
    --extra-arg=-Wno-unknown-warning-option >"$log" 2>&1 || status=$?
took=$((SECONDS - start))

# One line a finding, in the source tree only, without the column.
findings=$(grep -E "^$src/[^ ]+:[0-9]+:[0-9]+: (warning|error): " "$log" |
  sed -E "s#^$src/##; s#^([^:]+):([0-9]+):[0-9]+: (warning|error): (.*) \[([^]]+)\]\$#\1:\2: \5: \4#" |
  sort -u -t: -k1,1 -k2,2n -k3 || true)
if [ -n "$findings" ]; then
  printf '%s\n' "$findings"
  echo "clang-tidy: $(wc -l <<<"$findings") findings in ${#sources[@]} sources (${took} s)" >&2
  exit 1
fi
if [ "$status" -ne 0 ]; then
  # No finding, yet clang-tidy failed: a source that does not compile for it, most often.
  cat "$log" >&2
  echo "clang-tidy failed (status $status)" >&2
  exit 1
fi
echo "clang-tidy: no findings in ${#sources[@]} sources (${took} s)"
