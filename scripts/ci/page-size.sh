#!/usr/bin/env bash
# The size of the served page: every file of the folder scripts/web.sh lays out (build-web/,
# or the folder given) but the single file kelvane.html, which is not served with it, and the
# gzip copies that scripts/web.sh --serve writes beside the files (sent instead of them, never
# with them). Lists each file's bytes, uncompressed, and fails when they come to more than
# 1,010,000 in all.
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=${1:-build-web}
limit=1010000
[ -f "$dir/index.html" ] || { echo "page size: no page in $dir/" >&2; exit 1; }
total=0
while IFS= read -r -d '' file; do
  bytes=$(stat -c %s "$file")
  total=$((total + bytes))
  printf '%9d  %s\n' "$bytes" "${file#"$dir"/}"
done < <(find "$dir" -type f ! -path "$dir/kelvane.html" ! -name '*.gz' -print0 | sort -z)
printf '%9d  in all (the bound is %d)\n' "$total" "$limit"
if [ "$total" -gt "$limit" ]; then
  echo "page size: the served page in $dir/ is $total bytes, more than $limit" >&2
  exit 1
fi
