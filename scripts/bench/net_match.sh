#!/usr/bin/env bash
# Measures the networked match against its goals, with two windows at the real pace under a
# virtual X display, the host and the guest each in a network namespace of its own (the link
# of tests/net/faulty_link_lib.sh). Not a test: it prints figures and fails only when a run
# does not finish.
#
#   waits    on the faulty link (80 ms +- 20 ms each way, 2% loss each way), for each d of
#            --delays: the share of the passes whose start waited for the other side (more
#            than a millisecond), and the longest and the median wait, from each side's
#            KELVANE_NET_FIGURES line. These runs go at the same time, each on its own link.
#   bytes    on every link, the bytes a second each way during the race (IP packets, IP and TCP
#            headers included, counted by nftables in the host's namespace), from the race's
#            first line in the host's trace to its match end.
#   pace     on a 50 ms round trip (25 ms each way, no jitter, no loss), for each d: a race
#            pass's wall time against the same race in one window alone (the networked host's
#            recording typed back with --keys, which must give the same trace), one run after
#            another. The time of a race is taken from the first line of its trace to its match
#            end; the extra time per pass is (networked - local) / passes, for each of --runs
#            runs, and their median.
#
# Usage: scripts/bench/net_match.sh [--binary build/kelvane] [--delays "1 2 3"] [--runs N]
#          [--difficulty D] [--keep DIR] [--parts "waits pace"]
# Needs root, Xvfb, iproute2, vde2, nftables and iputils-ping (scripts/install-deps.sh
# --with-window-tests). At difficulty 5 it takes about 4 minutes for the waits (more where a
# match is tried again) and 5-7 for each run of each d of the pace.
set -uo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
binary=$repo/build/kelvane delays="1 2 3" runs=1 difficulty=5 keep="" parts="waits pace"
while [ $# -gt 0 ]; do
  case $1 in
    --binary) binary=$2; shift 2 ;;
    --delays) delays=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --difficulty) difficulty=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    --parts) parts=$2; shift 2 ;;
    *) sed -n '2,/^set /p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 2 ;;
  esac
done
binary=$(realpath "$binary")
# shellcheck source=tests/net/faulty_link_lib.sh
. "$repo/tests/net/faulty_link_lib.sh"
[ "$(id -u)" -eq 0 ] || { echo "network namespaces need root" >&2; exit 77; }
missing=$(link_tools_missing)
for tool in Xvfb ping; do command -v "$tool" >/dev/null || missing="$missing $tool"; done
[ -z "${missing// /}" ] || { echo "missing:$missing (scripts/install-deps.sh)" >&2; exit 77; }

out=${keep:-$(mktemp -d)}
mkdir -p "$out"
# A virtual display of its own, on a number the server picks itself: no other program's keys
# can reach these windows.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1920x1200x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb=$!
read -r -t 10 number <&"$fd" || { echo "the virtual display did not start" >&2; exit 1; }
exec {fd}>&-
export DISPLAY=":$number"
trap 'kill "$xvfb" 2>/dev/null; [ -z "$keep" ] && rm -rf "$out"' EXIT
trap 'exit 1' INT TERM
export SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=$out/config KELVANE_NET_FIGURES=1

# The race: boat 1's mainsail up and its rudder turned, boat 2's jib up and its rudder the
# other way, until boat 2 leaves the course (over 200 passes).
host_keys='{pass -14}M{pass -5},,'
guest_keys='{pass -13}J{pass 0}.'
answers=(--seed 7 --length 0 --difficulty "$difficulty" --no-instructions)

# The value of an arithmetic expression of numbers.
calc() { awk "BEGIN { printf \"%.6f\", $1 }"; }

