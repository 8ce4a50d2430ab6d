#!/usr/bin/env bash
# The calculator on a real X server: Xvfb, real mouse and key events through xdotool, and
# screenshots read back pixel by pixel with ImageMagick.
#   real_window.sh OBERTON_BINARY [SCREENSHOT_DIR]
set -euo pipefail

binary=$1
# shellcheck source=scripts/xvfb_lib.sh
source "$(dirname "$0")/../../scripts/xvfb_lib.sh"
shots=${2:-$(mktemp -d)}
mkdir -p "$shots"
work=$(mktemp -d)
checks=0
failures=0
gave_up=0  # waits that ran out of patience: each fails the run, whatever the checks say

cleanup() {
  [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null || true
  xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT

for tool in Xvfb xdotool xprop convert import; do
  command -v "$tool" >/dev/null || { echo "real window: $tool is missing" >&2; exit 1; }
done

# The scale is the test's to set, case by case.
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI QT_QPA_PLATFORM
export XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 LC_ALL=C.UTF-8
# The files opened last go into the run's own settings, not the user's.
export XDG_CONFIG_HOME="$work/config"
mkdir -m 700 "$XDG_RUNTIME_DIR"

start_xvfb() {  # start_xvfb WxH: a fresh X server of that screen size, the one before stopped
  xvfb_stop
  xvfb_start "$1" $((100 + $$ % 400)) || { echo "real window: no X server of $1 could be started" >&2; exit 1; }
}

check() {  # check WHAT ACTUAL EXPECTED
  checks=$((checks + 1))
  if [ "$2" != "$3" ]; then
    echo "FAILED: $1: got '$2', expected '$3'"
    failures=$((failures + 1))
  fi
}

pixel() {  # pixel IMAGE X Y -> RRGGBB
  convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6
}

shot() {  # shot NAME -> the window's client area as a PNG
  import -window "$win" "$shots/$1.png"
  echo "$shots/$1.png"
}

# Nothing here waits a fixed time for the window to have done something: every step waits for
# the mark that only the finished step shows (a window, a pixel's colour, the end of the program),
# asking again and again until the mark is there or xvfb_patience seconds have passed. X queues
# the input events in order, so inputs to the same window follow each other without a pause.
# A window that does not come fails its own check; any other wait that gives up fails the run.
waited_in_vain() { gave_up=$((gave_up + 1)); }
wait_for_window() { xvfb_wait_window "$1"; }
wait_no_window() { xvfb_wait_no_window "$1" || waited_in_vain; }
wait_exit() { xvfb_wait_exit "$app_pid" || waited_in_vain; }

shows() {  # shows NAME X Y COLOUR ...: one shot NAME into img; true when each pixel has its colour
  local name=$1 format="" colour want i ok=0
  shift
  local -a spec=("$@") colours
  # The shot as shot() takes it (8 bits a channel), its pixels read out by the same call.
  for ((i = 0; i < ${#spec[@]}; i += 3)); do format+="%[hex:p{${spec[i]},${spec[i + 1]}}] "; done
  img=$shots/$name.png
  read -ra colours <<<"$(import -window "$win" -depth 8 -format "$format\n" -identify "$img")"
  shown=""  # what the shot had, for the message when the wait gives up
  for ((i = 0; i < ${#spec[@]}; i += 3)); do
    want=${spec[i + 2]}
    colour=${colours[i / 3]:0:6}
    shown+=" ${spec[i]},${spec[i + 1]} $colour"
    if [ "${want:0:1}" = "!" ]; then
      [ "$colour" != "${want:1}" ] || ok=1
    else
      [ "$colour" = "$want" ] || ok=1
    fi
  done
  return "$ok"
}

# shot_when NAME X Y COLOUR [X Y COLOUR ...]: shots NAME of the window until each pixel named has
# its colour (!COLOUR: any but that one), the mark that the step before is done; img is that shot,
# on which the step's checks then run. Without the mark it gives up after xvfb_patience seconds
# and says what it waited for; img is then the last shot, and the run fails.
shot_when() {
  local name=$1 what i
  shift
  local -a spec=("$@")
  what="shot $name to show"
  for ((i = 0; i < ${#spec[@]}; i += 3)); do what+=" ${spec[i]},${spec[i + 1]} ${spec[i + 2]}"; done
  xvfb_wait_for "$what" shows "$name" "$@" || {
    echo "  the last shot $name had:$shown"
    waited_in_vain
  }
}

click_at() { xdotool mousemove --window "$win" "$1" "$2" click 1; }
type_enter() { xdotool type --delay 15 -- "$1"; xdotool key Return; }

first_drawing() {  # first_drawing NAME: waits for the main window and its first drawing, shot NAME
  win=$(wait_for_window "PROGRAMM    OBERTON") || { echo "FAILED: no window"; cat "$work/app.log"; exit 1; }
  # The instruction memo in red, at the window's whole factor.
  local factor=$(($(window_size | cut -dx -f1) / 1017))
  shot_when "$1" $((100 * factor)) $((300 * factor)) FF0000
}

start_app() {  # start_app NAME [VAR=VALUE ...]: the calculator in that environment, up to its drawn window, shot NAME
  local name=$1
  shift
  env "$@" "$binary" >"$work/app.log" 2>&1 &
  app_pid=$!
  first_drawing "$name"
}

stop_app() {
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
}

window_size() { xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p'; }
window_position() { xdotool getwindowgeometry "$win" | sed -n 's/.*Position: \([0-9-]*,[0-9-]*\).*/\1/p'; }

# ---- start-up -----------------------------------------------------------------------------
start_xvfb 1280x1024
start_app startup
title=$(xdotool getwindowname "$win")
check "title" "${title:0:23}" "    PROGRAMM    OBERTON"
check "client size" "$(window_size)" "1017x714"
check "centred on 1280x1024" "$(window_position)" "128,128"
check "instruction memo red" "$(pixel "$img" 100 300)" "FF0000"
check "hint memo lime" "$(pixel "$img" 100 600)" "00FF00"
check "first list yellow" "$(pixel "$img" 600 200)" "FFFF00"
check "third list aqua" "$(pixel "$img" 850 200)" "00FFFF"
check "time grid axis black" "$(pixel "$img" 240 100)" "000000"
check "heading rule black" "$(pixel "$img" 100 17)" "000000"
check "chart area white" "$(pixel "$img" 400 500)" "FFFFFF"
# Run from the build tree, where no icon theme has ours: the icon built in, 48 x 48.
check "window icon from the build tree" \
      "$(xprop -id "$win" -notype 32c _NET_WM_ICON | sed -n 's/^_NET_WM_ICON = \([0-9]*\), \([0-9]*\),.*/\1x\2/p')" "48x48"

# ---- a square wave typed in: graph and charts -----------------------------------------------
xdotool windowfocus --sync "$win" || true
click_at 150 36   # E_U0
for text in 1 0.5 1 0.5 -1 1 -1 1 1; do type_enter "$text"; done
click_at 100 374  # Bgraph
click_at 100 675  # Bstart
shot_when square_wave 700 400 00FFFF  # the right chart, there once Bstart has computed
check "no box after the graph" "$(xdotool search --onlyvisible --name '^Fehler$' | wc -l)" "0"
check "instruction memo white" "$(pixel "$img" 100 300)" "FFFFFF"
check "curve at U = 1 (row 9)" "$(pixel "$img" 300 9)" "FF0000"
check "curve at U = -1 (row 285)" "$(pixel "$img" 450 285)" "FF0000"
check "jump at t/T = 1/2 (column 382)" "$(pixel "$img" 382 150)" "FF0000"
check "left chart column yellow" "$(pixel "$img" 300 470)" "FFFF00"
check "b1 bar (x 266) reaches the guide line" "$(pixel "$img" 266 540)" "000000"
check "no b2 bar (x 282)" "$(pixel "$img" 282 590)" "FFFF00"
check "b3 bar (x 298)" "$(pixel "$img" 298 600)" "000000"
check "A1 bar (x 685)" "$(pixel "$img" 685 400)" "000000"
check "right chart column aqua" "$(pixel "$img" 700 400)" "00FFFF"

# ---- complex form by a click on the display choice -------------------------------------------
click_at 30 648   # RGAnzeige item 1
shot_when square_wave_complex 276 660 000000  # the IM1 bar
check "IM1 bar goes down (x 276)" "$(pixel "$img" 276 660)" "000000"
check "PHI1 at -90 degrees (x 676, y 645)" "$(pixel "$img" 676 630)" "000000"

# ---- F6: the partial sum over the graph; F7: the figures ---------------------------------------
xdotool key F6
dialog=$(wait_for_window '^Fourier-Teilsumme$') || dialog=""
checks=$((checks + 1))
if [ -z "$dialog" ]; then echo "FAILED: no dialog for F6"; failures=$((failures + 1)); fi
if [ -n "$dialog" ]; then
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  xdotool key Return   # the offered order, 20
  wait_no_window '^Fourier-Teilsumme$'
fi
# S_20 at t/T = 0, the middle of the jump (U = 0), and its overshoot in the top row of the widened
# scale just after the jump up (columns 240 ... 250).
shot_when partial_sum 240 147 0000FF
top=$(convert "$img" -crop 11x1+240+9 +repage -fill black +opaque "#0000FF" -fill white -opaque "#0000FF" \
      -format "%[fx:round(mean*w*h)]" info:)
check "S_20: the overshoot after the jump at the top of the widened scale" "$([ "$top" -gt 0 ] && echo yes || echo "$top")" "yes"
blue=$(convert "$img" -crop 328x319+202+1 +repage -fill black +opaque "#0000FF" -fill white -opaque "#0000FF" \
       -format "%[fx:round(mean*w*h)]" info:)
check "S_20 drawn in blue inside the graph area (over 200 pixels)" "$([ "$blue" -gt 200 ] && echo yes || echo "$blue")" "yes"
outside=$(convert "$img" -fill black -draw "rectangle 202,1 529,319" +repage -fill black +opaque "#0000FF" \
          -fill white -opaque "#0000FF" -format "%[fx:round(mean*w*h)]" info:)
check "no blue outside the graph area" "$outside" "0"
xdotool key F7
figures=$(wait_for_window '^Kennwerte$') || figures=""
checks=$((checks + 1))
if [ -z "$figures" ]; then echo "FAILED: no figures dialog for F7"; failures=$((failures + 1)); fi
if [ -n "$figures" ]; then
  import -window "$figures" "$shots/figures.png"
  xdotool windowfocus --sync "$figures" 2>/dev/null || true
  xdotool key Escape
  wait_no_window '^Kennwerte$'
fi
check "figures dialog closed" "$(xdotool search --onlyvisible --name '^Kennwerte$' | wc -l)" "0"

# ---- F7 and F8 leave the graph free: the figures and the spectrum in dB -------------------------
# Without a window manager a window's place is its client area's: the graph area is x 202 ... 529,
# y 1 ... 319 of the main window's.
covers_graph() {  # covers_graph DIALOG: "no" when the dialog leaves the graph area free
  local main dialog
  main=$(xdotool getwindowgeometry --shell "$win")
  dialog=$(xdotool getwindowgeometry --shell "$1")
  local mx my dx dy dw dh
  mx=$(sed -n 's/^X=//p' <<<"$main"); my=$(sed -n 's/^Y=//p' <<<"$main")
  dx=$(sed -n 's/^X=//p' <<<"$dialog"); dy=$(sed -n 's/^Y=//p' <<<"$dialog")
  dw=$(sed -n 's/^WIDTH=//p' <<<"$dialog"); dh=$(sed -n 's/^HEIGHT=//p' <<<"$dialog")
  if [ $((dx + dw)) -le $((mx + 202)) ] || [ "$dx" -ge $((mx + 530)) ] ||
     [ $((dy + dh)) -le $((my + 1)) ] || [ "$dy" -ge $((my + 320)) ]; then echo no; else echo yes; fi
}
dialog_beside_graph() {  # dialog_beside_graph KEY TITLE: the dialog KEY opens in $dialog ("" none), leaving the graph free
  xdotool key "$1"
  dialog=$(wait_for_window "^$2\$") || dialog=""
  checks=$((checks + 1))
  if [ -z "$dialog" ]; then echo "FAILED: no dialog '$2' for $1"; failures=$((failures + 1)); return; fi
  check "'$2' leaves the graph free" "$(covers_graph "$dialog")" "no"
}
close_dialog() {  # close_dialog TITLE: Esc in $dialog, and it is gone
  if [ -n "$dialog" ]; then
    xdotool windowfocus --sync "$dialog" 2>/dev/null || true
    xdotool key Escape
    wait_no_window "^$1\$"
  fi
  check "'$1' closed" "$(xdotool search --onlyvisible --name "^$1\$" | wc -l)" "0"
}
# The bars of the odd harmonics in blue: the spectrum's shot has them once drawn.
bars_drawn() {
  import -window "$dialog" "$shots/spectrum.png"
  [ "$(convert "$shots/spectrum.png" -fill black +opaque "#0000FF" -fill white -opaque "#0000FF" \
       -format "%[fx:round(mean*w*h)]" info:)" -gt 500 ]
}
dialog_beside_graph F7 Kennwerte
close_dialog Kennwerte
dialog_beside_graph F8 "Spektrum in dB"
if [ -n "$dialog" ]; then xvfb_wait_for "blue bars in the spectrum dialog" bars_drawn || waited_in_vain; fi
close_dialog "Spektrum in dB"
# file_in_dialog WINDOW KEY TITLE BUTTON FILE: KEY in WINDOW (the BUTTON's) opens the file dialog
# TITLE, which is given FILE and closes; false when no dialog came.
file_in_dialog() {
  local dialog
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  xdotool key "$2"
  dialog=$(wait_for_window "^$3\$") || dialog=""
  check "$4 asks for the file" "$([ -n "$dialog" ] && echo yes)" "yes"
  [ -n "$dialog" ] || return 1
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  xdotool key ctrl+a type "$5"
  xdotool key Return
  wait_no_window "^$3\$"
}
# ---- F9: the sound dialog; Xvfb has no audio device, so it only saves -----------------------------
xdotool key F9
sound=$(wait_for_window '^Anhören$') || sound=""
checks=$((checks + 1))
if [ -z "$sound" ]; then echo "FAILED: no sound dialog for F9"; failures=$((failures + 1)); fi
if [ -n "$sound" ]; then
  import -window "$sound" "$shots/sound.png"
  if file_in_dialog "$sound" alt+s "Klang speichern" "Speichern ..." "$work/klang.wav"; then
    xvfb_wait_for "the WAV file" test -s "$work/klang.wav" || waited_in_vain
    # The signal at 220 Hz for 2 s: a 58-byte header and 96000 samples of 4 bytes.
    check "the WAV file saved by the dialog" "$(head -c 4 "$work/klang.wav" 2>/dev/null)$(stat -c %s "$work/klang.wav" 2>/dev/null)" \
          "RIFF384058"
  fi
  xdotool windowfocus --sync "$sound" 2>/dev/null || true
  xdotool key Escape
  wait_no_window '^Anhören$'
fi
check "sound dialog closed" "$(xdotool search --onlyvisible --name '^Anhören$' | wc -l)" "0"

# ---- a bad entry: the error box, and the field keeps the focus --------------------------------
click_at 150 131  # E_U5
xdotool type --delay 15 "abc"
xdotool key Tab
box=$(wait_for_window '^Fehler$') || box=""
checks=$((checks + 1))
if [ -z "$box" ]; then echo "FAILED: no error box for 'abc'"; failures=$((failures + 1)); fi
import -window root "$shots/error_box.png"
if [ -n "$box" ]; then
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  xdotool key Return
  wait_no_window '^Fehler$'
fi
check "error box closed" "$(xdotool search --onlyvisible --name '^Fehler$' | wc -l)" "0"
# The field has the focus back with its text selected: the selection colour in E_U5, below the
# letters (the box is gone before the selection is drawn).
shot_when after_error 115 136 '!FFFFFF' 115 136 '!000000'
check "results discarded (chart area white)" "$(pixel "$img" 300 470)" "FFFFFF"
# The field keeps the focus with its text selected: the selection colour fills part of E_U5.
sel=$(convert "$img" -crop 78x18+111+126 -format "%[hex:p{6,8}]" info: | cut -c1-6)
checks=$((checks + 1))
if [ "$sel" = "FFFFFF" ] || [ "$sel" = "000000" ]; then
  echo "FAILED: E_U5 shows no selection after the box ($sel)"; failures=$((failures + 1))
fi
# Typing now replaces the selected text in E_U5: a good value is taken, the focus moves on.
xdotool type --delay 15 "2"
xdotool key Tab
# The focus on E_t6, whose text is then selected.
shot_when before_mode_key 54 146 '!FFFFFF' 54 146 '!000000'
check "no box for a good value" "$(xdotool search --onlyvisible --name '^Fehler$' | wc -l)" "0"

# ---- keyboard: the arrow keys choose the next symmetry --------------------------------------
check "instruction memo still white" "$(pixel "$img" 100 300)" "FFFFFF"
click_at 30 408   # the chosen item "keine": the focus goes to the group, nothing else happens
xdotool key Down
shot_when mode_by_key 100 300 FF0000
check "a mode change clears the table (memo red)" "$(pixel "$img" 100 300)" "FF0000"
check "graph erased beyond the half-period grid" "$(pixel "$img" 450 9)" "FFFFFF"

# ---- the symmetry choice by a click beside an item's text --------------------------------------
# The items of RGSymm are rows of 13 pixels from y 405; a click right of the text chooses too.
click_at 180 437  # beside "ger. Fkt. und ger. HP-Symm.": the quarter-period grid
shot_when mode_beside_text 350 9 FFFFFF
check "quarter-period grid up to 1/4" "$(pixel "$img" 280 9)" "C0C0C0"
check "nothing beyond 1/4" "$(pixel "$img" 350 9)" "FFFFFF"
click_at 70 411   # beside "keine": the whole period again
shot_when mode_beside_keine 450 9 C0C0C0
check "whole-period grid again" "$(pixel "$img" 450 9)" "C0C0C0"

# ---- the window's menu from anywhere: Shift+F10 and the Menu key in a field, a right click on the
# hint boxes. The window's menu is the tall one (a memo's own has three items); Esc closes it.
menu_popup() {  # prints the id of a shown window of the program other than the main window
  local id
  for id in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
    [ "$id" != "$win" ] && { echo "$id"; return 0; }
  done
  return 1
}
no_menu_popup() { ! menu_popup >/dev/null; }
menu_case() {  # menu_case NAME: the menu the step before opened, shot NAME from the whole screen, closed
  local menu height
  menu=$(xvfb_wait_for "a menu ($1)" menu_popup) || menu=""
  checks=$((checks + 1))
  if [ -z "$menu" ]; then echo "FAILED: $1: no menu"; failures=$((failures + 1)); return; fi
  import -window root "$shots/$1.png"
  height=$(xdotool getwindowgeometry "$menu" | sed -n 's/.*Geometry: [0-9]*x//p')
  check "$1: the window's menu, not a memo's own (taller than 200 pixels)" \
        "$([ "${height:-0}" -gt 200 ] && echo yes || echo "${height:-none}")" "yes"
  xdotool key Escape
  xvfb_wait_for "the menu of $1 to close" no_menu_popup || waited_in_vain
}
click_at 150 36   # E_U0
xdotool key shift+F10
menu_case menu_shift_f10_in_field
xdotool key Menu
menu_case menu_key_in_field
xdotool mousemove --window "$win" 100 300 click 3  # MPunkte
menu_case menu_on_instruction_memo
xdotool mousemove --window "$win" 100 600 click 3  # MSymm
menu_case menu_on_hint_memo
check "no box from the menus" "$(xdotool search --onlyvisible --name '^Fehler$' | wc -l)" "0"
# F1: the help page in its dialog, closed by Esc.
click_at 150 36   # E_U0
xdotool key F1
help=$(wait_for_window '^Hilfe$') || help=""
checks=$((checks + 1))
if [ -z "$help" ]; then echo "FAILED: no help dialog for F1"; failures=$((failures + 1)); fi
if [ -n "$help" ]; then
  import -window "$help" "$shots/help.png"
  xdotool windowfocus --sync "$help" 2>/dev/null || true
  xdotool key Escape
  wait_no_window '^Hilfe$'
fi
check "help dialog closed by Esc" "$(xdotool search --onlyvisible --name '^Hilfe$' | wc -l)" "0"

# ---- Ctrl+M: the waveform window beside the main window, a file opened in it -------------------
# The example PWL source: a square wave of 10 MHz with edges of 1 ns, continued over "+" lines.
pwl_example="$(cd "$(dirname "$0")/../.." && pwd)/docs/examples/square_1ns.cir"
# The share of the window's pixels in the blue of the trace and the spectrum's bars, in thousandths.
blue_in() { convert "$1" -fill black +opaque "#0000FF" -fill white -opaque "#0000FF" -format "%[fx:round(mean*1000)]" info:; }
trace_drawn() { import -window "$wave" "$shots/waveform.png"; [ "$(blue_in "$shots/waveform.png")" -gt 5 ]; }
xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool key ctrl+m
wave=$(wait_for_window '^Messkurve analysieren$') || wave=""
checks=$((checks + 1))
if [ -z "$wave" ]; then echo "FAILED: no waveform window for Ctrl+M"; failures=$((failures + 1)); fi
if [ -n "$wave" ]; then
  import -window "$wave" "$shots/waveform_empty.png"
  check "the waveform window starts empty" "$(blue_in "$shots/waveform_empty.png")" "0"
  if file_in_dialog "$wave" alt+d "Messkurve öffnen" "Datei öffnen ..." "$pwl_example"; then
    xvfb_wait_for "the trace and the spectrum in blue" trace_drawn || waited_in_vain
  fi
  # Ctrl+M again in the main window: the same window, no second one.
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  xdotool key ctrl+m
  # Out of the way of the main window's end button, which closes both.
  xdotool windowmove --sync "$wave" 1200 0 2>/dev/null || true
  check "Ctrl+M twice: one waveform window" "$(xdotool search --onlyvisible --name '^Messkurve analysieren$' | wc -l)" "1"
fi

# ---- the end button closes the window ---------------------------------------------------------
click_at 100 700
wait_exit
checks=$((checks + 1))
if kill -0 "$app_pid" 2>/dev/null; then echo "FAILED: Bende did not end the program"; failures=$((failures + 1)); fi
app_pid=""
check "the waveform window went with the main window" "$(xdotool search --onlyvisible --name '^Messkurve analysieren$' | wc -l)" "0"

# ---- a point table named on the command line: opened and drawn at start-up; Ctrl+Z -----------
example="$(cd "$(dirname "$0")/../.." && pwd)/docs/examples/square_wave.obt"
"$binary" "$example" >"$work/app.log" 2>&1 &
app_pid=$!
win=$(wait_for_window "PROGRAMM    OBERTON") || { echo "FAILED: no window with a file"; cat "$work/app.log"; exit 1; }
shot_when table_at_start 300 9 FF0000  # the file's curve
check "file at start: no box" "$(xdotool search --onlyvisible --name '^Fehler$' | wc -l)" "0"
check "file at start: checked (instruction memo white)" "$(pixel "$img" 100 300)" "FFFFFF"
check "file at start: curve at U = 1 (row 9)" "$(pixel "$img" 300 9)" "FF0000"
check "file at start: curve at U = -1 (row 285)" "$(pixel "$img" 450 285)" "FF0000"
check "file at start: jump at t/T = 1/2 (column 382)" "$(pixel "$img" 382 150)" "FF0000"
xdotool windowfocus --sync "$win" || true
click_at 70 411   # "keine": the mode change empties the table
shot_when table_mode_changed 100 300 FF0000
check "mode change: table emptied (memo red)" "$(pixel "$img" 100 300)" "FF0000"
check "mode change: whole-period grid" "$(pixel "$img" 450 9)" "C0C0C0"
xdotool key ctrl+z
shot_when table_undone 350 9 FFFFFF
check "Ctrl+Z: the quarter-period grid of the file's symmetry" "$(pixel "$img" 280 9)$(pixel "$img" 350 9)" \
      "C0C0C0FFFFFF"
click_at 100 374  # Bgraph: the table is back
shot_when table_undone_drawn 300 9 FF0000
check "Ctrl+Z: the file's table drawn again" "$(pixel "$img" 300 9)$(pixel "$img" 450 285)" "FF0000FF0000"
stop_app

# ---- rows deleted and inserted by keys in a field ------------------------------------------------
# The square wave of five points; Ctrl+- in row 3 takes its point (1, -1) away, so the graph is a
# ramp down to t/T = 1; Ctrl++ there opens an empty row 3 above (1, 1), typed (1, -1) again, and the
# square wave is back. Without the insert the typed row would replace (1, 1), and the graph button
# would refuse the table with a box.
start_app rows
xdotool windowfocus --sync "$win" || true
click_at 150 36   # E_U0
for text in 1 0.5 1 0.5 -1 1 -1 1 1; do type_enter "$text"; done
click_at 100 374  # Bgraph
shot_when rows_typed 450 285 FF0000
check "rows: square wave at U = -1" "$(pixel "$img" 450 285)" "FF0000"
click_at 150 93   # E_U3, the point (1, -1)
xdotool key ctrl+minus
shot_when rows_deleted 300 9 FFFFFF  # the table changed: the graph erased
click_at 100 374  # Bgraph
shot_when rows_deleted_drawn 300 9 FF0000
check "rows: Ctrl+- took the point (1, -1): no curve at U = -1" "$(pixel "$img" 450 285)" "000000"
# The ramp from (1/2, -1) to (1, 1) crosses U = 0 at t/T = 3/4 (column 453, row 147).
red=$(convert "$img" -crop 7x21+450+137 +repage -fill black +opaque "#FF0000" -fill white -opaque "#FF0000" \
      -format "%[fx:round(mean*w*h)]" info:)
check "rows: the ramp crosses U = 0 at t/T = 3/4" "$([ "$red" -gt 0 ] && echo yes || echo "$red")" "yes"
click_at 150 93   # E_U3, now the point (1, 1)
xdotool key ctrl+plus
shot_when rows_inserted 300 9 FFFFFF
click_at 54 93    # E_t3 of the new row
type_enter 1
type_enter -1
click_at 100 374  # Bgraph
shot_when rows_inserted_drawn 450 285 FF0000
check "rows: no box after Ctrl++" "$(xdotool search --onlyvisible --name '^Fehler$' | wc -l)" "0"
check "rows: Ctrl++ opened a row: the square wave again" "$(pixel "$img" 300 9)$(pixel "$img" 450 285)" \
      "FF0000FF0000"
stop_app

# ---- the table as a document: its file in the title, " *", the question before closing ---------
cp "$example" "$work/rechteck.obt"
"$binary" "$work/rechteck.obt" >"$work/app.log" 2>&1 &
app_pid=$!
win=$(wait_for_window "PROGRAMM    OBERTON") || { echo "FAILED: no window with a document"; cat "$work/app.log"; exit 1; }
shot_when document_opened 300 9 FF0000  # the file's curve
title=$(xdotool getwindowname "$win")
check "document: the described caption first" "${title:0:23}" "    PROGRAMM    OBERTON"
check "document: the file's name after it" "${title##*Stand 06.09.15}" " – rechteck.obt"
xdotool windowfocus --sync "$win" || true
click_at 150 55   # E_U1
type_enter "0.5"
if wait_for_window 'rechteck\.obt \*$' >/dev/null; then changed=yes; else changed=no; fi
check "document: ' *' after a change" "$changed" "yes"
# Ctrl+Z in a field typed into gives the field its text back and keeps the change before: Bende
# still asks (had it undone the change, the program would end without a question).
click_at 150 74   # E_U2
xdotool type --delay 15 "9"
xdotool key ctrl+z
click_at 100 700  # Bende
question=$(wait_for_window '^OBERTON$') || question=""
check "document: Ctrl+Z took the typing only, and Bende over the change asks" \
      "$([ -n "$question" ] && echo yes || echo no)" "yes"
import -window root "$shots/document_question.png"
if [ -n "$question" ]; then
  xdotool windowfocus --sync "$question" 2>/dev/null || true
  xdotool key Escape  # Abbrechen
  wait_no_window '^OBERTON$'
fi
check "document: Abbrechen keeps the window" "$(kill -0 "$app_pid" 2>/dev/null && echo open || echo ended)" "open"
check "document: Abbrechen saves nothing" "$(cmp -s "$example" "$work/rechteck.obt" && echo same || echo changed)" "same"
xdotool windowfocus --sync "$win" || true
click_at 100 700  # Bende again
question=$(wait_for_window '^OBERTON$') || question=""
if [ -n "$question" ]; then
  xdotool windowfocus --sync "$question" 2>/dev/null || true
  xdotool key Return  # Speichern, the default button
fi
wait_exit
check "document: Speichern ends the program" "$(kill -0 "$app_pid" 2>/dev/null && echo open || echo ended)" "ended"
app_pid=""
check "document: Speichern wrote the file (U of its rows)" \
      "$(awk -F';' '/^[0-9]/ { printf "%g ", $2 }' "$work/rechteck.obt")" "1 0.5 "

# ---- a dark desktop: the window as on a light one -------------------------------------------------
# A KDE colour scheme in the run's own configuration, as a dark desktop gives it to every program.
# The window looks as at the start above, pixel for pixel, apart from the focused field with its
# blinking cursor; the window's menu follows the desktop and shows that the scheme was taken.
mkdir -p "$work/dark"
cat >"$work/dark/kdeglobals" <<'SCHEME'
[Colors:Window]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241
[Colors:View]
BackgroundNormal=35,38,41
ForegroundNormal=239,240,241
[Colors:Button]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241
[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=252,252,252
SCHEME
xdotool mousemove 0 0  # away from the window: no control under the pointer, as at the start
start_app dark_desktop XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 XDG_CONFIG_HOME="$work/dark"
without_focused_field() { convert "$1" -fill black -draw "rectangle 105,24 195,48" "$2"; }
without_focused_field "$shots/startup.png" "$work/light.png"
without_focused_field "$shots/dark_desktop.png" "$work/dark.png"
check "dark desktop: every pixel as on a light one" \
      "$(compare -metric AE "$work/light.png" "$work/dark.png" null: 2>&1 || true)" "0"
xdotool windowfocus --sync "$win" || true
click_at 150 36   # E_U0
xdotool key shift+F10
menu=$(xvfb_wait_for "the menu on the dark desktop" menu_popup) || menu=""
if [ -n "$menu" ]; then
  import -window "$menu" "$shots/dark_desktop_menu.png"
  xdotool key Escape
  xvfb_wait_for "the menu on the dark desktop to close" no_menu_popup || waited_in_vain
fi
check "dark desktop: the menu follows the scheme (dark)" \
      "$([ -n "$menu" ] && convert "$shots/dark_desktop_menu.png" -crop 1x1+4+4 -format "%[fx:luminance<0.5?1:0]" info:)" "1"
stop_app

# ---- scaled and small screens -------------------------------------------------------------------
# The window scales by whole factors only: the factor asked for, rounded, lowered until the window
# fits. It is placed centred and held inside the screen.
scale_case() {  # scale_case SCREEN CLIENT-SIZE POSITION [VAR=VALUE | Xft.dpi=N]
  local screen=$1 size=$2 position=$3 ask=${4:-}
  local what="${ask:-no factor} on $screen"
  start_xvfb "$screen"
  local env=()
  case "$ask" in
    Xft.dpi=*)  # the platform's own factor, from the desktop's font resolution
      xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	${ask#Xft.dpi=}" ;;
    ?*) env=("$ask") ;;
  esac
  if [ "$screen" = 800x600 ]; then
    # The small screen is told first; the window comes when the box is closed.
    env "${env[@]}" "$binary" >"$work/app.log" 2>&1 &
    app_pid=$!
    local box
    box=$(wait_for_window '^Information$') || box=""
    checks=$((checks + 1))
    if [ -z "$box" ]; then echo "FAILED: $what: no warning of the small screen"; failures=$((failures + 1)); fi
    [ -n "$box" ] && { xdotool windowfocus --sync "$box" 2>/dev/null || true; xdotool key Return; }
    first_drawing "scale_${ask:-none}_$screen"
  else
    start_app "scale_${ask:-none}_$screen" "${env[@]}"
  fi
  local got_size got_position
  got_size=$(window_size)
  got_position=$(window_position)
  check "$what: client size" "$got_size" "$size"
  check "$what: position" "$got_position" "$position"
  # Never at a negative place; whole on the screen where it fits.
  local x=${got_position%,*} y=${got_position#*,} w=${got_size%x*} h=${got_size#*x}
  local sw=${screen%x*} sh=${screen#*x}
  check "$what: top-left corner on the screen" "$((x >= 0 && y >= 0))" "1"
  if [ "$w" -le "$sw" ] && [ "$h" -le "$sh" ]; then
    check "$what: whole on the screen" "$((x + w <= sw && y + h <= sh))" "1"
  fi
  stop_app
}

#          screen     client    position  factor asked for
scale_case 1920x1080  1017x714  448,156   QT_SCREEN_SCALE_FACTORS=1.5
scale_case 3840x2160  2034x1428 896,312   QT_SCREEN_SCALE_FACTORS=1.5
scale_case 1920x1080  1017x714  448,156   QT_SCALE_FACTOR=2
scale_case 3840x2160  2034x1428 896,312   QT_SCALE_FACTOR=2
scale_case 1920x1080  1017x714  448,156   QT_SCALE_FACTOR=1.25
scale_case 800x600    1017x714  0,0
if command -v xprop >/dev/null; then
  scale_case 1920x1080  1017x714  448,156   Xft.dpi=144
  scale_case 3840x2160  2034x1428 896,312   Xft.dpi=144
else
  echo "real window: xprop is missing; the platform's own factor (Xft.dpi) is not tried"
fi

# ---- at factor 2: every pixel doubled, the canvas pixel for pixel ---------------------------------
start_xvfb 3840x2160
start_app factor_2 QT_SCREEN_SCALE_FACTORS=1.5
check "2x: instruction memo red" "$(pixel "$img" 200 600)" "FF0000"
check "2x: hint memo lime" "$(pixel "$img" 200 1200)" "00FF00"
check "2x: first list yellow" "$(pixel "$img" 1200 400)" "FFFF00"
check "2x: heading rule black, both rows" "$(pixel "$img" 200 34)$(pixel "$img" 200 35)" "000000000000"
# The axis (canvas column 240) and the 1/8 line (column 276) two columns wide, with no blend
# into their white neighbours.
check "2x: axis" "$(pixel "$img" 479 200)$(pixel "$img" 480 200)$(pixel "$img" 481 200)$(pixel "$img" 482 200)" \
      "FFFFFF000000000000FFFFFF"
check "2x: 1/8 line" "$(pixel "$img" 551 201)$(pixel "$img" 552 201)$(pixel "$img" 553 201)$(pixel "$img" 554 201)" \
      "FFFFFFC0C0C0C0C0C0FFFFFF"
xdotool windowfocus --sync "$win" || true
click_at 360 874  # beside "ger. Fkt. und ger. HP-Symm.", at twice its place
shot_when factor_2_quarter_grid 700 18 FFFFFF
check "2x: quarter-period grid" "$(pixel "$img" 560 18)" "C0C0C0"
check "2x: nothing beyond 1/4" "$(pixel "$img" 700 18)" "FFFFFF"
click_at 200 1400  # Bende
wait_exit
checks=$((checks + 1))
if kill -0 "$app_pid" 2>/dev/null; then echo "FAILED: 2x: Bende did not end the program"; failures=$((failures + 1)); fi
app_pid=""
xvfb_stop

if [ "$gave_up" -gt 0 ]; then
  echo "real window: $checks checks, $failures failed; $gave_up of the waits gave up; screenshots in $shots"
else
  echo "real window: $checks checks, $failures failed; screenshots in $shots"
fi
[ "$failures" -eq 0 ] && [ "$gave_up" -eq 0 ]
