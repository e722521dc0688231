#!/usr/bin/env bash
# Every picture and file that README.md links to (`![...](path)`, `[...](path)`, other than web
# addresses and anchors) is in the repository: in a git checkout it must be tracked by git (a
# file that only exists here, or that .gitignore keeps out, is missing from a fresh clone),
# elsewhere (an unpacked source tarball) it must exist. Links inside fenced code are not links.
#
# Usage: tools/checks/readme_links_check.sh [REPO]   (REPO defaults to this script's repository)
set -euo pipefail

repo=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
cd "$repo"
readme=README.md
[ -f "$readme" ] || { echo "FAIL no $readme in $repo"; exit 1; }

in_git=0
git rev-parse --is-inside-work-tree >/dev/null 2>&1 && in_git=1

# The targets of the links, one a line, with any "title" and #anchor taken off.
targets=$(awk '
  /^[ \t]*(```|~~~)/ { fenced = !fenced; next }
  fenced { next }
  {
    line = $0
    while (match(line, /\]\([^)]*\)/)) {
      target = substr(line, RSTART + 2, RLENGTH - 3)
      line = substr(line, RSTART + RLENGTH)
      sub(/^[ \t]*</, "", target); sub(/>[ \t]*$/, "", target)
      sub(/[ \t]+".*"$/, "", target)
      sub(/#.*/, "", target)
      if (target == "" || target ~ /^[a-zA-Z][a-zA-Z0-9+.-]*:/) continue
      print target
    }
  }' "$readme" | sort -u)

[ -n "$targets" ] || { echo "FAIL no links found in $readme: is the check still reading it?"; exit 1; }

failures=0
while IFS= read -r target; do
  if [ ! -e "$target" ]; then
    echo "FAIL $target: linked from $readme, but not in the tree"
    failures=$((failures + 1))
  elif [ "$in_git" -eq 1 ] && [ -z "$(git ls-files -- "$target")" ]; then
    echo "FAIL $target: linked from $readme, but not committed (untracked or ignored)"
    failures=$((failures + 1))
  else
    echo "ok   $target"
  fi
done <<<"$targets"
[ "$failures" -eq 0 ]
