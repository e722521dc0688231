#!/usr/bin/env bash
# A networked match over a link with faults: the host and the guest, headless, in two network
# namespaces joined through vde's wirefilter with 80 ms +- 20 ms of delay each way and 2% of
# the packets each side sends dropped by nftables. Each side types its one-player keys at
# given race passes and records the match: the match runs to its end (an N at "race again"),
# the two recordings and the two traces are byte-equal, and each recording replays headless to
# the trace its live game wrote. Each side's figures (passes, waits, bytes) are printed. Then
# a second match has its link cut both ways in mid race: both sides end with their line and
# status 4, and each recording replays to where its game stopped.
#
# Needs root, iproute2, vde2 and nftables; skips (status 77) without them.
# Usage: tests/net/faulty_link_test.sh [path/to/kelvane] [net-delay]
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
binary=$(realpath "${1:-$here/../../build/kelvane}")
delay=${2:-1}
# shellcheck source=tests/net/faulty_link_lib.sh
. "$here/faulty_link_lib.sh"

skip() {
  echo "skipped: $*"
  exit 77
}
[ "$(id -u)" -eq 0 ] || skip "network namespaces need root"
missing=$(link_tools_missing)
[ -z "$missing" ] || skip "missing $missing (scripts/install-deps.sh installs them)"

work=$(mktemp -d)
LINK_DIR=$work/link
mkdir "$LINK_DIR"
games=()
cleanup() {
  local pid
  for pid in "${games[@]}"; do kill -9 "$pid" 2>/dev/null; done
  link_down
  # A failed run's outputs stay for a look.
  if [ "${failures:-0}" -eq 0 ]; then rm -rf "$work"; else echo "outputs kept in $work"; fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM
ip netns add "kvprobe$$" 2>/dev/null || skip "network namespaces cannot be made here"
ip netns del "kvprobe$$"
link_up 80 20 2 || { echo "FAIL: the faulty link could not be made"; exit 1; }
cd "$work"

failures=0
check() {  # name status message
  if [ "$2" -eq 0 ]; then
    echo "ok   $1: $3"
  else
    echo "FAIL $1: $3"
    failures=$((failures + 1))
  fi
}

# The race: boat 1's mainsail up and its rudder turned, boat 2's jib up and its rudder the
# other way, until boat 2 leaves the course after more than 200 passes.
host_keys='{pass -14}M{pass -5},,'
guest_keys='{pass -13}J{pass 0}.'
answers=(--seed 7 --length 0 --difficulty 5 --no-instructions)
export KELVANE_NET_FIGURES=1

# Starts the host and the guest of a match, headless, each in its namespace: their outputs
# in host.* and guest.*, their processes in $host and $guest.
start_match() {
  rm -f host.* guest.*
  link_in_host "$binary" --headless --host "$LINK_HOST_ADDRESS:7777" --net-delay "$delay" \
    "${answers[@]}" --type "$host_keys{wait}xN" --record host.rec --trace host.trace \
    >/dev/null 2>host.err &
  host=$!
  games+=("$host")
  for _ in $(seq 100); do grep -qs -- "--join" host.err && break; sleep 0.05; done
  link_in_guest "$binary" --headless --join "$LINK_HOST_ADDRESS:7777" --type "$guest_keys" \
    --record guest.rec --trace guest.trace >/dev/null 2>guest.err &
  guest=$!
  games+=("$guest")
}
# Waits for both sides (at most $1 seconds each: this only bounds a hang of the test itself);
# their statuses in $host_status and $guest_status.
wait_match() {
  local pid status=()
  for pid in "$host" "$guest"; do
    timeout "$1" tail -s 0.1 --pid="$pid" -f /dev/null || kill -9 "$pid" 2>/dev/null
    local s=0
    wait "$pid" || s=$?
    status+=("$s")
  done
  games=()
  host_status=${status[0]} guest_status=${status[1]}
}
# Each side's recording replays headless to the trace its live game wrote, with status $1.
check_replays() {
  local side replayed same
  for side in host guest; do
    replayed=0
    "$binary" --headless --replay "$side.rec" --trace "$side.replay" >/dev/null 2>&1 ||
      replayed=$?
    same=1
    [ "$replayed" -eq "$1" ] && cmp -s "$side.replay" "$side.trace" && same=0
    check "$2$side-replay" $same "the $side's recording, ending $(tail -n 1 "$side.rec"), replays (status $replayed) to its live trace"
  done
}

# The whole match, to an N at "race again".
began=$SECONDS
start_match
wait_match 240
took=$((SECONDS - began))
read -r dropped_host dropped_guest < <(link_dropped)
echo "the link dropped $dropped_host packets sent by the host and $dropped_guest sent by the guest"
for side in host guest; do
  echo "$side: $(grep -h "the match:" "$side.err" || echo "no figures")"
done
ended=1
[ "$host_status" -eq 0 ] && [ "$guest_status" -eq 0 ] && ended=0
check ended $ended "both sides end with status 0 (host $host_status, guest $guest_status) in ${took} s"
[ "$ended" -eq 0 ] || { echo "host:"; cat host.err; echo "guest:"; cat guest.err; }
passes=$(grep -c '"boat":1' host.trace)
answered=1
[ "$(tail -n 1 host.rec)" = "{end answered-no 0 0}" ] && [ "$passes" -gt 200 ] && answered=0
check answered $answered "the host's recording ends '$(tail -n 1 host.rec)' after $passes passes"
same=1
[ -s host.rec ] && cmp -s host.rec guest.rec && same=0
check same-recording $same "the two recordings are byte-equal"
same=1
[ -s host.trace ] && cmp -s host.trace guest.trace && same=0
check same-trace $same "the two traces are byte-equal"
check_replays 0 ""

# The link cut both ways in mid race: each side hears nothing more and ends within 6 s of
# its last message with its line and status 4 (the link's closing handshake then waits up to
# 1 s for an answer that cannot come), and its recording replays to where it stopped.
start_match
for _ in $(seq 200); do grep -qs '"options"' host.trace.part && break; sleep 0.05; done
sleep 2
link_partition
cut_at=$SECONDS
wait_match 30
took=$((SECONDS - cut_at))
for side in host guest; do
  other=$([ "$side" = host ] && echo guest || echo host)
  status=$([ "$side" = host ] && echo "$host_status" || echo "$guest_status")
  said=1
  [ "$status" -eq 4 ] && [ "$(grep -vc "waiting for a friend\|the match:" "$side.err")" -eq 1 ] &&
    grep -q "the $other's skipper left the match (the $other has been silent for 5 s)" \
      "$side.err" && said=0
  check "cut-$side" $said "the $side ends with status $status: $(grep -v "waiting for a friend\|the match:" "$side.err")"
done
in_time=1
[ "$took" -le 7 ] && in_time=0
check cut-in-time $in_time "both sides end within $took s of the cut"
check_replays 4 cut-
[ "$failures" -eq 0 ]
