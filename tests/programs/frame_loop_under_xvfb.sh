#!/usr/bin/env bash
# The frame loop on a real X server: the end keys, closing the window, and the
# pause while the window has lost the keyboard focus.
set -u
program=$1
window_tool=$2
. "$(dirname "$0")/xvfb_lib.sh"
start_xvfb 1024x768

last_frame() { grep '^frame ' "$work/out.txt" | tail -n 1 | awk '{print $2}'; }

# wait_for_frames_past N: until the program reported a frame after N.
wait_for_frames_past() {
  for _ in $(seq 1 100); do
    f=$(last_frame)
    [ -n "$f" ] && [ "$f" -gt "$1" ] && return 0
    sleep 0.1
  done
  fail "no frames after $1"
}

# After SetEscapeEnds(0), Escape no longer ends the program; Alt+F4 still does.
VANTREL_TEST_ESCAPE_ENDS=0 start_program "$program"
wait_for_window Graphic
wait_for_frames_past 0
timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null
timeout 5 xdotool key --clearmodifiers Escape
sleep 0.5
kill -0 "$program_pid" 2>/dev/null || fail "Escape ended the program after SetEscapeEnds(0)"
before=$(last_frame)
wait_for_frames_past "$before"
end_with_key alt+F4
[ "$status" = "0" ] || fail "exit code $status after Alt+F4"
expect_log_ends_with_shutdown

# Closing the window ends the program the same way.
start_program "$program"
wait_for_window Graphic
wait_for_frames_past 0
end_with_close "$window_tool"
[ "$status" = "0" ] || fail "exit code $status after closing the window"
expect_log_ends_with_shutdown

# Losing the focus pauses the program inside PresentFrame and marks the
# caption; getting it back resumes.
start_program "$program"
wait_for_window Graphic
timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null
wait_for_frames_past 10
"$window_tool" unfocus
wait_for_caption "Graphic <pause>"
sleep 0.3
frozen=$(last_frame)
sleep 1
[ "$(last_frame)" = "$frozen" ] || fail "frames went on while paused ($frozen, then $(last_frame))"
timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null
wait_for_caption "Graphic"
wait_for_frames_past "$frozen"
end_with_key Escape
[ "$status" = "0" ] || fail "exit code $status after Escape"
echo "Escape ignored after SetEscapeEnds(0), Alt+F4 and close ended the program, pause and resume worked"
