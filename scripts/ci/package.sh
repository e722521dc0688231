#!/usr/bin/env bash
# Builds the Debian package (cpack -G DEB), installs it with apt-get in a fresh Debian 12 root
# made by debootstrap, so that apt must resolve its dependencies, and runs the installed game
# headless from another folder: it must find its data and end on the same screen as the build.
# Before that, Debian's own checks: lintian on the package (no errors, no warnings) and
# appstreamcli on the AppStream metadata it installs.
#
# Run as root (debootstrap and chroot need it; without root it says so and exits 77, skipped). KELVANE_ROOT_CACHE=FILE.tar keeps the fresh
# root between local runs (made once, unpacked afresh each run); CI leaves it unset.
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ "$(id -u)" -ne 0 ]; then
  echo "Package test skipped: making and entering a Debian root needs root." >&2
  exit 77
fi
scripts/install-deps.sh --with-package

build=build-package
# Built for /usr, where the package puts it: the folders the program knows of itself are there.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKELVANE_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr \
  >/dev/null
cmake --build "$build" -j"$(nproc)" >"$build/build.log" 2>&1 ||
  { tail -n 30 "$build/build.log" >&2; exit 1; }
rm -f "$build"/kelvane_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/kelvane_*.deb)
echo "Package: $deb"
dpkg-deb --field "$deb" Depends
desktop-file-validate desktop/kelvane.desktop
contents=$(dpkg-deb --contents "$deb")
for f in ./usr/games/kelvane ./usr/share/kelvane/ASCS11.GRP ./usr/share/kelvane/PAGE1.HVN \
         ./usr/share/kelvane/PAGE3.HVN ./usr/share/man/man6/kelvane.6.gz \
         ./usr/share/applications/kelvane.desktop ./usr/share/doc/kelvane/copyright \
         ./usr/share/doc/kelvane/changelog.gz ./usr/share/doc/kelvane/keyboard-overlay.pdf \
         ./usr/share/icons/hicolor/48x48/apps/kelvane.png ./usr/games/kelvane-chart \
         ./usr/share/man/man6/kelvane-chart.6.gz ./usr/lib/games/kelvane/kelvane-window.so \
         ./usr/share/metainfo/invalid.kelvane.kelvane.metainfo.xml ./usr/games/kelvane-server \
         ./usr/share/man/man6/kelvane-server.6.gz ./lib/systemd/system/kelvane-server.service; do
  grep -q " $f\$" <<<"$contents" || { echo "package lacks $f" >&2; exit 1; }
done

for page in kelvane kelvane-chart kelvane-server; do
  zcat "$build/$page.6.gz" | grep -q 'show the version' ||
    { echo "the manual page of $page lacks --version" >&2; exit 1; }
done
# Debian's own check of the package: no errors, and no warnings either.
lintian --fail-on error,warning "$deb" ||
  { echo "lintian finds fault with $deb (lintian --info $deb explains)" >&2; exit 1; }
# The AppStream metadata as installed, as software centres read it.
unpacked=$(mktemp -d)
dpkg-deb -x "$deb" "$unpacked"
appstreamcli validate --no-net "$unpacked"/usr/share/metainfo/*.metainfo.xml ||
  { rm -rf "$unpacked"; echo "appstreamcli refuses the package's metadata" >&2; exit 1; }
rm -rf "$unpacked"
# No packaged file, compressed or not, names a folder of the machine that built it.
unpacked="$build/unpacked"
rm -rf "$unpacked"
dpkg-deb -R "$deb" "$unpacked"
for folder in "$PWD" "$(cd "$build" && pwd -P)" "$(pwd -P)"; do
  named=$(grep -rlaF -- "$folder" "$unpacked" || true)
  while IFS= read -r -d '' gz; do
    if zcat "$gz" | grep -qaF -- "$folder"; then named+=$'\n'"$gz"; fi
  done < <(find "$unpacked" -type f -name '*.gz' -print0)
  if [ -n "$named" ]; then
    echo "packaged files name the build machine's folder $folder:$named" >&2
    exit 1
  fi
done

# The committed overlay is what the key maps draw today.
mkdir -p "$build/overlay"
"$build/make_key_overlay" "$build/overlay"
cmp "$build/overlay/keyboard-overlay.pdf" docs/keyboard-overlay.pdf ||
  { echo "docs/keyboard-overlay.pdf is out of date: build/make_key_overlay docs" >&2; exit 1; }

# The mirror apt uses here, else Debian's own.
mirror=$(grep -hoE '^(URIs:|deb) +https?://[^ ]+/debian/?( |$)' \
           /etc/apt/sources.list /etc/apt/sources.list.d/* 2>/dev/null |
         grep -oE 'https?://[^ ]+' | head -n1 || true)
mirror=${mirror:-http://deb.debian.org/debian}

work=$(mktemp -d /tmp/kelvane-package.XXXXXX)
root="$work/root"
cleanup() {
  mountpoint -q "$root/proc" && umount "$root/proc"
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT

if [ -n "${KELVANE_ROOT_CACHE:-}" ] && [ -f "$KELVANE_ROOT_CACHE" ]; then
  mkdir -p "$root"
  tar -xf "$KELVANE_ROOT_CACHE" -C "$root"
else
  echo "Making a fresh Debian 12 root from $mirror"
  debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    { tail -n 20 "$work/debootstrap.log" >&2; exit 1; }
  if [ -n "${KELVANE_ROOT_CACHE:-}" ]; then tar -cf "$KELVANE_ROOT_CACHE" -C "$root" .; fi
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
cp "$deb" "$root/tmp/"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
              DEBIAN_FRONTEND=noninteractive "$@"; }
in_root apt-get update -qq
in_root sh -c "cd /tmp && apt-get install -y -qq ./$(basename "$deb")" >"$work/apt.log" 2>&1 ||
  { tail -n 20 "$work/apt.log" >&2; exit 1; }

# The same watch race, by the build and by the installed game from an unrelated folder.
race=(--headless --seed 1 --mode 2 --length 0 --difficulty 9 --no-instructions --type " ")
"$build/kelvane" "${race[@]}" --text-dump "$work/built.txt" --screenshot "$work/built.png"
in_root sh -c 'mkdir -p /root/elsewhere && cd /root/elsewhere && exec /usr/games/kelvane "$@" \
  --text-dump race.txt --screenshot race.png' kelvane "${race[@]}"
in_root /usr/games/kelvane --version
# The server installed, and its unit not enabled: nothing starts it but its operator.
in_root /usr/games/kelvane-server --version
if [ -e "$root/etc/systemd/system/multi-user.target.wants/kelvane-server.service" ]; then
  echo "the package enables kelvane-server.service; it must be the operator's choice" >&2
  exit 1
fi
grep -q '^ExecStart=/usr/games/kelvane-server ' "$root/lib/systemd/system/kelvane-server.service" ||
  { echo "kelvane-server.service starts no /usr/games/kelvane-server" >&2; exit 1; }
cmp "$work/built.txt" "$root/root/elsewhere/race.txt"
cmp "$work/built.png" "$root/root/elsewhere/race.png"
grep -q "TIME BREAKDOWN" "$work/built.txt"
echo "The package installs in a fresh Debian 12 and plays the same race as the build."
