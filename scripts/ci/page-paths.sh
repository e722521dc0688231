#!/usr/bin/env bash
# The page holds no path of the machine that built it, as the package holds none
# (scripts/ci/package.sh): no file of the folder scripts/web.sh lays out (build-web/, or the
# folder given) names the source folder or a folder given after it (the build's), nor does
# the wasm or the data inside the single file kelvane.html, which are looked at decoded.
#
# Usage: scripts/ci/page-paths.sh [PAGE_DIR [FOLDER...]]
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=${1:-build-web}
[ "$#" -gt 0 ] && shift
folders=("$PWD" "$@")
[ "$(pwd -P)" = "$PWD" ] || folders+=("$(pwd -P)")
[ -f "$dir/index.html" ] || { echo "page paths: no page in $dir/" >&2; exit 1; }

# A file as the browser takes it: its bytes, and those of every base64 it holds.
contents() {
  cat "$1"
  case $1 in
    *.html | *.js)
      python3 - "$1" <<'PY'
import base64, re, sys
text = open(sys.argv[1], 'rb').read()
for blob in re.findall(rb'base64,([A-Za-z0-9+/]+=*)', text):
    sys.stdout.buffer.write(base64.b64decode(blob) + b'\n')
PY
      ;;
  esac
}

status=0
while IFS= read -r -d '' file; do
  for folder in "${folders[@]}"; do
    # Read to the end (no -q), so that a match never cuts the pipe short.
    if contents "$file" | grep -aF -- "$folder" >/dev/null; then
      echo "page paths: ${file#"$dir"/} names the build machine's folder $folder" >&2
      status=1
    fi
  done
done < <(find "$dir" -type f -print0 | sort -z)
[ "$status" -eq 0 ] && echo "page paths: no file of $dir/ names a folder of the machine that built it"
exit "$status"
