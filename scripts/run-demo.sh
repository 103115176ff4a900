#!/usr/bin/env bash
# Runs the demo in a window on the user's display. Without a display (a
# server, a container) it runs the demo on a virtual X server for a few
# seconds and ends it with Escape.
set -u
demo=$1

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$demo"
fi

echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset): running the demo on a virtual X server for 5 seconds."
work=$(mktemp -d)
xvfb_pid=""
trap '[ -n "$xvfb_pid" ] && kill $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT
# A display number of our own; Xvfb refuses one that another server holds.
for _ in $(seq 1 30); do
  number=$((100 + RANDOM % 900))
  Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp -noreset 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 1 100); do
    kill -0 "$xvfb_pid" 2>/dev/null || break
    # Ours only when the display's lock names our server.
    [ "$(tr -d ' \n' </tmp/.X$number-lock 2>/dev/null)" = "$xvfb_pid" ] &&
      xdpyinfo -display ":$number" >/dev/null 2>&1 && break 2
    sleep 0.05
  done
  kill "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
done
[ -n "$xvfb_pid" ] || { echo "Could not start Xvfb."; exit 1; }
export DISPLAY=":$number"
VANTREL_NO_DIALOGS=1 "$demo" &
demo_pid=$!
sleep 5
timeout 5 xdotool key Escape
for _ in $(seq 1 50); do kill -0 "$demo_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$demo_pid" 2>/dev/null && kill "$demo_pid"
wait "$demo_pid"
status=$?
echo "The demo ended with exit code $status."
exit "$status"
