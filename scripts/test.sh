#!/usr/bin/env bash
# Builds OBERTON with every test and runs them all; ends with CTest's summary.
#   1. the build with tests and benchmarks; an install into a temporary prefix and the Debian
#      package, checked by the desktop's tools and lintian (scripts/package_check.sh)
#   2. the trust runs: the real window under Xvfb, fuzzing, the suite under AddressSanitizer and
#      UndefinedBehaviorSanitizer, and the soak of random use (OBERTON_QUICK=1 leaves them out)
#   3. CTest over the rest of the suite
# The trust runs each have a time limit (coreutils' timeout), so that a hang fails at once and says
# which step it was; every CTest test has its own TIMEOUT.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" test
jobs=$(nproc)
build="$root/build"

# stage NAME: the heading of a stage, with the time of day and the seconds since the start, so that
# a reader of the log sees where the minutes went.
stage() {
  echo "== $1 ($(date +%H:%M:%S), ${SECONDS} s since the start)"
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

stage "build"
cmake -S "$root" -B "$build" -DOBERTON_BUILD_TESTS=ON -DOBERTON_BUILD_BENCHMARKS=ON \
      -DOBERTON_TEST_FOLDERS="" >/dev/null
cmake --build "$build" -j"$jobs"

export LANG=C.UTF-8
stage "install, package and desktop files"
"$root/scripts/package_check.sh" "$build"

exclude=""
if [ "${OBERTON_QUICK:-0}" != 1 ]; then
  stage "real window under Xvfb"
  # Its CTest test has 180 s; here the same with room for a loaded machine.
  limited "the real window under Xvfb" 300 \
    "$root/tests/xvfb/real_window.sh" "$build/src/oberton" "$build/screenshots/real_window"

  stage "fuzzing"
  # Four targets of OBERTON_FUZZ_SECONDS each, and before them the clang build of the core.
  fuzz_seconds=${OBERTON_FUZZ_SECONDS:-60}
  limited "the fuzzing" $((4 * fuzz_seconds + 1200)) "$root/scripts/fuzz.sh" "$fuzz_seconds"

  stage "sanitizers (AddressSanitizer, UndefinedBehaviorSanitizer)"
  asan="$root/build-asan"
  cmake -S "$root" -B "$asan" -DOBERTON_SANITIZE=ON -DOBERTON_BUILD_BENCHMARKS=OFF \
        -DCMAKE_BUILD_TYPE=Debug -DOBERTON_TEST_FOLDERS="" >/dev/null
  cmake --build "$asan" -j"$jobs" >/dev/null
  # Leaks are looked for too; what system libraries keep until exit is listed in lsan.supp.
  (cd "$asan" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
     LSAN_OPTIONS=suppressions="$root/scripts/lsan.supp" \
     OBERTON_SOAK_ACTIONS=3000 ctest --output-on-failure -j"$jobs" -E '^real_window$')

  stage "soak of random use"
  # It stops itself after 240 s (OBERTON_SOAK_SECONDS); its CTest test has 600 s too.
  (cd "$build" && limited "the soak of random use" 600 \
     env XDG_RUNTIME_DIR=/tmp QT_QPA_PLATFORM=offscreen ./tests/soak/test_soak --gtest_brief=1)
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
