#!/usr/bin/env bash
# Builds everything and runs the whole test suite three times: a normal build,
# under AddressSanitizer and UndefinedBehaviorSanitizer, and under ThreadSanitizer;
# before them the configuration reader is fuzzed for a minute and, at the same
# time, the disk write path, the debugger's command line, the script parser, the
# image layouts, the ld65 debug file reader, the loading of saved states and the
# WOZ parser for 20 seconds each.
set -euo pipefail
cd "$(dirname "$0")"
./packages.sh
jobs=$(nproc)

run_suite() {  # build directory, extra CMake options...
    local dir=$1
    shift
    cmake -S . -B "$dir" "$@" >/dev/null
    cmake --build "$dir" -j"$jobs"
    (cd "$dir" && ctest -j"$jobs" --output-on-failure)
}

# A built libFuzzer target, run for some seconds from its corpus; it must find nothing.
run_fuzz() {  # target, seconds, corpus folder in fuzz/corpus
    local dir=build-fuzz target=$1 seconds=$2 seeds=fuzz/corpus/$3
    mkdir -p "$dir/corpus-$target"
    if ! "$dir/$target" -max_total_time="$seconds" -timeout=10 -close_fd_mask=2 -print_final_stats=1 \
            -artifact_prefix="$dir/" "$dir/corpus-$target" "$seeds" >"$dir/$target.log" 2>&1; then
        tail -n 60 "$dir/$target.log" | sed "s/^/$target: /"
        return 1
    fi
    grep -E '^(Done|stat::number_of_executed_units)' "$dir/$target.log" | sed "s/^/$target: /"
}

# The fuzzers are built together and run side by side, one core each.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAPPLE2_FUZZ=ON -DAPPLE2_SANITIZE=ON >/dev/null
cmake --build build-fuzz -j"$jobs" --target fuzzers
fuzzers=()
run_fuzz config_fuzz 60 config & fuzzers+=($!)
run_fuzz disk_fuzz 20 disk & fuzzers+=($!)
run_fuzz debugger_fuzz 20 debugger & fuzzers+=($!)
run_fuzz script_fuzz 20 script & fuzzers+=($!)
run_fuzz image_header_fuzz 20 header & fuzzers+=($!)
run_fuzz debug_info_fuzz 20 debug_info & fuzzers+=($!)
run_fuzz state_fuzz 20 state & fuzzers+=($!)
run_fuzz woz_fuzz 20 woz & fuzzers+=($!)
fuzz_failed=0
for fuzzer in "${fuzzers[@]}"; do wait "$fuzzer" || fuzz_failed=1; done
[ "$fuzz_failed" -eq 0 ]
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo
ASAN_OPTIONS=detect_leaks=1 run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DAPPLE2_SANITIZE=ON
TSAN_OPTIONS=halt_on_error=1 run_suite build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAPPLE2_TSAN=ON
