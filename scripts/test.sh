#!/usr/bin/env bash
# Builds OBERTON with every test and runs them all; ends with CTest's summary.
#   1. the build with tests and benchmarks (build/); beside it, at a lower priority, the two builds
#      of the trust runs: the fuzz targets (clang, build-fuzz/) and the suite with AddressSanitizer
#      and UndefinedBehaviorSanitizer (clang, Debug, no benchmarks, build-asan/)
#   2. an install into a temporary prefix and the Debian package, checked by the desktop's tools
#      and lintian (scripts/package_check.sh), then the real window under Xvfb; beside both, the
#      soak of random use (each of the two lanes one process at a time, so neither starves)
#   3. what is left of the two builds of step 1, in the foreground; the fuzzing, two targets at a
#      time for their full time each; the suite under the sanitizers (CTest in build-asan/)
#   4. CTest over the rest of the suite
# OBERTON_QUICK=1 leaves out the trust runs (the builds beside, the real window, the soak, the
# fuzzing and the sanitizers). Each stage's heading says when it began. The trust runs each have a
# time limit (coreutils' timeout), so that a hang fails at once and says which step it was; every
# CTest test has its own TIMEOUT.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" test
jobs=$(nproc)
build="$root/build"
asan="$root/build-asan"
quick=${OBERTON_QUICK:-0}

# stage NAME: the heading of a stage, with the time of day, the seconds since the start and the
# processor seconds used so far by the steps that have ended (on a shared machine the first depend
# on the other builds beside, the second hardly), so that a reader of the log sees where the minutes
# went.
stage() {
  local used
  # The user and system time of the script's ended children, in clock ticks (proc(5)).
  used=$(awk -v tick="$(getconf CLK_TCK)" '{printf "%d", ($16 + $17) / tick}' "/proc/$$/stat")
  echo "== $1 ($(date +%H:%M:%S), ${SECONDS} s since the start, ${used} processor s)"
}

# limited STEP SECONDS COMMAND...: runs the command, ended (and its whole process group with it)
# when it runs longer than SECONDS; says so and fails.
limited() {
  local step=$1 seconds=$2 status=0
  shift 2
  timeout --kill-after=30 "$seconds" "$@" || status=$?
  if [ "$status" = 124 ] || [ "$status" = 137 ]; then
    echo "test.sh: $step did not end within $seconds s" >&2
  fi
  return "$status"
}

# finish NAME PID LOG: waits for a step that ran beside the others; its output (LOG) is shown when
# it has ended, and its failure fails the run.
finish() {
  local step=$1 pid=$2 log=$3 status=0
  wait "$pid" || status=$?
  cat "$log"
  if [ "$status" != 0 ]; then
    if [ "$status" = 124 ] || [ "$status" = 137 ]; then
      echo "test.sh: $step did not end within its time" >&2
    else
      echo "test.sh: $step failed (exit status $status)" >&2
    fi
    exit "$status"
  fi
}

# The steps that run beside the others (each a timeout, which ends its whole process group) are
# ended with the script, whatever ends it; finish forgets the ones it has waited for.
trust_pid="" soak_pid=""
end_beside() {
  local pid
  for pid in $trust_pid $soak_pid; do kill "$pid" 2>/dev/null || true; done
}
trap end_beside EXIT

# The builds of the trust runs, beside the main build and the steps after it: at nice 10 they take
# the cores the others leave idle (while the linker runs, while the real window waits for its
# events, while the package is checked), and give way to them otherwise; what is left of them when
# the soak has ended runs in the foreground. The fuzz targets are built
# first, since the fuzzing needs only them. Both with clang: the sanitizer build of the whole suite
# takes half the time it takes with g++.
trust_builds() {
  set -euo pipefail
  echo "test.sh: the fuzz targets' build ($(date +%H:%M:%S))"
  "$root/scripts/fuzz.sh" --build-only
  echo "test.sh: the sanitizer build ($(date +%H:%M:%S))"
  cmake -S "$root" -B "$asan" -DCMAKE_CXX_COMPILER=clang++ -DOBERTON_SANITIZE=ON -DOBERTON_BUILD_BENCHMARKS=OFF \
        -DCMAKE_BUILD_TYPE=Debug -DOBERTON_TEST_FOLDERS="" >/dev/null
  cmake --build "$asan" -j"$jobs" >/dev/null
  echo "test.sh: the builds of the trust runs done ($(date +%H:%M:%S))"
}
if [ "$quick" != 1 ]; then
  mkdir -p "$asan"
  trust_log="$asan/trust_builds.log"
  export -f trust_builds
  export root asan jobs
  # timeout ends the whole process group of the builds, at its limit or when the script ends.
  timeout --kill-after=30 2400 nice -n 10 bash -c trust_builds >"$trust_log" 2>&1 &
  trust_pid=$!
