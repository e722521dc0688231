#!/usr/bin/env bash
# Installs the Debian packages Kelvane needs, when they are missing.
#   (no flag)              building and testing
#   --with-window-tests    also the window tests under a virtual X display
#   --with-package         also the Debian package and its checks (scripts/ci/package.sh)
#   --with-fuzz            also the fuzz targets and the soak
#   --with-web             only the web build and its browser test (scripts/web.sh)
#   --play                 only what building and playing the game needs (scripts/play.sh)
#   --all                  everything scripts/test.sh runs, so that one message names it all
# Flags add up. As root it installs them itself; otherwise it says exactly what to install,
# and how.
set -euo pipefail

base=0 window=0 package=0 fuzz=0 web=0 play=0
[ $# -eq 0 ] && base=1
for flag in "$@"; do
  case "$flag" in
    --with-window-tests) base=1 window=1 ;;
    --with-package) base=1 package=1 ;;
    --with-fuzz) base=1 fuzz=1 ;;
    --with-web) web=1 ;;
    --play) play=1 ;;
    --all) base=1 window=1 package=1 fuzz=1 web=1 ;;
    *)
      echo "usage: scripts/install-deps.sh [--with-window-tests] [--with-package] [--with-fuzz]" \
        "[--with-web] [--play] [--all]" >&2
      exit 2
      ;;
  esac
done

packages=()
# Building and testing: the compiler and the window's libraries, Boost (header only: Beast's
# WebSocket on Asio, for racing on two machines), GoogleTest, Google Benchmark, and
# clang-format and clang-tidy for the checks of the code's layout and habits
# (scripts/ci/format-check.sh, scripts/ci/tidy-check.sh).
if [ "$base" -eq 1 ]; then
  packages+=(cmake g++ make pkg-config libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core libpng-dev
             libboost-dev libgtest-dev libgmock-dev libbenchmark-dev clang-format clang-tidy)
  # The networked match over a link with faults between network namespaces
  # (tests/net/faulty_link_test.sh, as root): ip, vde's wirefilter and hub for the delay (this
  # kernel has no netem), nftables for the loss; ping measures the link's round trip for
  # scripts/bench/net_match.sh.
  packages+=(iproute2 vde2 nftables iputils-ping)
fi
if [ "$window" -eq 1 ]; then
  packages+=(xvfb xauth xdotool imagemagick)
fi
# The Debian package and its install test (scripts/ci/package.sh), the manual pages, Debian's
# own checks of the package and of its AppStream metadata, the race chart (cairo, and simdjson
# for its trace) and the keyboard overlay (its italic face is DejaVu Sans Oblique, in
# fonts-dejavu-extra: without it cairo slants the upright face and the overlay no longer
# matches docs/).
if [ "$package" -eq 1 ]; then
  packages+=(help2man dpkg-dev file debootstrap desktop-file-utils lintian appstream
             libcairo2-dev libsimdjson-dev fonts-dejavu-core fonts-dejavu-extra poppler-utils)
fi
# Playing: a compiler, CMake, the window's SDL2 (and SDL2_ttf with DejaVu Sans for the guide
# beside the picture), libpng for screenshots and Boost for racing on two machines; nothing
# for tests.
if [ "$play" -eq 1 ]; then
  packages+=(cmake g++ make libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core libpng-dev libboost-dev)
fi
# The web build and its browser test: Debian's emscripten, node, a browser, a static server,
# and RapidJSON (header only) for the page's reader of its trace.
if [ "$web" -eq 1 ]; then
  packages+=(emscripten nodejs chromium python3 cmake make rapidjson-dev)
  # npm comes as its own package on Debian, but inside node's package where node is newer.
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi
# The fuzz targets and the soak: clang with its fuzzing and sanitizer runtimes, python3, and
# simdjson for the race chart's reader of a trace.
if [ "$fuzz" -eq 1 ]; then
  packages+=(clang libclang-rt-14-dev python3 libsimdjson-dev)
fi

missing=()
for p in "${packages[@]}"; do
  [[ " ${missing[*]} " == *" $p "* ]] && continue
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
