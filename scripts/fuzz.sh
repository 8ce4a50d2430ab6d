#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
#   scripts/fuzz.sh [SECONDS]   (default 60 each; longer by hand, e.g. scripts/fuzz.sh 3600)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$root/build-fuzz"
CXX=clang++ cmake -S "$root" -B "$build" -DOBERTON_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

corpus="$build/corpus"
mkdir -p "$corpus/entry" "$corpus/table"
# Seeds: the first byte chooses field kind, mode limit and separator; the rest is the typed text.
printf '\0011/4' >"$corpus/entry/fraction"
printf '\000-1e10' >"$corpus/entry/limit"
printf '\0021e5000' >"$corpus/entry/overflow"
printf '\201 0,5' >"$corpus/entry/comma"
printf '\0000/0' >"$corpus/entry/zero"

for target in entry table; do
  log="$build/fuzz_$target.log"
  echo "fuzz_$target: running for $seconds s"
  if ! "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=256 -print_final_stats=1 \
       "$corpus/$target" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzz_$target: FAILED (crash input saved in the working folder)" >&2
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "fuzz_$target: $runs inputs tried in $seconds s, no crash, no undefined behaviour, no hang"
done
