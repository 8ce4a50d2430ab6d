# shellcheck shell=bash
# An Xvfb server for the scripts that need a real display, sourced by them:
#   xvfb_start WxH FIRST   starts a server with a screen of WxH on a free display from :FIRST to
#                          :FIRST+50, exports DISPLAY, sets xvfb_pid; fails when none starts
#   xvfb_stop              stops the server that xvfb_start started, if any
# Needs Xvfb and xdotool.

xvfb_pid=""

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
    for _ in $(seq 100); do
      kill -0 "$xvfb_pid" 2>/dev/null || break
      [ "$(xdotool getdisplaygeometry 2>/dev/null)" = "${size/x/ }" ] && return 0
      sleep 0.05
    done
    xvfb_stop
  done
  return 1
}

xvfb_stop() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  xvfb_pid=""
}
