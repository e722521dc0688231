#!/usr/bin/env bash
# Plays the games kept in tests/recordings in a real window under a virtual X display, typing
# like a player with xdotool, with --record. Each recording is kept only when its headless
# replay (--keys) gives exactly the trace the window wrote; then its .sha256 is written too.
#
# Usage: tools/upkeep/record_games.sh [path/to/kelvane] [GAME...]   (needs xvfb and xdotool)
#   GAME: solo, two-players, watch, race-again, ctrl-d-mid-race (default: all of them)
# The pace in the window does not change a replay: keys are stamped where the game took them.
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
binary=$(realpath "${1:-$repo/build/kelvane}")
shift || true
games=("$@")
[ ${#games[@]} -eq 0 ] && games=(solo two-players watch race-again ctrl-d-mid-race)
if [ -z "${KELVANE_RECORD_INNER:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x960x24" env KELVANE_RECORD_INNER=1 "$0" "$binary" \
    "${games[@]}"
fi

out="$repo/tests/recordings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
speed=8

type_keys() { xdotool type --delay 120 -- "$1"; }
press() { xdotool key --delay 120 "$@"; }
# Waits until the window's trace holds $2 lines matching $1.
wait_for() {
  local deadline=$((SECONDS + 120))
  until [ "$(grep -c "$1" "$work/window.jsonl" 2>/dev/null || true)" -ge "$2" ]; do
    [ "$SECONDS" -lt "$deadline" ] || { echo "no $1 in time" >&2; return 1; }
    sleep 0.1
  done
}
# The end of a race (the trace is flushed at the options and at the end); then the taunt is
# cut short and the time breakdown read.
race_end() {
  local nudge=$((SECONDS + 40))
  until [ "$(grep -c matchEnd "$work/window.jsonl" 2>/dev/null || true)" -ge "$1" ]; do
    if [ "$SECONDS" -ge "$nudge" ]; then  # a yacht adrift: let the computer take over
      echo "  (a Ctrl+D to bring the race to an end)" >&2
      press ctrl+d
      nudge=$((SECONDS + 20))
    fi
    sleep 0.2
  done
  sleep 1
  type_keys "x"  # the taunt stays until a key
  sleep 3
}

game_solo() {
  type_keys "Y"; sleep 0.5; type_keys "7"; press Return; sleep 3
  type_keys "n"; sleep 1; type_keys "1"; sleep 0.5; type_keys "0"; sleep 0.5; type_keys "5"
  wait_for options 1; sleep 0.7  # the race screen flushes what was typed before it
  type_keys "MJ,,"; sleep 0.3; type_keys ","; sleep 3; type_keys "T"; sleep 2; type_keys "3"
  sleep 2; type_keys "L"; press Escape; sleep 2; type_keys "h"; sleep 2; type_keys "5"
  race_end 1
  type_keys "n"
}

game_two_players() {
  type_keys "Y"; sleep 0.5; type_keys "-3.5"; press Return; sleep 3
  type_keys "N"; sleep 1; type_keys "3"; sleep 0.5; type_keys "0"; sleep 0.5; type_keys "5"
  wait_for options 1; sleep 0.7
  type_keys "BBNN"; sleep 0.2; type_keys "AK"; sleep 0.5; type_keys "1"; press BackSpace
  type_keys "7"; sleep 0.5; type_keys "CZ"; press Escape; type_keys ",N"; sleep 1
  type_keys "D;"; sleep 1; type_keys "q4/0U"
  race_end 1
  type_keys "N"
}

game_watch() {
  type_keys "y"; sleep 0.5; type_keys "1e3"; press Return; sleep 3
  type_keys "n"; sleep 1; type_keys "2"; sleep 0.5; type_keys "1"; sleep 0.5; type_keys "5"
  wait_for options 1; sleep 0.7  # the race screen flushes what was typed before it
  sleep 1; type_keys "abc"; sleep 1; type_keys "TT<<"
  race_end 1
  type_keys "n"
}

game_race_again() {
  type_keys "N"; sleep 3
  type_keys "n"; sleep 1; type_keys "2"; sleep 0.5; type_keys "0"; sleep 0.5; type_keys "9"
  race_end 1
  type_keys "y"; sleep 2
  type_keys "N"; sleep 3
  type_keys "n"; sleep 1; type_keys "1"; sleep 0.5; type_keys "0"; sleep 0.5; type_keys "8"
  wait_for options 2; sleep 0.7
  sleep 1; type_keys "MJ"; sleep 1; type_keys "T<<"; sleep 1; type_keys ">9"
  race_end 2
  type_keys "n"
}

game_ctrl_d_mid_race() {
  type_keys "Y"; sleep 0.5; type_keys "31"; press Return; sleep 3
  type_keys "n"; sleep 1; type_keys "1"; sleep 0.5; type_keys "0"; sleep 0.5; type_keys "6"
  wait_for options 1; sleep 0.7  # the race screen flushes what was typed before it
  sleep 1; type_keys "MJTT<"; sleep 1; press ctrl+d; sleep 1; type_keys "<<"; sleep 1
  press ctrl+d; sleep 0.5; type_keys "1KZN"; sleep 1; press ctrl+d; type_keys ">>"
  race_end 1
  type_keys "n"
}

for game in "${games[@]}"; do
  rm -f "$work/window.jsonl" "$work/game.keys"
  SDL_AUDIODRIVER=dummy "$binary" --speed "$speed" --record "$work/game.keys" \
    --trace "$work/window.jsonl" &
  pid=$!
  window=$(xdotool search --sync --name '^Kelvane$' | head -1)
  xdotool windowfocus --sync "$window"
  sleep 1.5
  "game_${game//-/_}"
  wait "$pid"
  "$binary" --headless --keys "$work/game.keys" --trace "$work/replay.jsonl"
  if ! cmp -s "$work/window.jsonl" "$work/replay.jsonl"; then
    echo "FAIL $game: the headless replay differs from the window's trace" >&2
    cp "$work/game.keys" "$work/window.jsonl" "$work/replay.jsonl" /tmp/ 2>/dev/null || true
    exit 1
  fi
  cp "$work/game.keys" "$out/$game.keys"
  sha256sum <"$work/replay.jsonl" | cut -d' ' -f1 >"$out/$game.sha256"
  echo "ok   $game: $(grep -c raceClock "$work/replay.jsonl") turns, replay equals the window"
done
