# A link with faults between two network namespaces, for the networked match's test
# (tests/net/faulty_link_test.sh) and its measurements (scripts/bench/net_match.sh), which
# source this file. Needs root, iproute2, vde2 (vde_switch, wirefilter) and nftables; this kernel
# has no netem, so the delay comes from vde's wirefilter.
#
#   host namespace          wire namespace                                   guest namespace
#   h0 10.77.0.1 ==veth== hw -[bridge bh]- tap ta = vde_switch hub           g0 10.77.0.2
#                                              |                                   ||
#                                         wirefilter (delay, jitter) = tap tb -[bridge bs]- gw
#
# Each way passes the one wirefilter, so `link_up 80 20 2` gives 80 ms +- 20 ms of delay each
# way; nftables in the host's and the guest's namespaces drops 2% of what each sends. The
# host's namespace also counts the bytes of every IP packet it sends and receives (IP and TCP
# headers included). Everything the link made (namespaces, devices, nft tables, vde_switch,
# wirefilter and the sleep that feeds it) goes with `link_down`, which an EXIT trap calls.

LINK_HOST_ADDRESS=10.77.0.1
LINK_GUEST_ADDRESS=10.77.0.2

# The tools the link needs that are missing here, by name (nothing when all are here).
link_tools_missing() {
  local tool missing=()
  for tool in ip nft vde_switch wirefilter; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
  done
  echo "${missing[*]}"
}

