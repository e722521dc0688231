#!/usr/bin/env bash
# Installs the Debian packages Kelvane needs, when they are missing.
#   (no flag)              building and testing
#   --with-window-tests    also the window tests under a virtual X display
#   --play                 only what building and playing the game needs (scripts/play.sh)
# As root it installs them itself; otherwise it says exactly what to install, and how.
set -euo pipefail

packages=(cmake g++ make pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev
          libbenchmark-dev clang-format)
if [ "${1:-}" = "--with-window-tests" ]; then
  packages+=(xvfb xauth xdotool imagemagick)
fi
# The Debian package and its install test (scripts/ci/package.sh), the race chart (cairo, and
# simdjson for its trace), the manual page and the keyboard overlay (its italic face is DejaVu
# Sans Oblique, in fonts-dejavu-extra: without it cairo slants the upright face and the overlay
# no longer matches docs/).
if [[ " $* " == *" --with-package "* ]]; then
  packages+=(help2man dpkg-dev file debootstrap desktop-file-utils libcairo2-dev libsimdjson-dev
             fonts-dejavu-core fonts-dejavu-extra poppler-utils)
fi
# Playing: a compiler, CMake, the window's SDL2 and libpng for screenshots; nothing for tests.
if [ "${1:-}" = "--play" ]; then
  packages=(cmake g++ make libsdl2-dev libpng-dev)
fi
# The web build and its browser test: Debian's emscripten, node, a browser, a static server.
if [ "${1:-}" = "--with-web" ]; then
  packages=(emscripten nodejs chromium python3 cmake make)
  # npm comes as its own package on Debian, but inside node's package where node is newer.
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi
# The fuzz targets and the soak: clang with its fuzzing and sanitizer runtimes, python3, and
# simdjson for the race chart's reader of a trace.
if [ "${1:-}" = "--with-fuzz" ]; then
  packages+=(clang libclang-rt-14-dev python3 libsimdjson-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
else
  echo "Kelvane needs these Debian packages: ${missing[*]}" >&2
  echo "Install them as root, then run this again:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  echo "or, without sudo:" >&2
  echo "  su -c 'apt-get install ${missing[*]}'" >&2
  exit 1
fi
