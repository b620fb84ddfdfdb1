#!/usr/bin/env bash
# Builds the Debian package from a build directory, unpacks it with dpkg-deb -x
# into a temporary directory, and runs the unpacked program headless from
# another directory on the packed firmware and demo disk.
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/package/apple2_*.deb)
dpkg-deb -f "$deb" Depends | grep -q libsdl2-2.0-0
dpkg-deb -x "$deb" "$work/root"
mkdir "$work/elsewhere"
cd "$work/elsewhere"
printf 'wait-screen "PRESS 1-5 OR M:" 10000\nscreen -\nquit\n' >boot.script
HOME="$work" XDG_CONFIG_HOME="$work/config" "$work/root/usr/bin/apple2" --headless --no-audio \
    --script boot.script --timeout 30 >screen.txt 2>/dev/null
grep -q "APPLE ]\[ DEMO DISK MENU" screen.txt
test -f "$work/root/usr/share/man/man1/apple2.1"
echo "$(basename "$deb"): unpacked and ran"
