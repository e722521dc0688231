#!/usr/bin/env bash
# Every C++ file in git is laid out as clang-format lays it out with the repository's
# .clang-format: names the files it would change, and fails when there is one. Fix them with
# `clang-format -i FILE...` (Debian 12's clang-format 14; another version may lay out a few
# lines differently).
#
# Usage: scripts/ci/format-check.sh
set -euo pipefail
cd "$(dirname "$0")/../.."

if ! command -v clang-format >/dev/null 2>&1; then
  echo "format-check: clang-format is missing: scripts/install-deps.sh installs it" >&2
  exit 1
fi

files=()
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
else
  # An unpacked source tarball: the sources outside the build folders.
  mapfile -d '' files < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) \
    -type f -print0)
fi
[ ${#files[@]} -ne 0 ] || { echo "format-check: no C++ files found" >&2; exit 1; }

# clang-format reports the first line it would change in each file; a file it cannot read or
# parse is an error of its own, and fails the check too.
status=0
log=$(clang-format --dry-run -Werror "${files[@]}" 2>&1) || status=$?
changed=$(sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' \
  <<<"$log" | sed 's#^\./##' | sort -u)
if [ -n "$changed" ]; then
  echo "clang-format would change these files (clang-format -i FILE... to fix):"
  sed 's/^/  /' <<<"$changed"
  exit 1
fi
if [ "$status" -ne 0 ]; then
  printf '%s\n' "$log" >&2
  exit 1
fi
echo "every C++ file is as clang-format lays it out (${#files[@]} files)"
