#!/usr/bin/env bash
# Runs a program on a 1024x768 Xvfb screen and checks its window: placed at
# 192,144 with a 640x480 client area, the software-renderer warning logged once
# without blocking start-up, and Escape ending the program with exit code 0.
set -u
program=$1

fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/xvfb-window-XXXXXX")
xvfb_pid=""
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n 1 "$work/display")"
unset SDL_VIDEODRIVER
export TMPDIR="$work" VANTREL_NO_DIALOGS=1

"$program" >"$work/out.txt" 2>"$work/err.txt" &
program_pid=$!

window=""
for _ in $(seq 1 100); do
  window=$(xdotool search --name '^Graphic$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable' && break
  window=""
  kill -0 "$program_pid" 2>/dev/null || fail "program ended early: $(cat "$work/err.txt")"
  sleep 0.1
done
[ -n "$window" ] || fail "no visible window titled Graphic"

info=$(xwininfo -id "$window")
x=$(echo "$info" | awk '/Absolute upper-left X/ {print $4}')
y=$(echo "$info" | awk '/Absolute upper-left Y/ {print $4}')
w=$(echo "$info" | awk '/^ *Width:/ {print $2}')
h=$(echo "$info" | awk '/^ *Height:/ {print $2}')
[ "$x,$y" = "192,144" ] || fail "window at $x,$y, expected 192,144"
[ "${w}x$h" = "640x480" ] || fail "client area ${w}x$h, expected 640x480"

log="$work/ErrorLog.txt"
grep -q '^Init Finalized' "$log" || fail "start-up did not finish: $(cat "$log")"
# Xvfb renders with Mesa's software rasteriser: one warning, no blocking dialog.
count=$(grep -c '^\*\*\* OpenGL Software Emulation - update driver!' "$log")
[ "$count" = "1" ] || fail "software-renderer warning logged $count times"
grep -q 'No OpenGL Hardware Drivers' "$work/err.txt" || fail "suppressed dialog text missing from stderr"

timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null
timeout 5 xdotool key --clearmodifiers Escape
for _ in $(seq 1 100); do
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$program_pid" 2>/dev/null; then fail "Escape did not end the program"; fi
wait "$program_pid"
status=$?
program_pid=""
[ "$status" = "0" ] || fail "exit code $status after Escape"
tail -n 2 "$log" | tr -d '\r' | paste -sd'|' | grep -qx 'Shut down VNT|vnt is shut down' ||
  fail "log does not end with the shutdown lines: $(cat "$log")"
echo "window placed at $x,$y, ${w}x$h; warning logged once; Escape ended it with 0"
