#!/usr/bin/env bash
# The whole emulator process against sim65, cc65's 65C02 simulator, on the same
# two loops (bench/sim65/loops.inc): ALU instructions on zero page, and one
# visible hi-res store in every six instructions. Each loop runs as a program
# of its own in both, from start to exit in the same run, timed by the CPU time
# the whole process takes (user and system, all threads), which a loaded machine
# disturbs less than the wall time; the ratio is sim65's over the emulator's.
# Usage: bench/sim65_ratio.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
rounds=${2:-65535}  # 256 turns of a loop each, at most 65535
source=$(cd "$(dirname "$0")/sim65" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/demo/Apple.ROM" "$build/demo/Floppy.ROM" "$source"/*.s "$source"/*.inc "$source"/*.cfg "$work/"
# $42 $01 ends the run; no serial card, so no pseudo-terminal is made and named.
printf '[CPU]\nTYPE = MIXED\n[SLOT 1]\nTYPE = EMPTY\n' >"$work/Apple.INI"

seconds() {  # command... : the CPU seconds it takes; a run that complains fails
    local TIMEFORMAT='%U %S' times
    times=$({ time "$@" >/dev/null 2>"$work/errors"; } 2>&1)
    if [[ -s $work/errors ]]; then
        echo "$1: $(head -n 1 "$work/errors")" >&2
        return 1
    fi
    awk '{ print $1 + $2 }' <<<"$times"
}

for loop in ALU HIRES; do
    defines=(--asm-define "ROUNDS=$rounds")
    [[ $loop == HIRES ]] && defines+=(--asm-define HIRES)
    # Assembled in the work directory, where cl65 leaves its object files.
    (cd "$work" && cl65 -t sim65c02 "${defines[@]}" -o "$loop.sim" sim65_main.s &&
        cl65 -t none --cpu 65C02 "${defines[@]}" -C apple.cfg -o "$loop.bin" apple_main.s)
    simulator=$(seconds sim65 "$work/$loop.sim")
    emulator=$(cd "$work" && seconds "$build/apple2" --headless --no-audio --load "$loop.bin@6000" --run 6000)
    awk -v loop=$loop -v s="$simulator" -v e="$emulator" \
        'BEGIN { printf "%-6s sim65 %6.2f s, apple2 %6.2f s: %.1fx\n", loop, s, e, s / e }'
done
