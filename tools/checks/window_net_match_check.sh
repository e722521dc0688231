#!/usr/bin/env bash
# A networked match in two windows under a virtual X display, over loopback, each skipper's
# race keys typed into its own window with xdotool, both recording. In mid race one side goes:
# killed (SIGKILL), its window closed, or stopped (SIGSTOP), which leaves it silent. The other
# window ends within 6 s with one line naming whose skipper left and status 4, and its
# recording, ending {end peer-left 4 ...}, replays headless to that end (status 4) with the
# window's trace, byte for byte. The window closed ends its own game as a closed window does.
#
# Usage: tools/checks/window_net_match_check.sh [path/to/kelvane]   (needs xvfb and xdotool)
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
binary=$(realpath "${1:-$repo/build/kelvane}")
if [ -z "${KELVANE_NET_MATCH_CHECK_INNER:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1200x24" env KELVANE_NET_MATCH_CHECK_INNER=1 "$0" "$binary"
fi
work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
export XDG_CONFIG_HOME=$work/config  # never the user's own window settings
export SDL_AUDIODRIVER=dummy
failures=0
# shellcheck source=tools/checks/window_check_lib.sh
. "$repo/tools/checks/window_check_lib.sh"
make_close_window

# The window of process $1, once it shows.
window_of() {
  xdotool search --sync --all --pid "$1" --name '^Kelvane' | head -1
}
# Waits until the trace $1 (written as $1.part while the game goes on) holds $2.
wait_for() {
  local deadline=$((SECONDS + 60))
  until grep -qs "$2" "$1.part" "$1"; do
    [ "$SECONDS" -lt "$deadline" ] || { echo "no $2 in $1 in time" >&2; return 1; }
    sleep 0.1
  done
}
# Types $2 into window $1.
type_into() {
  xdotool windowfocus --sync "$1"
  xdotool type --delay 120 "$2"
}

# One match: its host and its guest, each a window; in mid race `$1` (host or guest) is ended
# by `$2` (kill or close).
match() {
  local gone=$1 how=$2 stays
  stays=$([ "$gone" = host ] && echo guest || echo host)
  rm -f ./*.rec ./*.trace ./*.err ./*.part
  "$binary" --host 127.0.0.1:0 --seed 3 --length 2 --difficulty 5 --no-instructions \
    --record host.rec --trace host.trace 2>host.err &
  local host=$!
  pids+=("$host")
  local deadline=$((SECONDS + 20)) address=""
  until [ -n "$address" ] || [ "$SECONDS" -ge "$deadline" ]; do
    address=$(sed -n 's/.*kelvane --join \(.*\)$/\1/p' host.err)
    sleep 0.05
  done
  "$binary" --join "$address" --record guest.rec --trace guest.trace 2>guest.err &
  local guest=$!
  pids+=("$guest")
  local host_window guest_window
  host_window=$(window_of "$host")
  guest_window=$(window_of "$guest")
  wait_for host.trace options
  wait_for guest.trace options
  # Each skipper hoists its sails, and steers a little.
  type_into "$host_window" "MJ"
  type_into "$guest_window" "MJ"
  sleep 1
  type_into "$host_window" ",,"
  type_into "$guest_window" ".."
  sleep 3
  local gone_pid stays_pid
  gone_pid=$([ "$gone" = host ] && echo "$host" || echo "$guest")
  stays_pid=$([ "$gone" = host ] && echo "$guest" || echo "$host")
  local left_at
  left_at=$EPOCHREALTIME
  if [ "$how" = kill ]; then
    kill -9 "$gone_pid"
  elif [ "$how" = stop ]; then
    kill -STOP "$gone_pid"
  else
    ./close_window "$([ "$gone" = host ] && echo "$host_window" || echo "$guest_window")"
  fi
  # When the line shows and when the program ends, from the moment the other side went.
  local status=0 gone_status=0 line_at="" ended_at="" deadline=$((SECONDS + 20))
  while [ "$SECONDS" -lt "$deadline" ]; do
    [ -z "$line_at" ] && grep -qs "left the match" "$stays.err" && line_at=$EPOCHREALTIME
    # (ended, it stays a zombie until waited for)
    grep -qs '^State:[[:space:]]*[A-Y]' "/proc/$stays_pid/status" || {
      ended_at=$EPOCHREALTIME
      break
    }
    sleep 0.05
  done
  if [ -n "$ended_at" ]; then
    wait "$stays_pid" || status=$?
  else
    status=124
    ended_at=$EPOCHREALTIME
  fi
  [ "$how" = stop ] && kill -9 "$gone_pid"
  timeout 20 tail -s 0.1 --pid="$gone_pid" -f /dev/null || true
  wait "$gone_pid" 2>/dev/null || gone_status=$?
  local said ended
  said=$(awk "BEGIN { printf \"%.1f\", ${line_at:-$ended_at} - $left_at }")
  ended=$(awk "BEGIN { printf \"%.1f\", $ended_at - $left_at }")

  # A side that went silent is heard to be gone 5 s after its last message; the close of a
  # side that has gone is not waited for long.
  local bound=6
  local lines ok=1
  # The host's first line says where it waits; after it, one line.
  lines=$(grep -vc "waiting for a friend" "$stays.err" || true)
  [ "$status" -eq 4 ] && [ -n "$line_at" ] && [ "$lines" -eq 1 ] &&
    [ "$(awk "BEGIN { print ($said < 6 && $ended < $bound) }")" -eq 1 ] &&
    grep -q "the $gone's skipper left the match" "$stays.err" && ok=0
  check "$gone-$how" $ok "the $stays's window says in $said s, and ends in $ended s with status $status: $(grep -v "waiting for a friend" "$stays.err" || true)"
  local replayed=0 same=1
  "$binary" --headless --replay "$stays.rec" --trace replay.trace >/dev/null 2>replay.err ||
    replayed=$?
  grep -q "{end peer-left 4" "$stays.rec" && [ "$replayed" -eq 4 ] &&
    cmp -s "$stays.trace" replay.trace && same=0
  check "$gone-$how-replay" $same "the $stays's recording ends $(tail -n 1 "$stays.rec") and replays to it (status $replayed) with its window's trace"
  if [ "$how" = close ]; then
    local closed=1
    grep -q "{end window-closed $gone_status" "$gone.rec" && closed=0
    check "$gone-closed" $closed "the closed window's game ends with status $gone_status and its recording ends $(tail -n 1 "$gone.rec")"
  fi
  pids=()
}

match guest kill
match host kill
match guest close
match host stop

[ "$failures" -eq 0 ]