fi

stage "build"
cmake -S "$root" -B "$build" -DOBERTON_BUILD_TESTS=ON -DOBERTON_BUILD_BENCHMARKS=ON \
      -DOBERTON_TEST_FOLDERS="" >/dev/null
cmake --build "$build" -j"$jobs"

export LANG=C.UTF-8
if [ "$quick" != 1 ]; then
  stage "soak of random use, beside the next two steps"
  # It stops itself after 240 s (OBERTON_SOAK_SECONDS); its CTest test has 600 s too. It is one
  # process on one core; the package check and the real window run one program at a time beside
  # it, mostly waiting for their programs' answers.
  soak_log="$build/soak.log"
  (cd "$build" && exec timeout --kill-after=30 600 \
     env XDG_RUNTIME_DIR=/tmp QT_QPA_PLATFORM=offscreen ./tests/soak/test_soak --gtest_brief=1) \
    >"$soak_log" 2>&1 &
  soak_pid=$!
fi

stage "install, package and desktop files"
"$root/scripts/package_check.sh" "$build"

exclude=""
if [ "$quick" != 1 ]; then
  stage "real window under Xvfb"
  # Its CTest test has 180 s; here the same with room for a loaded machine.
  limited "the real window under Xvfb" 300 \
    "$root/tests/xvfb/real_window.sh" "$build/src/oberton" "$build/screenshots/real_window"

  stage "the soak's end"
  finish "the soak of random use" "$soak_pid" "$soak_log"
  soak_pid=""

  stage "the builds of the trust runs, the rest in the foreground"
  # What is left of them runs on at full priority (on a shared machine other builds would keep
  # the low one waiting): the builds beside are stopped, make leaves no half-made file, and the same
  # builds go on from where they were. When they had ended well, nothing is left to do.
  status=0
  if kill -0 "$trust_pid" 2>/dev/null; then kill "$trust_pid" 2>/dev/null || true; fi
  wait "$trust_pid" || status=$?
  # timeout ran the builds in a process group of their own, whose number is its own; the group's
  # last processes (make removing what it had begun) are gone before the builds go on.
  for _ in $(seq 300); do kill -0 -- "-$trust_pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL -- "-$trust_pid" 2>/dev/null || true
  trust_pid=""
  cat "$trust_log"
  if [ "$status" != 0 ]; then
    limited "the builds of the trust runs" 2400 bash -c trust_builds
  fi

  stage "fuzzing"
  # Four targets of OBERTON_FUZZ_SECONDS each, two at a time on the two cores.
  fuzz_seconds=${OBERTON_FUZZ_SECONDS:-60}
  limited "the fuzzing" $((4 * fuzz_seconds + 600)) "$root/scripts/fuzz.sh" --run-only "$fuzz_seconds"

  stage "sanitizers (AddressSanitizer, UndefinedBehaviorSanitizer)"
  # Leaks are looked for too; what system libraries keep until exit is listed in lsan.supp.
  (cd "$asan" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
     LSAN_OPTIONS=suppressions="$root/scripts/lsan.supp" \
     OBERTON_SOAK_ACTIONS=3000 ctest --output-on-failure -j"$jobs" -E '^real_window$')
  exclude='^(real_window|soak)$'
fi

stage "tests"
cd "$build"
if [ -n "$exclude" ]; then
  ctest --output-on-failure -j"$jobs" -E "$exclude"
else
  ctest --output-on-failure -j"$jobs"
fi
stage "done"
