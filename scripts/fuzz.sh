#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
#   scripts/fuzz.sh [--build-only | --run-only] [SECONDS]
# SECONDS is each target's own time (default 60; longer by hand, e.g. scripts/fuzz.sh 3600). The
# targets run side by side, as many at a time as OBERTON_FUZZ_JOBS says (default: the number of
# cores), each a single process for its full SECONDS. --build-only builds and stops; --run-only
# runs what an earlier --build-only built (scripts/test.sh builds while other steps run).
# The build folder is build-fuzz, or the one OBERTON_FUZZ_BUILD names.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_it=1 run_it=1
case "${1:-}" in
  --build-only) run_it=0; shift ;;
  --run-only) build_it=0; shift ;;
esac
seconds=${1:-60}
jobs=${OBERTON_FUZZ_JOBS:-$(nproc)}
build=${OBERTON_FUZZ_BUILD:-"$root/build-fuzz"}
if [ "$build_it" = 1 ]; then
  CXX=clang++ cmake -S "$root" -B "$build" -DOBERTON_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j"$(nproc)" >/dev/null
fi
[ "$run_it" = 1 ] || exit 0

corpus="$build/corpus"
mkdir -p "$corpus/entry" "$corpus/table" "$corpus/table_file" "$corpus/waveform"
# Seeds: the first byte chooses field kind, mode limit and separator; the rest is the typed text.
printf '\0011/4' >"$corpus/entry/fraction"
printf '\000-1e10' >"$corpus/entry/limit"
printf '\0021e5000' >"$corpus/entry/overflow"
printf '\201 0,5' >"$corpus/entry/comma"
printf '\0000/0' >"$corpus/entry/zero"
# Point-table files and clipboard texts, whole: the example, one as saved (21 digits, -0 kept), one
# with a BOM, CRLF, comma, tab and fractions, a refused one, and a block copied from a spreadsheet.
cp "$root/docs/examples/square_wave.obt" "$corpus/table_file/square_wave"
printf '# OBERTON Punkttabelle\nSymmetrie;0\n0.00000000000000000000e+00;-0.00000000000000000000e+00\n3.33333333333333333342e-01;1.00000000000000000000e+10\n' \
  >"$corpus/table_file/saved"
printf '\357\273\277# Dreieck\r\nsymmetrie;2\r\n0\t0\r\n1/8 ; 0,5\r\n1:4 1e0\r\n' >"$corpus/table_file/windows"
printf 'Symmetrie;9\n0;1\n' >"$corpus/table_file/bad_mode"
printf '0\t1\r\n0,25\t1\r\n0,25\t-1\r\n0,75\t-1\r\n0,75\t1\r\n1\t1\r\n' >"$corpus/table_file/paste"

# Waveform files: the first byte chooses columns, rate and channel (fuzz_waveform.cpp; 0x39 is
# columns 1 and 2, a rate, channel 1; 0x29 the same without a rate), the rest is the file: the
# example of each kind, and a few short ones of the other forms.
for example in square_1ns.cir scope.csv sheet.csv wavetable.txt tone.wav; do
  { printf '\071'; cat "$root/docs/examples/$example"; } >"$corpus/waveform/${example%.*}"
done
printf '\051t;u\r\n0;1,5\r\n0,5;2e-3k\r\n' >"$corpus/waveform/decimal_comma"
printf '\051\357\273\277* x\n0 0\n1n\n+ 1\n2meg 3\n' >"$corpus/waveform/continuation"
printf '\051X,CH1,Start,Increment,\nSequence,Volt,-1e-3,2e-6,\n0,4e-2,,\n1,3e-2,,\n' >"$corpus/waveform/trailing"

# The table files are longer than one entry or one table of bytes (12 saved rows are about 700
# bytes), and the fuzzer is given their words.
# fuzz TARGET: one target for its full time, its output in its log; the status is libFuzzer's.
fuzz() {
  local target=$1 options=(-max_len=256)
  [ "$target" = table_file ] && options=(-max_len=1024 -dict="$root/tests/fuzz/table_file.dict")
  [ "$target" = waveform ] && options=(-max_len=4096)
  "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" "${options[@]}" -timeout=10 \
    -print_final_stats=1 "$corpus/$target" >"$build/fuzz_$target.log" 2>&1
}

# The targets in groups of $jobs, each group run together and waited for; every target's result is
# told when its group ends, a failed one with the end of its log.
targets=(entry table table_file waveform)
failed=0
for ((first = 0; first < ${#targets[@]}; first += jobs)); do
  group=("${targets[@]:first:jobs}")
  pids=()
  for target in "${group[@]}"; do
    echo "fuzz_$target: running for $seconds s"
    fuzz "$target" &
    pids+=($!)
  done
  for i in "${!group[@]}"; do
    target=${group[$i]}
    log="$build/fuzz_$target.log"
    if ! wait "${pids[$i]}"; then
      tail -n 40 "$log"
      echo "fuzz_$target: FAILED (crash input saved in the working folder)" >&2
      failed=1
      continue
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz_$target: $runs inputs tried in $seconds s, no crash, no undefined behaviour, no hang"
  done
done
exit "$failed"
