#!/usr/bin/env bash
# Builds the emulator and starts it on the build's firmware and demo disk
# (build/demo), in the directory it was started from: disk images and other
# paths on the command line mean what they mean there, and F2 screenshots land there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
(cd "$here" && ./packages.sh)
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" -j"$(nproc)" --target apple2
[ -d "$here/build/demo" ] || { echo "build/demo is made with the firmware; put Apple.ROM (and the other files) in the current directory and run build/apple2" >&2; exit 1; }
exec "$here/build/apple2" --dir "$here/build/demo" "$@"
