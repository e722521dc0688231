#!/usr/bin/env bash
# The tests, run by root and then by another user of the same machine: the second run must
# pass too, and neither may leave anything in /tmp (a file under a fixed name there, made by
# root, is one that the next user cannot write). Runs ctest in the build as root, then as the
# user nobody with a HOME and a TMPDIR of its own, and fails when a run fails, when nobody's
# TMPDIR keeps anything, or when anything the runs made remains in /tmp.
#
# Usage: scripts/ci/another-user.sh [build-dir]   (default build-test, already built)
# Needs root to switch users and to mount; without it, or when the user nobody cannot reach
# the checkout (a folder above it closed to others), says so and exits 77 (skipped).
set -euo pipefail
self=$(realpath "$0")
cd "$(dirname "$self")/../.."
build=$(realpath "${1:-build-test}")
if [ "$(id -u)" -ne 0 ]; then
  echo "Second-user test skipped: running the tests as another user needs root." >&2
  exit 77
fi
[ -f "$build/CTestTestfile.cmake" ] || { echo "another-user: no tests in $build" >&2; exit 1; }
as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
for path in "$build/CTestTestfile.cmake" "$PWD/CMakeLists.txt"; do
  if ! "${as_nobody[@]}" test -r "$path"; then
    echo "Second-user test skipped: the user nobody cannot read $path (a folder above it is" \
      "closed to others; chmod o+rx would let it in)." >&2
    exit 77
  fi
done

if [ -z "${KELVANE_PRIVATE_MOUNTS:-}" ]; then
  exec env KELVANE_PRIVATE_MOUNTS=1 unshare --mount --propagation private "$self" "$build"
fi
# A /tmp of its own, so that other work on the machine neither disturbs nor is counted; a
# checkout that lives in /tmp is bound into it where it was.
outer=$(mktemp -d /run/kelvane-outer-tmp.XXXXXX)
trap 'umount "$outer" 2>/dev/null; rmdir "$outer" 2>/dev/null' EXIT
mount --bind /tmp "$outer"
mount -t tmpfs -o mode=1777 tmpfs /tmp
for path in "$PWD" "$build"; do
  case $path in
    /tmp/*)
      top=${path#/tmp/}
      top=${top%%/*}
      if [ ! -d "/tmp/$top" ]; then
        mkdir "/tmp/$top"
        mount --bind "$outer/$top" "/tmp/$top"
      fi
      ;;
  esac
done
# What /tmp holds before the runs: only what they add counts.
in_tmp() { find /tmp -mindepth 1 -maxdepth 1 ! \( -name .X11-unix \) -printf '%u %p\n' | sort; }
before=$(in_tmp)
# ctest keeps its logs in the build's Testing folder: give each run a writable one of its own,
# so that the build itself stays as it was and needs only be readable.
mkdir -p "$build/Testing"
fresh_logs() { mount -t tmpfs -o mode=1777 tmpfs "$build/Testing"; }
jobs=$(nproc)
base_env=(env -i "PATH=$PATH" "LANG=${LANG:-C.UTF-8}")

failures=0
fresh_logs
echo "The tests as root"
(cd "$build" && "${base_env[@]}" HOME="${HOME:-/root}" ctest --output-on-failure -j"$jobs") ||
  { echo "FAIL the tests as root"; failures=$((failures + 1)); }

home=$(mktemp -d /tmp/another-user-home.XXXXXX)
mkdir "$home/tmp"
chown -R nobody:nogroup "$home"
fresh_logs
echo "The same tests as the user nobody, after root's run"
(cd "$build" && "${as_nobody[@]}" "${base_env[@]}" HOME="$home" TMPDIR="$home/tmp" \
  ctest --output-on-failure -j"$jobs") ||
  { echo "FAIL the tests as nobody, after root's run"; failures=$((failures + 1)); }
kept=$(find "$home/tmp" -mindepth 1 -maxdepth 1)
if [ -n "$kept" ]; then
  echo "FAIL the tests left this in nobody's TMPDIR:"
  printf '%s\n' "$kept" | head -20
  failures=$((failures + 1))
fi
rm -rf "$home"

# xvfb-run stops its X server without waiting for it: give the servers a few seconds to end
# and remove their locks and sockets. The socket folder stays, empty, as on any machine with X.
for _ in $(seq 100); do
  compgen -G '/tmp/.X*-lock' >/dev/null || break
  sleep 0.1
done
left=$(comm -13 <(printf '%s\n' "$before") <(in_tmp) | sed '/^$/d')
if [ -n "$left" ]; then
  echo "FAIL the tests left this in /tmp (owner, path):"
  printf '%s\n' "$left" | head -20
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] &&
  echo "The tests pass as root and then as nobody, and leave nothing in /tmp."
[ "$failures" -eq 0 ]
