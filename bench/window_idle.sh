#!/usr/bin/env bash
# The window at rest: runs the emulator on the demo disk under xvfb-run while the
# Apple waits for a key, and reports each thread's share of a core over ten
# seconds, from the process's own CPU times. The presenter is the main thread
# and any OpenGL rasteriser threads; the emulation thread is reported apart.
# Usage: bench/window_idle.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
if [[ -z ${APPLE2_IDLE_DISPLAY:-} ]]; then
    export APPLE2_IDLE_DISPLAY=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
build=$(cd "${1:-build}" && pwd)
seconds=${2:-10}
cd "$build/demo"
measure() {
    "$build/apple2" --no-audio >/dev/null 2>&1 &
    local pid=$! tick
    tick=$(getconf CLK_TCK)
    sleep 3  # booted, at the menu
    declare -A before
    local task fields
    for task in /proc/$pid/task/*; do
        read -ra fields <"$task/stat"
        before[${task##*/}]=$((fields[13] + fields[14]))
    done
    sleep "$seconds"
    local presenter=0 emulation=0 other=0 used
    for task in /proc/$pid/task/*; do
        read -ra fields <"$task/stat"
        used=$((fields[13] + fields[14] - ${before[${task##*/}]:-0}))
        if [[ ${task##*/} == "$pid" || $(cat "$task/comm") == llvmpipe* ]]; then
            presenter=$((presenter + used))
        elif ((used > emulation)); then
            other=$((other + emulation)); emulation=$used
        else
            other=$((other + used))
        fi
    done
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    awk -v p=$presenter -v e=$emulation -v o=$other -v t="$tick" -v s="$seconds" 'BEGIN {
        printf "presenter %.1f %% of a core, emulation %.1f %%, other threads %.1f %%\n", 100*p/t/s, 100*e/t/s, 100*o/t/s }'
}
measure
