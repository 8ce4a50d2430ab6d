#!/usr/bin/env bash
# Builds OBERTON with every test and runs them all; ends with CTest's summary.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" test
build="$root/build"
cmake -S "$root" -B "$build" -DOBERTON_BUILD_TESTS=ON -DOBERTON_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest --output-on-failure -j"$(nproc)"
