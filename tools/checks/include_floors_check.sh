#!/usr/bin/env bash
# Checks that every #include of the game's own headers runs downward: a room may include its
# own headers and those of the floors below it, never a room of its own floor or of a floor
# above. The floors, lowest first (docs/ARCHITECTURE.md draws them):
#
# Usage: tools/checks/include_floors_check.sh [SOURCE_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"

floors=(
  "host platform"                               # plain helpers; the virtual PC
  "model"                                       # the race state and the course's geometry
  "rules"                                       # right of way, marks, incidents
  "sailing"                                     # wind, boats, commands, the skipper
  "screen"                                      # the game's screens and the one Game
  "flow"                                        # the program's flow and the trace
  "input guide chart"                           # key scripts and recordings; the guide; charts
  "session"                                     # one game session
  "net"                                         # two machines: messages, the link, lockstep
  "backends/controls backends/headless desktop" # what the front ends share
  "backends/sdl backends/web"                   # the window and the page
  "app server"                                  # the program's library; the server to meet at
  "tools bench fuzz tests"                      # programs, benchmarks, fuzz targets, tests
)

declare -A floor_of
for f in "${!floors[@]}"; do
  for room in ${floors[$f]}; do floor_of[$room]=$f; done
done

# The room of a path: its longest leading folder that names a room.
room_of() {
  local dir=$1
  while [ -n "$dir" ] && [ "$dir" != . ]; do
    if [ -n "${floor_of[$dir]+set}" ]; then
      printf '%s' "$dir"
      return
    fi
    dir=$(dirname "$dir")
  done
}

status=0
while IFS= read -r file; do
  from=$(room_of "$(dirname "$file")")
  if [ -z "$from" ]; then
    echo "$file: in no room of the floors; add its folder to $0" >&2
    status=1
    continue
  fi
  while IFS=: read -r line header; do
    to=$(room_of "$(dirname "$header")")
    [ -n "$to" ] || continue  # a header of no room (a generated one, a system one)
    [ "$to" = "$from" ] && continue
    if [ "${floor_of[$to]}" -ge "${floor_of[$from]}" ]; then
      echo "$file:$line: includes $header: $to is not below $from" >&2
      status=1
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
    sed 's/^\([0-9]*\):[^"]*"\([^"]*\)".*/\1:\2/' || true)
done < <(git ls-files '*.cpp' '*.h' | grep -v '^\(build\|third_party\)/' || true)

if [ "$status" -eq 0 ]; then echo "every include runs downward"; fi
exit "$status"