# Logs the growth of the trace $1 (written as $1.part, in blocks, while the game goes on) to
# $1.progress until the trace is whole or process $2 has ended: one line "TIME PASSES [SENT
# RECEIVED]" whenever it grows, with the race passes it then holds (and, with $3 = bytes, the
# link's bytes so far).
# Its first block holds the race's first line, its last the match end: the race's time and
# bytes are those between the first and the last line.
progress() {
  local file=$1 pid=$2 last=-1 size
  : >"$file.progress"
  # (ended, a process stays a zombie until waited for)
  until [ -f "$file" ] || ! grep -qs '^State:[[:space:]]*[A-Y]' "/proc/$pid/status"; do
    size=$(stat -c %s "$file.part" 2>/dev/null || echo -1)
    if [ "$size" != "$last" ] && [ "$size" -gt 0 ]; then
      echo "$EPOCHREALTIME $(grep -cs '"boat":1' "$file.part")$([ "${3:-}" = bytes ] &&
        echo " $(link_bytes)")" >>"$file.progress"
      last=$size
    fi
    sleep 0.02
  done
}
# The race's seconds and passes, and the bytes sent and received in it, from a progress log.
race_of() {
  awk 'NR == 1 { t = $1; s = $3; r = $4 } { e = $1; p = $2; s1 = $3; r1 = $4 }
    END { printf "%.6f %d %d %d\n", e - t, p, s1 - s, r1 - r }' "$1"
}

# One networked match in two windows on a link of its own:
#   match NAME DELAY_MS JITTER_MS LOSS_PERCENT D
# leaves NAME/ with both sides' outputs and NAME/result, lines of KEY=VALUE.
match() (
  local name=$1 dir=$out/$1
  mkdir -p "$dir/link"
  LINK_NAME=$BASHPID LINK_DIR=$dir/link
  local games=()
  trap 'for p in "${games[@]}"; do kill -9 "$p" 2>/dev/null; done; link_down' EXIT
  trap 'exit 1' INT TERM
  link_up "$2" "$3" "$4" || exit 1
  cd "$dir" || exit 1
  read -r rtt_min rtt_avg rtt_max < <(link_round_trip 40)
  link_in_host "$binary" --host "$LINK_HOST_ADDRESS:7777" --net-delay "$5" "${answers[@]}" \
    --type "$host_keys{wait}xN" --record host.rec --trace host.trace >/dev/null 2>host.err &
  games+=("$!")
  local host=$!
  for _ in $(seq 200); do grep -qs -- "--join" host.err && break; sleep 0.05; done
  link_in_guest "$binary" --join "$LINK_HOST_ADDRESS:7777" --type "$guest_keys" \
    --record guest.rec --trace guest.trace >/dev/null 2>guest.err &
  games+=("$!")
  local guest=$!
  progress host.trace "$host" bytes &
  local logger=$!
  local hs=0 gs=0
  wait "$host" || hs=$?
  wait "$guest" || gs=$?
  games=()
  wait "$logger"
  local seconds passes sent received
  read -r seconds passes sent received < <(race_of host.trace.progress)
  {
    echo "status=$hs/$gs"
    echo "rtt=$rtt_min/$rtt_avg/$rtt_max"
    echo "race_seconds=$seconds"
    echo "passes=$passes"
    echo "sent_per_s=$(calc "$sent / $seconds")"
    echo "received_per_s=$(calc "$received / $seconds")"
    cmp -s host.rec guest.rec && echo "same=yes" || echo "same=no"
    echo "host_figures=$(sed -n 's/.*the match: //p' host.err)"
    echo "guest_figures=$(sed -n 's/.*the match: //p' guest.err)"
  } >result
  [ "$hs" -eq 0 ] && [ "$gs" -eq 0 ]
)

# A match, tried again (twice at most) where it ended before its race: a guest whose game
# runs ahead of the host's before the race finds the host silent for 5 s, as the host sends
# nothing while its own screens pause (about 11 s before the race).
match_tried() {
  local try
  for try in 1 2 3; do
    match "$@" && return 0
    grep -qs '"options"' "$out/$1/guest.trace" || ! grep -qs "has been silent" "$out/$1/guest.err" &&
      return 1
    echo "($1: the guest found the host silent before the race; tried again)"
    rm -rf "${out:?}/$1"
  done
  return 1
}

