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
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/display")"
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
