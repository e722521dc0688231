#!/usr/bin/env bash
# A networked match over a link with faults: the host and the guest, headless, in two network
# namespaces joined through vde's wirefilter with 80 ms +- 20 ms of delay each way and 2% of
# the packets each side sends dropped by nftables. Each side types its one-player keys at
# given race passes and records the match: the match runs to its end (an N at "race again"),
# the two recordings and the two traces are byte-equal, and each recording replays headless to
# the trace its live game wrote. Each side's figures (passes, waits, bytes) are printed.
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
  rm -rf "$work"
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

# A race of over 200 passes: boat 1's mainsail up and its rudder turned, boat 2's jib up and
# its rudder the other way, until boat 2 leaves the course.
host_keys='{pass -14}M{pass -5},,'
guest_keys='{pass -13}J{pass 0}.'
answers=(--seed 7 --length 0 --difficulty 5 --no-instructions)
began=$SECONDS
export KELVANE_NET_FIGURES=1
link_in_host "$binary" --headless --host "$LINK_HOST_ADDRESS:7777" --net-delay "$delay" \
  "${answers[@]}" --type "$host_keys{wait}xN" --record host.rec --trace host.trace \
  >/dev/null 2>host.err &
games+=("$!")
host=$!
for _ in $(seq 100); do grep -qs -- "--join" host.err && break; sleep 0.05; done
link_in_guest "$binary" --headless --join "$LINK_HOST_ADDRESS:7777" --type "$guest_keys" \
  --record guest.rec --trace guest.trace >/dev/null 2>guest.err &
games+=("$!")
guest=$!
# A match that stalls ends within 5 s of silence; this only bounds a hang of the test itself.
statuses=()
for pid in "$host" "$guest"; do
  timeout 240 tail --pid="$pid" -f /dev/null || kill -9 "$pid" 2>/dev/null
  status=0
  wait "$pid" || status=$?
  statuses+=("$status")
done
games=()
took=$((SECONDS - began))
read -r dropped_host dropped_guest < <(link_dropped)
echo "the link dropped $dropped_host packets sent by the host and $dropped_guest sent by the guest"
for side in host guest; do
  echo "$side: $(grep -h "the match:" "$side.err" || echo "no figures")"
done
ended=1
[ "${statuses[0]}" -eq 0 ] && [ "${statuses[1]}" -eq 0 ] && ended=0
check ended $ended "both sides end with status 0 (host ${statuses[0]}, guest ${statuses[1]}) in ${took} s"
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
for side in host guest; do
  replayed=0
  "$binary" --headless --replay "$side.rec" --trace "$side.replay" >/dev/null 2>&1 || replayed=$?
  same=1
  [ "$replayed" -eq 0 ] && cmp -s "$side.replay" "$side.trace" && same=0
  check "$side-replay" $same "the $side's recording replays (status $replayed) to its live trace"
done
[ "$failures" -eq 0 ]
