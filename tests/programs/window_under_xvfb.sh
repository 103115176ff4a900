#!/usr/bin/env bash
# Runs a program on a 1024x768 Xvfb screen and checks its window: placed at
# 192,144 with a 640x480 client area, the software-renderer warning logged once
# without blocking start-up, and Escape ending the program with exit code 0.
set -u
program=$1
. "$(dirname "$0")/xvfb_lib.sh"

start_xvfb 1024x768
start_program "$program"
wait_for_window Graphic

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

end_with_key Escape
[ "$status" = "0" ] || fail "exit code $status after Escape"
expect_log_ends_with_shutdown
echo "window placed at $x,$y, ${w}x$h; warning logged once; Escape ended it with 0"