# The same race in one window alone: the recording of a networked run typed back.
local_race() (
  local dir=$out/$1
  mkdir -p "$dir"
  cd "$dir" || exit 1
  "$binary" --keys "$2" --trace local.trace >/dev/null 2>local.err &
  local pid=$!
  progress local.trace "$pid" &
  local logger=$!
  local status=0
  wait "$pid" || status=$?
  wait "$logger"
  local seconds passes
  read -r seconds passes _ < <(race_of local.trace.progress)
  {
    echo "status=$status"
    echo "race_seconds=$seconds"
    echo "passes=$passes"
  } >result
  [ "$status" -eq 0 ]
)

value() { sed -n "s/^$2=//p" "$out/$1/result"; }
# A side's figures line as "waited/passes (percent), longest, median".
waits_of() {
  local f passes waited longest median
  f=$(value "$1" "$2_figures")
  passes=${f%% passes*}
  waited=$(echo "$f" | sed -n 's/.*passes, \([0-9]*\) waited.*/\1/p')
  longest=$(echo "$f" | sed -n 's/.*longest \([0-9.]*\) s.*/\1/p')
  median=$(echo "$f" | sed -n 's/.*median \([0-9.]*\) s.*/\1/p')
  printf '%s/%s passes waited (%.1f%%), longest %s s, median %s s' "$waited" "$passes" \
    "$(calc "100 * $waited / $passes")" "$longest" "$median"
}
bytes_of() {
  printf 'host->guest %.0f B/s, guest->host %.0f B/s' "$(value "$1" sent_per_s)" \
    "$(value "$1" received_per_s)"
}

failed=0
if [[ " $parts " == *" waits "* ]]; then
echo "== waits on the faulty link (80 ms +- 20 ms each way, 2% loss each way), difficulty $difficulty"
pids=()
for d in $delays; do
  match_tried "faulty-d$d" 80 20 2 "$d" &
  pids+=("$!")
done
for p in "${pids[@]}"; do wait "$p" || failed=1; done
for d in $delays; do
  r=faulty-d$d
  [ -f "$out/$r/result" ] || { echo "d=$d: no result"; failed=1; continue; }
  echo "d=$d: round trip $(value $r rtt) ms (min/avg/max), status $(value $r status), recordings equal: $(value $r same)"
  echo "  host:  $(waits_of $r host)"
  echo "  guest: $(waits_of $r guest)"
  echo "  bytes: $(bytes_of $r) over a race of $(value $r passes) passes in $(printf '%.1f' "$(value $r race_seconds)") s"
done

fi

if [[ " $parts " == *" pace "* ]]; then
echo "== the pace on a 50 ms round trip against the same race alone, difficulty $difficulty"
for d in $delays; do
  extras=()
  for run in $(seq "$runs"); do
    r=pace-d$d-$run
    match_tried "$r" 25 0 0 "$d" || { echo "d=$d run $run: the match failed"; failed=1; continue; }
    local_race "local-d$d-$run" "$out/$r/host.rec" || {
      echo "d=$d run $run: the race alone failed"
      failed=1
      continue
    }
    l=local-d$d-$run
    cmp -s "$out/$r/host.trace" "$out/$l/local.trace" || echo "  (the race alone differs from the match!)"
    net=$(value "$r" race_seconds) alone=$(value "$l" race_seconds) passes=$(value "$r" passes)
    extra=$(calc "1000 * ($net - $alone) / $passes")
    extras+=("$extra")
    printf 'd=%s run %s: round trip %s ms; %s passes: %.3f s networked, %.3f s alone: %.1f ms a pass (%.1f alone), %.2f ms more\n' \
      "$d" "$run" "$(value "$r" rtt)" "$passes" "$net" "$alone" \
      "$(calc "1000 * $net / $passes")" "$(calc "1000 * $alone / $passes")" "$extra"
    echo "  host:  $(waits_of "$r" host)"
    echo "  bytes: $(bytes_of "$r")"
  done
  if [ ${#extras[@]} -gt 0 ]; then
    median=$(printf '%s\n' "${extras[@]}" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
    printf 'd=%s: median extra time a pass over %s runs: %.2f ms\n' "$d" "${#extras[@]}" "$median"
  fi
done
fi
[ -n "$keep" ] && echo "outputs kept in $out"
exit "$failed"
