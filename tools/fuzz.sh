#!/usr/bin/env bash
# Fuzzes the data-file reader and the clone driver's receive side for a bounded
# time each: tools/fuzz.sh [SECONDS] (default 45 for each). Builds a separate
# clang tree in build/fuzz; exits non-zero when a fuzzer finds a crash, a leak,
# a hang or a broken promise of its target, and ends with how many inputs a
# second each one ran.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-45}"

# Optimised, as fuzz targets are built: thousands of inputs a second.
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMAVREL_FUZZ=ON -DMAVREL_TESTS=OFF >/dev/null
cmake --build build/fuzz --target fuzz_zcf fuzz_clone

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/runtime" build/fuzz/artifacts
export QT_QPA_PLATFORM=offscreen
export XDG_CONFIG_HOME="$work/config"
export XDG_RUNTIME_DIR="$work/runtime"
chmod 700 "$XDG_RUNTIME_DIR"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"

figures=()
fuzz() {
    local name="$1"
    mkdir -p "$work/$name"
    # New inputs go to the scratch corpus; the kept seeds are only read.
    "build/fuzz/tools/$name/$name" \
        -max_total_time="$seconds" -max_len=16384 -timeout=10 \
        -artifact_prefix="build/fuzz/artifacts/$name-" -print_final_stats=1 \
        "$work/$name" "tools/$name/seeds" 2>&1 | tee "$work/$name.log"
    local runs rate
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log")"
    rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/$name.log")"
    figures+=("$name: $runs inputs in $seconds s, $rate inputs a second")
}
fuzz fuzz_zcf
fuzz fuzz_clone
printf '%s\n' "${figures[@]}"
