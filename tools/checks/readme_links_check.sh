#!/usr/bin/env bash
# Every picture and file that README.md and the other documents link to (`![...](path)`,
# `[...](path)`, other than web addresses and anchors) is in the repository: in a git checkout
# it must be tracked by git (a file that only exists here, or that .gitignore keeps out, is
# missing from a fresh clone), elsewhere (an unpacked source tarball) it must exist. A link is
# read from the folder of the document that makes it (docs/ARCHITECTURE.md's `../README.md` is
# the README). The documents are every Markdown file in the repository (README.md,
# CONTRIBUTING.md, docs/*.md...). Links inside fenced code are not links.
#
# Usage: tools/checks/readme_links_check.sh [REPO]   (REPO defaults to this script's repository)
set -euo pipefail

repo=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
cd "$repo"
[ -f README.md ] || { echo "FAIL no README.md in $repo"; exit 1; }

in_git=0
git rev-parse --is-inside-work-tree >/dev/null 2>&1 && in_git=1

if [ "$in_git" -eq 1 ]; then
  mapfile -t documents < <(git ls-files -- '*.md')
else
  mapfile -t documents < <(find . -path './build*' -prune -o -name '*.md' -type f -print |
    sed 's#^\./##' | sort)
fi

# The targets of a document's links, one a line, with any "title" and #anchor taken off.
link_targets() {
  awk '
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
    }' "$1" | sort -u
}

failures=0
for document in "${documents[@]}"; do
  targets=$(link_targets "$document")
  if [ -z "$targets" ]; then
    # The README links to its pictures and to the other documents: no link at all means
    # the check no longer reads it.
    if [ "$document" = README.md ]; then
      echo "FAIL no links found in README.md: is the check still reading it?"
      failures=$((failures + 1))
    fi
    continue
  fi
  folder=$(dirname "$document")
  while IFS= read -r target; do
    path=$(realpath -m --relative-to="$repo" "$folder/$target")
    if [ ! -e "$path" ]; then
      echo "FAIL $target: linked from $document, but not in the tree ($path)"
      failures=$((failures + 1))
    elif [ "$in_git" -eq 1 ] && [ -z "$(git ls-files -- "$path")" ]; then
      echo "FAIL $target: linked from $document, but not committed (untracked or ignored)"
      failures=$((failures + 1))
    else
      echo "ok   $document: $target"
    fi
  done <<<"$targets"
done
[ "$failures" -eq 0 ]
