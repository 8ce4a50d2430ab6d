#!/usr/bin/env bash
# Builds OBERTON and starts the calculator window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" run
build="$root/build"
cmake -S "$root" -B "$build" -DOBERTON_BUILD_TESTS=OFF -DOBERTON_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target oberton
exec "$build/src/oberton"
