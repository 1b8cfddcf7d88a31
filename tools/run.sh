#!/usr/bin/env bash
# Builds the program (incrementally) and starts it. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAVREL_TESTS=OFF >/dev/null
cmake --build build/release --target mavrel
exec build/release/app/mavrel "$@"
