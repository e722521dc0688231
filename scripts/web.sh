#!/usr/bin/env bash
# Builds the game for web browsers into build-web/: index.html with page*.js and page*.css,
# kelvane.js, kelvane.wasm and kelvane.data for any static server, and kelvane.html, one file
# that opens from disk. With --serve PORT it then serves build-web/ on 127.0.0.1:PORT with the
# game's own server, kelvane-server (built natively into build-server/), where friends also
# meet to race; the files it serves get their gzip -9n copies beside them (*.gz), which it
# sends to a browser that takes gzip.
set -euo pipefail
cd "$(dirname "$0")/.."
port=""
case "${1:-}" in
  --serve) port=${2:?"--serve needs a port"} ;;
  "") ;;
  *) echo "usage: scripts/web.sh [--serve PORT]" >&2; exit 2 ;;
esac
if [ -n "$port" ] && ! [[ "$port" =~ ^[0-9]+$ && "$port" -ge 1 && "$port" -le 65535 ]]; then
  echo "scripts/web.sh: --serve needs a port 1..65535, not \"$port\"" >&2
  exit 2
fi
scripts/install-deps.sh --with-web

# Debian's emscripten finds its JavaScript tools (acorn, terser) only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
objects=build-web-obj
out=build-web
if [ ! -f "$objects/CMakeCache.txt" ]; then
  emcmake cmake -S . -B "$objects" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$objects" -j"$(nproc)" --target kelvane_page kelvane_single

rm -rf "$out"
mkdir -p "$out"
# The page, and what makes it an app that plays offline (not part of the single file).
cp backends/web/index.html backends/web/page*.js backends/web/page*.css \
  backends/web/service_worker.js backends/web/manifest.json desktop/icons/kelvane-192.png \
  desktop/icons/kelvane-512.png "$objects"/kelvane.js "$objects"/kelvane.wasm \
  "$objects"/kelvane.data "$out"/
# The service worker keeps every file of the served page (but itself).
files=$(cd "$out" && for f in *; do [ "$f" = service_worker.js ] || printf "'%s', " "$f"; done)
sed -i "s|/\* the build's files \*/ \[\]|[${files%, }]|" "$out"/service_worker.js
grep -q "'index.html'" "$out"/service_worker.js || { echo "web: no file list in the service worker" >&2; exit 1; }
node backends/web/inline_page.js backends/web/index.html backends/web/page.js \
  "$objects"/kelvane-single.js "$out"/kelvane.html

size() { stat -c %s "$1"; }
total=0
for f in "$out"/*; do
  [ "$f" = "$out/kelvane.html" ] || total=$((total + $(size "$f")))
done
echo "build-web/: $total bytes (index.html, page*.js, page*.css, kelvane.js, kelvane.wasm," \
  "kelvane.data, service_worker.js, manifest.json and the icons)"
echo "build-web/kelvane.html: $(size "$out/kelvane.html") bytes, opens from disk"

if [ -n "$port" ]; then
  scripts/install-deps.sh --play
  server=build-server
  if [ ! -f "$server/CMakeCache.txt" ]; then
    cmake -S . -B "$server" -DCMAKE_BUILD_TYPE=Release -DKELVANE_TESTS=OFF -DKELVANE_WINDOW=OFF \
      >/dev/null
  fi
  cmake --build "$server" -j"$(nproc)" --target kelvane-server >/dev/null
  # Compressed once here rather than on every request; the sizes above are of the files alone.
  for f in "$out"/*.html "$out"/*.js "$out"/*.css "$out"/*.wasm "$out"/*.data "$out"/*.json; do
    [ -e "$f" ] || continue
    gzip -9nkf "$f"
  done
  echo "Serving build-web/ at http://127.0.0.1:$port/ with kelvane-server (Ctrl+C stops it)"
  exec "$server"/kelvane-server --listen "127.0.0.1:$port" --root "$out"
fi
