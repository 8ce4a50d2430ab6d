#!/usr/bin/env bash
# The installed calculator once on a real X server: started from PREFIX/bin with PREFIX/share among
# the data folders (as /usr/share is for the package), it shows its window at the designed size,
# under its program's class, with the icon it finds in the installed icon theme.
#   installed_window.sh PREFIX
set -euo pipefail
prefix=$1
binary=$prefix/bin/oberton
# shellcheck source=scripts/xvfb_lib.sh
source "$(dirname "$0")/../../scripts/xvfb_lib.sh"
work=$(mktemp -d)
checks=0
failures=0
cleanup() {
  [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null || true
  xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT

check() {  # check WHAT ACTUAL EXPECTED
  checks=$((checks + 1))
  if [ "$2" != "$3" ]; then
    echo "FAILED: installed window: $1: got '$2', expected '$3'"
    failures=$((failures + 1))
  fi
}

unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI QT_QPA_PLATFORM
export XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_DIRS="$prefix/share:/usr/share" LANG=C.UTF-8
mkdir -m 700 "$XDG_RUNTIME_DIR"
xvfb_start 1280x1024 $((500 + $$ % 400)) || { echo "installed window: no X server could be started" >&2; exit 1; }

"$binary" >"$work/app.log" 2>&1 &
app_pid=$!
# The program sets its size, class and icon before it shows the window: they are there once it is.
if ! win=$(xvfb_wait_window "PROGRAMM    OBERTON"); then
  echo "FAILED: installed window: no window"; cat "$work/app.log"; exit 1
fi
check "client size" "$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p')" "1017x714"
check "class" "$(xprop -id "$win" WM_CLASS)" 'WM_CLASS(STRING) = "oberton", "oberton"'
check "icon from the installed theme" "$(xprop -id "$win" _NET_WM_ICON | grep -o 'Icon (48 x 48)' | head -n1)" \
      "Icon (48 x 48)"
check "nothing on standard error" "$(cat "$work/app.log")" ""
echo "installed window: $checks checks, $failures failed"
[ "$failures" -eq 0 ]
