#!/usr/bin/env bash
# Builds Kelvane and starts it in a window. Extra arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."

# A window needs a display; say how to play without one before building anything. Arguments
# that open no window (--headless, --help, --version, --from-trace) go to the game as ever,
# and so does everything when SDL_VIDEODRIVER chooses the display itself.
opens_window=1
for arg in "$@"; do
  case "$arg" in
    --headless | --help | -h | --version | --from-trace) opens_window=0 ;;
  esac
done
if [ "$opens_window" -eq 1 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] &&
  [ -z "${SDL_VIDEODRIVER:-}" ]; then
  cat >&2 <<'EOF'
scripts/play.sh: there is no display to open the game's window on (DISPLAY and
WAYLAND_DISPLAY are not set). To play:
  - run scripts/play.sh from a terminal in a desktop session, or
  - set DISPLAY to a display you can see (for example, log in with ssh -X), or
  - play in a web browser: scripts/web.sh --serve 8000, then open http://127.0.0.1:8000/
EOF
  exit 1
fi

scripts/install-deps.sh --play
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKELVANE_TESTS=OFF >/dev/null
cmake --build build --target kelvane -j"$(nproc)"
exec build/kelvane "$@"
