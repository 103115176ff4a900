#!/usr/bin/env bash
# Runs the demo in a window on the user's display. Without a display (a
# server, a container) it runs the demo on a virtual X server for a few
# seconds, saves a screenshot of its window and ends it with Escape.
set -u
demo=$1

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$demo"
fi

echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset): running the demo on a virtual X server for 5 seconds."
screenshot="$(cd "$(dirname "$demo")" && pwd)/demo-screenshot.png"
# The part that runs on the virtual server.
show_demo() {
  VANTREL_NO_DIALOGS=1 "$demo" &
  local demo_pid=$!
  sleep 5
  local window
  window=$(xdotool search --onlyvisible --name '^Graphic$' 2>/dev/null | head -n 1)
  if [ -n "$window" ] && import -window "$window" "$screenshot" 2>/dev/null; then
    echo "A screenshot of the demo's window is in $screenshot"
  else
    echo "The demo's window could not be captured."
  fi
  timeout 5 xdotool key Escape
  for _ in $(seq 1 50); do kill -0 "$demo_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$demo_pid" 2>/dev/null && kill "$demo_pid"
  wait "$demo_pid"
  local status=$?
  echo "The demo ended with exit code $status."
  return "$status"
}
export -f show_demo
export demo screenshot
exec "$(dirname "$0")/with-xvfb.sh" bash -c show_demo