# Makes the link: link_up DELAY_MS JITTER_MS LOSS_PERCENT, in the folder $LINK_DIR (made
# here unless set). The namespaces are named after $LINK_NAME (this shell's process unless
# set), so links made at the same time keep apart.
link_up() {
  local delay=$1 jitter=$2 loss=$3 n
  LINK_DIR=${LINK_DIR:-$(mktemp -d)}
  local name=${LINK_NAME:-$$}
  LINK_NS_HOST=kvh$name LINK_NS_GUEST=kvg$name LINK_NS_WIRE=kvw$name
  LINK_PIDS=() LINK_NAMESPACES=()
  for n in "$LINK_NS_HOST" "$LINK_NS_GUEST" "$LINK_NS_WIRE"; do
    ip netns add "$n" || return 1
    LINK_NAMESPACES+=("$n")
  done
  local w=$LINK_NS_WIRE
  ip link add h0 netns "$LINK_NS_HOST" type veth peer name hw netns "$w" &&
    ip link add g0 netns "$LINK_NS_GUEST" type veth peer name gw netns "$w" &&
    ip -n "$w" link add bh type bridge && ip -n "$w" link add bs type bridge &&
    ip -n "$w" tuntap add dev ta mode tap && ip -n "$w" tuntap add dev tb mode tap &&
    ip -n "$w" link set hw master bh && ip -n "$w" link set ta master bh &&
    ip -n "$w" link set gw master bs && ip -n "$w" link set tb master bs || return 1
  for n in lo hw gw bh bs ta tb; do ip -n "$w" link set "$n" up || return 1; done
  ip -n "$LINK_NS_HOST" addr add "$LINK_HOST_ADDRESS/24" dev h0 &&
    ip -n "$LINK_NS_GUEST" addr add "$LINK_GUEST_ADDRESS/24" dev g0 || return 1
  for n in "$LINK_NS_HOST:h0" "$LINK_NS_GUEST:g0"; do
    ip -n "${n%%:*}" link set lo up && ip -n "${n%%:*}" link set "${n##*:}" up || return 1
  done

  # The hub on tap ta, the wirefilter between it and tap tb. The wirefilter reads commands on
  # its standard input and stops at its end: a sleep keeps it open through a fifo (never
  # dpipe, which damages packets).
  ip netns exec "$w" vde_switch --daemon --hub --tap ta --sock "$LINK_DIR/hub" \
    --pidfile "$LINK_DIR/hub.pid" >"$LINK_DIR/hub.log" 2>&1 || return 1
  LINK_PIDS+=("$(cat "$LINK_DIR/hub.pid")")
  mkfifo "$LINK_DIR/wire.in"
  sleep infinity >"$LINK_DIR/wire.in" &
  LINK_PIDS+=("$!")
  local filter=(-d "$delay+$jitter")
  [ "$jitter" -eq 0 ] && filter=(-d "$delay")
  ip netns exec "$w" wirefilter -v "$LINK_DIR/hub:tap://tb" "${filter[@]}" \
    <"$LINK_DIR/wire.in" >"$LINK_DIR/wire.log" 2>&1 &
  LINK_PIDS+=("$!")

  # The loss, on what each side sends; the host's bytes each way.
  local ns dev
  for n in "$LINK_NS_HOST:h0" "$LINK_NS_GUEST:g0"; do
    ns=${n%%:*} dev=${n##*:}
    ip netns exec "$ns" nft add table inet kelvane_link &&
      ip netns exec "$ns" nft add chain inet kelvane_link out \
        '{ type filter hook output priority 0; }' &&
      ip netns exec "$ns" nft add chain inet kelvane_link in \
        '{ type filter hook input priority 0; }' || return 1
    if [ "$loss" -gt 0 ]; then
      ip netns exec "$ns" nft add rule inet kelvane_link out oifname "$dev" \
        numgen random mod 100 '<' "$loss" counter drop || return 1
    fi
  done
  ip netns exec "$LINK_NS_HOST" nft add rule inet kelvane_link out oifname h0 counter &&
    ip netns exec "$LINK_NS_HOST" nft add rule inet kelvane_link in iifname h0 counter ||
    return 1

  # The wire is up once a packet crosses it.
  local tries
  for tries in $(seq 50); do
    link_in_host bash -c "exec 3<>/dev/tcp/$LINK_GUEST_ADDRESS/9" 2>/dev/null
    ip -n "$LINK_NS_HOST" neigh show "$LINK_GUEST_ADDRESS" | grep -q lladdr && return 0
    sleep 0.1
  done
  echo "the link between the namespaces did not come up" >&2
  return 1
}

# Cuts the link both ways: from now on each side's namespace drops all it sends on it.
link_partition() {
  ip netns exec "$LINK_NS_HOST" nft insert rule inet kelvane_link out oifname h0 drop &&
    ip netns exec "$LINK_NS_GUEST" nft insert rule inet kelvane_link out oifname g0 drop
}

# Runs a command in the host's or the guest's namespace.
link_in_host() { ip netns exec "$LINK_NS_HOST" "$@"; }
link_in_guest() { ip netns exec "$LINK_NS_GUEST" "$@"; }

# The host's bytes sent and received on the link so far (IP packets, headers included).
link_bytes() {
  local sent received
  sent=$(ip netns exec "$LINK_NS_HOST" nft list chain inet kelvane_link out |
    sed -n 's/.*oifname "h0" counter packets [0-9]* bytes \([0-9]*\).*/\1/p')
  received=$(ip netns exec "$LINK_NS_HOST" nft list chain inet kelvane_link in |
    sed -n 's/.*iifname "h0" counter packets [0-9]* bytes \([0-9]*\).*/\1/p')
  echo "${sent:-0} ${received:-0}"
}

# The packets the host's and the guest's loss rules dropped so far.
link_dropped() {
  local n counts=()
  for n in "$LINK_NS_HOST" "$LINK_NS_GUEST"; do
    counts+=("$(ip netns exec "$n" nft list chain inet kelvane_link out |
      sed -n 's/.*numgen.*counter packets \([0-9]*\) .*/\1/p')")
  done
  echo "${counts[0]:-0} ${counts[1]:-0}"
}

# The round trip's minimum, average and maximum in ms over COUNT pings (needs ping).
link_round_trip() {
  link_in_host ping -n -q -c "${1:-20}" -i 0.05 "$LINK_GUEST_ADDRESS" 2>/dev/null |
    sed -n 's|.* = \([0-9.]*\)/\([0-9.]*\)/\([0-9.]*\)/.*|\1 \2 \3|p'
}

# Ends every process the link started and removes everything it made.
link_down() {
  local pid n
  for pid in "${LINK_PIDS[@]}"; do
    kill "$pid" 2>/dev/null
  done
  for pid in "${LINK_PIDS[@]}"; do
    # (a daemon that ended stays a zombie until its parent, not this shell, takes it)
    for _ in 1 2 3 4 5 6 7 8 9 10; do
      grep -qs '^State:[[:space:]]*[A-Y]' "/proc/$pid/status" || break
      sleep 0.05
    done
    kill -9 "$pid" 2>/dev/null
  done
  LINK_PIDS=()
  for n in "${LINK_NAMESPACES[@]}"; do
    ip netns exec "$n" nft delete table inet kelvane_link 2>/dev/null
    ip netns del "$n" 2>/dev/null
  done
  LINK_NAMESPACES=()
  return 0
}
