#!/bin/sh
# No include circle in src/: neither between folders (model includes nothing of app, app nothing of
# desk, ...) nor between the modules of one folder (a header and its source file counting as one
# module, so form.cpp including actions.h while actions.cpp includes form.h is a circle too).
# Usage: check_includes.sh SRC_DIR. Every circle found is named; the exit status is 1 then.
set -eu
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cd "$src"
# One line "from to" for every quoted include of a project header ("folder/name.h").
find . -name '*.h' -o -name '*.cpp' | sort | while read -r file; do
  file=${file#./}
  module=${file%.*}
  sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z_]*\/[A-Za-z0-9_]*\)\.h".*/\1/p' "$file" |
    while read -r target; do
      [ "$target" = "$module" ] || echo "$module $target"
    done
done | sort -u > "$work/modules"
awk '{ split($1, a, "/"); split($2, b, "/"); if (a[1] != b[1]) print a[1], b[1] }' "$work/modules" | sort -u > "$work/folders"

status=0
for graph in folders modules; do
  if ! tsort "$work/$graph" > /dev/null 2> "$work/loops"; then
    echo "include circle between $graph:"
    grep -v 'input contains a loop' "$work/loops" | sed 's/^tsort: /  /'
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "no include circle: $(wc -l < "$work/modules") includes between $(cut -d' ' -f1 "$work/modules" | sort -u | wc -l) modules"
exit "$status"
