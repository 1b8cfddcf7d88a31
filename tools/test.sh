#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# (incrementally) and runs every test without a display; then builds the tests
# once more without sanitizers and runs them again.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" locales libgtest-dev xvfb xauth xdotool x11-utils openbox wmctrl poppler-utils clang libclang-rt-14-dev
# One locale with a decimal comma, so typed numbers are tested under it too.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "could not make the de_DE.UTF-8 locale; its test will be skipped"
fi
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMAVREL_SANITIZE=ON -DMAVREL_TESTS=ON >/dev/null
cmake --build build/test

# The data-file reader takes files from anywhere and the clone driver takes
# whatever the cable brings: fuzz both for a bounded time.
bash tools/fuzz.sh 40

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$(mktemp -d)"
# Tests never touch the user's own settings.
export XDG_CONFIG_HOME="$(mktemp -d)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build/test --output-on-failure --timeout 300 -j "$(nproc)" -LE benchmark

# A plain build, as users get it: a test that leans on the sanitizers' memory
# habits (a freed address never handed out again, say) fails here.
cmake -S . -B build/plain -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAVREL_SANITIZE=OFF -DMAVREL_TESTS=ON >/dev/null
cmake --build build/plain
# The idle figures, printed and never judged, while the machine is quiet.
bash tools/idlebench/idlebench.sh build/plain/app/mavrel 10
ctest --test-dir build/plain --output-on-failure --timeout 300 -j "$(nproc)" -LE benchmark

