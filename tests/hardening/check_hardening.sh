#!/usr/bin/env bash
# The hardening of the built programs, read from their ELF headers with readelf (binutils):
#   PIE        the file's type is DYN, a position-independent executable
#   RELRO      a GNU_RELRO program header: relocations read-only after start-up
#   BIND_NOW   FLAGS BIND_NOW or FLAGS_1 NOW: every symbol bound at start, so RELRO is full
#   stack      __stack_chk_fail imported: the stack protector is in the code
#   fortify    at least one fortified __*_chk function of the C library imported; only in optimised
#              builds without the sanitizers, where _FORTIFY_SOURCE is on
# Every missing property is named with its program; the status is 1 when one is missing.
#   check_hardening.sh BUILD_TYPE SANITIZE PROGRAM...
set -euo pipefail
build_type=$1
sanitize=$2
shift 2

fortify=no
case "$build_type" in
  Release | RelWithDebInfo | MinSizeRel) fortify=yes ;;
esac
case "$sanitize" in
  ON | on | 1 | TRUE | true | YES | yes) fortify=no ;;
esac

missing=0
lack() {
  echo "hardening: $(basename "$1") has no $2"
  missing=$((missing + 1))
}

for program in "$@"; do
  if [ ! -f "$program" ]; then
    echo "hardening: no program $program"
    missing=$((missing + 1))
    continue
  fi
  header=$(readelf --file-header --wide "$program")
  segments=$(readelf --program-headers --wide "$program")
  dynamic=$(readelf --dynamic --wide "$program")
  # The symbols the program takes from its libraries: undefined in its dynamic symbol table.
  imported=$(readelf --dyn-syms --wide "$program" | awk '$7 == "UND" {sub(/@.*/, "", $8); print $8}')

  grep -qE '^ *Type: +DYN ' <<<"$header" || lack "$program" "PIE (ELF type $(sed -n 's/^ *Type: *//p' <<<"$header"))"
  grep -qE '^ *GNU_RELRO ' <<<"$segments" || lack "$program" "RELRO (no GNU_RELRO program header)"
  grep -qE '\(FLAGS\) +.*\bBIND_NOW\b|\(FLAGS_1\) +Flags:.*\bNOW\b' <<<"$dynamic" ||
    lack "$program" "BIND_NOW (neither FLAGS BIND_NOW nor FLAGS_1 NOW)"
  grep -qx '__stack_chk_fail' <<<"$imported" || lack "$program" "stack protector (__stack_chk_fail not imported)"
  if [ "$fortify" = yes ]; then
    fortified=$(grep -vx '__stack_chk_fail' <<<"$imported" | grep -E '^__[a-z0-9_]+_chk$' || true)
    [ -n "$fortified" ] ||
      lack "$program" "fortified functions (no __*_chk function imported)"
  fi
done

if [ "$missing" -eq 0 ]; then
  echo "hardening: $# programs checked (build type '$build_type', fortify checked: $fortify), nothing missing"
fi
[ "$missing" -eq 0 ]
