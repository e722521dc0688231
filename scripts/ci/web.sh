#!/usr/bin/env bash
# The game in the browser. Builds build-web/ (scripts/web.sh); runs the headless game built for
# WebAssembly under node and the native build over watch races of every length and
# difficulty and the recorded games in tests/recordings/, comparing each pair of traces byte
# for byte; then runs the browser test against the folder served by kelvane-server (with the
# gzip copies of its files beside them, as scripts/web.sh --serve writes them) and the single
# file. The
# served page must stay within 1,010,000 bytes (scripts/ci/page-size.sh) and hold no path of the
# machine that built it (scripts/ci/page-paths.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/install-deps.sh --with-web
export NODE_PATH=/usr/share/nodejs

native=${KELVANE_NATIVE:-build-test/kelvane}
server_program=$(dirname "$native")/kelvane-server
if [ ! -x "$native" ] || [ ! -x "$server_program" ]; then
  cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVANE_WERROR=ON >/dev/null
  cmake --build build-test -j"$(nproc)" --target kelvane kelvane-server
  native=build-test/kelvane
  server_program=build-test/kelvane-server
fi
scripts/web.sh
scripts/ci/page-size.sh build-web
scripts/ci/page-paths.sh build-web "$(cd build-web-obj && pwd -P)"
cmake --build build-web-obj -j"$(nproc)" --target kelvane >/dev/null
work=build-web-test
rm -rf "$work/traces" "$work/out"
mkdir -p "$work/traces" "$work/out"

# --- The same races under node as natively ---
# 100 watch races: every length with every difficulty, each with a seed of its own.
runs=$work/traces/runs.txt
: > "$runs"
for i in $(seq 0 99); do
  echo "watch-$i --seed $((i * 37 + 11)) --mode 2 --length $((i % 10)) --difficulty $((i / 10)) --no-instructions --type {} --max-passes 3000" >> "$runs"
done
for keys in tests/recordings/*.keys; do
  [ -e "$keys" ] || continue
  echo "$(basename "$keys" .keys) --keys $keys --max-passes 20000" >> "$runs"
done
compare_one() {
  local name=$1
  shift
  local args=("$@")
  [ "${args[*]}" != "" ] && args=("${args[@]/#\{\}/}")
  local t=$work/traces/$name
  "$native" --headless "${args[@]}" --trace "$t.native.jsonl" >/dev/null 2>&1 || true
  node --no-experimental-fetch build-web-obj/kelvane-node.js --headless "${args[@]}" \
    --trace "$t.wasm.jsonl" >/dev/null 2>&1 || true
  echo "$name: $(node tests/web/trace_diff.js "$t.native.jsonl" "$t.wasm.jsonl")"
}
export -f compare_one
export native work
xargs -P "$(nproc)" -L 1 bash -c 'compare_one "$@"' _ < "$runs" | sort -V > "$work/traces/results.txt"
total=$(wc -l < "$work/traces/results.txt")
equal=$(grep -c ': equal$' "$work/traces/results.txt" || true)
echo "traces: $equal of $total races equal byte for byte between the native and the WebAssembly build"
traces_ok=1
if [ "$equal" -ne "$total" ]; then
  traces_ok=0
  grep -v ': equal$' "$work/traces/results.txt" | head -20 || true
  lastdigits=$(grep -c 'differ from line .*: in the last digits' "$work/traces/results.txt" || true)
  echo "of the $((total - equal)) that differ, $lastdigits first differ in the last digits of a number" \
       "(the maths of the two C libraries); all results in $work/traces/results.txt"
fi

# --- The page in chromium ---
(cd "$work" && [ -d node_modules/playwright-core ] ||
  npm install --no-audit --no-fund --loglevel=error playwright-core@1.61 >/dev/null)
export NODE_PATH=$PWD/$work/node_modules
# A port nobody else holds now, unless one is asked for.
port=${KELVANE_WEB_PORT:-$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')}
# Served as scripts/web.sh --serve serves it: by the game's own server, with gzip copies.
served=$work/served
rm -rf "$served"
cp -r build-web "$served"
for f in "$served"/*.html "$served"/*.js "$served"/*.css "$served"/*.wasm "$served"/*.data \
  "$served"/*.json; do
  [ -e "$f" ] || continue
  gzip -9nkf "$f"
done
"$server_program" --listen "127.0.0.1:$port" --root "$served" >"$work/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  curl -sf -o /dev/null "http://127.0.0.1:$port/index.html" 2>/dev/null && break
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" \
    2>/dev/null && break
  sleep 0.1
done
# A server that could not take the port has ended: never test against somebody else's.
kill -0 "$server" 2>/dev/null || { echo "web: the server could not start on port $port" >&2; exit 1; }
node tests/web/browser_test.js --url "http://127.0.0.1:$port/" --native "$native" --out "$work/out" \
  --dir build-web
kill "$server"
wait "$server" 2>/dev/null || true
trap - EXIT
node tests/web/browser_test.js --url "file://$PWD/build-web/kelvane.html" --native "$native" \
  --out "$work/out"

[ "$traces_ok" -eq 1 ] || { echo "web: the traces differ (see above)"; exit 1; }
echo "web: traces equal, browser test passed (served and single file)"
