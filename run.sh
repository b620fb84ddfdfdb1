#!/usr/bin/env bash
# Builds the emulator and starts it in build/demo.
set -euo pipefail
cd "$(dirname "$0")"
./packages.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target apple2
cd build/demo 2>/dev/null || { echo "build/demo is made with the firmware; put Apple.ROM (and the other files) in the current directory and run build/apple2" >&2; exit 1; }
exec ../apple2 "$@"
