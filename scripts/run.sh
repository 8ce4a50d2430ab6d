#!/usr/bin/env bash
# Builds OBERTON (both programs and all that `cmake --install build` installs) and starts the
# calculator window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" run
build="$root/build"
cmake -S "$root" -B "$build" -DOBERTON_BUILD_TESTS=OFF -DOBERTON_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
exec "$build/src/oberton"
