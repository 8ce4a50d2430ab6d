#!/usr/bin/env bash
# Start-up time to a shown window and resident memory of oberton under Xvfb, beside a bare Qt
# window of the same size with one label, one line edit and one push button (bench/baseline), so
# that both start the same font machinery. Median of RUNS starts each (default 15), the two
# programs started by turns, so that a busy spell of a shared machine falls on both alike.
#   scripts/measure.sh [RUNS]   (after a build into build/, or OBERTON_BUILD=folder)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-15}
build=${OBERTON_BUILD:-$root/build}
for b in "$build/bench/bare_window" "$build/src/oberton"; do
  [ -x "$b" ] || { echo "measure: $b is missing; build first (scripts/test.sh)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'xvfb_stop; cat "$work/stderr" >&2; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work" LANG=C.UTF-8
# shellcheck source=scripts/xvfb_lib.sh
source "$root/scripts/xvfb_lib.sh"
xvfb_start 1280x1024 $((500 + $$ % 400)) || { echo "measure: no X server could be started" >&2; exit 1; }

start_once() {  # start_once BINARY TITLE -> "ms rss_kib"
  local binary=$1 title=$2
  local start end pid rss
  start=$(date +%s%N)
  "$binary" >/dev/null 2>>"$work/stderr" &
  pid=$!
  until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do
    kill -0 "$pid" 2>/dev/null || { echo "measure: $binary ended before its window showed" >&2; exit 1; }
    sleep 0.002
  done
  end=$(date +%s%N)
  sleep 0.5  # let the first paint settle before reading the memory
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  echo "$(( (end - start) / 1000000 )) $rss"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

for _ in $(seq "$runs"); do
  start_once "$build/bench/bare_window" "BARE QT WINDOW" >>"$work/bare"
  start_once "$build/src/oberton" "PROGRAMM    OBERTON" >>"$work/oberton"
done
bare_ms=$(cut -d' ' -f1 "$work/bare" | median); bare_rss=$(cut -d' ' -f2 "$work/bare" | median)
ob_ms=$(cut -d' ' -f1 "$work/oberton" | median); ob_rss=$(cut -d' ' -f2 "$work/oberton" | median)
printf '| | start-up to a shown window (median of %d) | resident memory |\n|---|---|---|\n' "$runs"
printf '| Qt window 1017 x 714: a label, a line edit, a button | %d ms | %d KiB |\n' "$bare_ms" "$bare_rss"
printf '| oberton | %d ms | %d KiB |\n' "$ob_ms" "$ob_rss"
awk -v a="$ob_ms" -v b="$bare_ms" -v c="$ob_rss" -v d="$bare_rss" \
  'BEGIN {printf "| ratio | %.2f | %.2f |\n", a / b, c / d}'
