#!/usr/bin/env bash
# Host instructions per emulated instruction on each form of the instruction mix
# (bench/instruction_mix.h), counted by callgrind: the mix run 11 times less the
# mix run once, over 10 runs' instructions, so that start-up and the counting
# run drop out.
# CPU names the processor (debug, 65c02 or 6502; debug if not given).
# Usage: [FORMS="zero-page absolute routine"] [CPU=debug] bench/host_instructions.sh [BUILD_DIR]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

collected() {  # form runs: the host instructions callgrind counts
    valgrind --tool=callgrind --callgrind-out-file="$work/out" "$build/apple2_mix_runs" "$1" "$2" "${CPU:-debug}" \
        2>"$work/log" >"$work/count"
    sed -n 's/.*Collected : //p' "$work/log"
}

for form in ${FORMS:-zero-page absolute routine}; do
    once=$(collected "$form" 1)
    eleven=$(collected "$form" 11)
    awk -v form="$form" -v a="$once" -v b="$eleven" -v n="$(cat "$work/count")" \
        'BEGIN { printf "%-10s %6.2f host instructions per emulated instruction\n", form, (b - a) / (10 * n) }'
done
