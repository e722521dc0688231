#!/usr/bin/env bash
# The recorded games of tests/recordings: each NAME.keys, replayed headless with --keys, must
# give the race trace whose SHA-256 is in NAME.sha256 (and with --check, --replay the same).
#
# Usage: tools/upkeep/rehash_recordings.sh [--check] [path/to/kelvane]
#   --check   compare only (what the tests run); without it, write every NAME.sha256 anew.
#
# Rewrite the hashes only for a change that is meant to alter the races (the game's own
# arithmetic, say), and say in its commit message that it changes the recorded games and why.
# A change that alters a race by accident shows here as a failing check: mend the change, not
# the hashes. New recordings are made by playing in a window: tools/upkeep/record_games.sh.
set -euo pipefail

check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
repo=$(cd "$(dirname "$0")/../.." && pwd)
binary=${1:-$repo/build/kelvane}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
count=0
for keys in "$repo"/tests/recordings/*.keys; do
  name=$(basename "$keys" .keys)
  count=$((count + 1))
  status=0
  "$binary" --headless --keys "$keys" --trace "$work/$name.jsonl" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "FAIL $name: the replay ended with status $status"
    failures=$((failures + 1))
    continue
  fi
  hash=$(sha256sum <"$work/$name.jsonl" | cut -d' ' -f1)
  # --replay is --keys with checks: the same race, and every key of the recording read.
  if [ "$check" -eq 1 ]; then
    status=0
    "$binary" --headless --replay "$keys" --trace "$work/$name.replay.jsonl" || status=$?
    if [ "$status" -ne 0 ] || ! cmp -s "$work/$name.jsonl" "$work/$name.replay.jsonl"; then
      echo "FAIL $name: --replay (status $status) does not give the race of --keys"
      failures=$((failures + 1))
      continue
    fi
  fi
  if [ "$check" -eq 0 ]; then
    echo "$hash" >"${keys%.keys}.sha256"
    echo "hashed $name"
  elif [ "$hash" = "$(cat "${keys%.keys}.sha256" 2>/dev/null)" ]; then
    echo "ok   $name"
  else
    echo "FAIL $name: its replay no longer gives the recorded race"
    failures=$((failures + 1))
  fi
done
[ "$count" -gt 0 ] || { echo "FAIL no recordings in tests/recordings"; exit 1; }
[ "$failures" -eq 0 ]
