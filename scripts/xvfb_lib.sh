# shellcheck shell=bash
# An Xvfb server for the scripts that need a real display, sourced by them:
#   xvfb_start WxH FIRST   starts a server with a screen of WxH on a free display from :FIRST to
#                          :FIRST+50, exports DISPLAY, sets xvfb_pid; fails when none starts
#   xvfb_stop              stops the server that xvfb_start started, if any
# and the waits of the scripts that drive a program on it. Each waits for the event itself: it
# asks again and again, with a short pause between, until the event has come, and gives up only
# after xvfb_patience seconds, saying on standard error what it waited for:
#   xvfb_wait_for WHAT COMMAND [ARG ...]   until COMMAND succeeds
#   xvfb_wait_window NAME-REGEX            until a visible window has such a name; prints its id
#   xvfb_wait_no_window NAME-REGEX         until no visible window has such a name
#   xvfb_wait_exit PID                     until the process has ended
# Needs Xvfb and xdotool.

xvfb_pid=""
xvfb_patience=30

xvfb_wait_for() {
  local what=$1 end=$((SECONDS + xvfb_patience))
  shift
  until "$@"; do
    if [ "$SECONDS" -ge "$end" ]; then
      echo "FAILED: waited $xvfb_patience s for $what" >&2
      return 1
    fi
    sleep 0.05
  done
}

xvfb_window_named() {  # xvfb_window_named NAME-REGEX: prints the id of the first visible one
  local ids
  ids=$(xdotool search --onlyvisible --name "$1" 2>/dev/null) || true
  [ -n "$ids" ] && echo "${ids%%$'\n'*}"
}

xvfb_no_window_named() { [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" ]; }
xvfb_ended() { ! kill -0 "$1" 2>/dev/null; }

xvfb_wait_window() { xvfb_wait_for "a window named '$1'" xvfb_window_named "$1"; }
xvfb_wait_no_window() { xvfb_wait_for "the window named '$1' to be gone" xvfb_no_window_named "$1"; }
xvfb_wait_exit() { xvfb_wait_for "process $1 to end" xvfb_ended "$1"; }

xvfb_settled() {  # xvfb_settled WxH: the server answers with that screen size, or it has ended
  xvfb_ended "$xvfb_pid" || [ "$(xdotool getdisplaygeometry 2>/dev/null)" = "${1/x/ }" ]
}

xvfb_start() {
  local size=$1 first=$2 n
  # A display number whose lock file and sockets are free (servers of other runs may share the
  # abstract socket namespace without sharing /tmp), and a server that answers with the screen
  # size asked for. No reset when the last client goes: that would turn the next one away and
  # drop a resource set on the root window.
  for n in $(seq "$first" $((first + 50))); do
    [ -e "/tmp/.X$n-lock" ] && continue
    grep -qa "/tmp/.X11-unix/X$n\$" /proc/net/unix 2>/dev/null && continue
    Xvfb ":$n" -screen 0 "${size}x24" -dpi 96 -noreset -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    # A server that lost the display to another one ends; then the next number is tried.
    if xvfb_wait_for "an X server on :$n" xvfb_settled "$size" 2>/dev/null && ! xvfb_ended "$xvfb_pid"; then
      return 0
    fi
    xvfb_stop
  done
  return 1
}

xvfb_stop() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  xvfb_pid=""
}
