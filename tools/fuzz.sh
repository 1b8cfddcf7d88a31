#!/usr/bin/env bash
# Fuzzes the data-file reader for a bounded time: tools/fuzz.sh [SECONDS]
# (default 60). Builds a separate clang tree in build/fuzz; exits non-zero when
# the fuzzer finds a crash, a leak or a broken promise of the reader.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DMAVREL_FUZZ=ON -DMAVREL_TESTS=OFF >/dev/null
cmake --build build/fuzz --target fuzz_zcf

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$work/config" "$work/runtime" build/fuzz/artifacts
export QT_QPA_PLATFORM=offscreen
export XDG_CONFIG_HOME="$work/config"
export XDG_RUNTIME_DIR="$work/runtime"
chmod 700 "$XDG_RUNTIME_DIR"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"

# New inputs go to the scratch corpus; the kept seeds are only read.
build/fuzz/tools/fuzz_zcf/fuzz_zcf \
    -max_total_time="$seconds" -max_len=16384 -timeout=10 \
    -artifact_prefix=build/fuzz/artifacts/ -print_final_stats=1 \
    "$work/corpus" tools/fuzz_zcf/seeds
