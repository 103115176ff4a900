#!/usr/bin/env bash
# A real zenity file chooser under Xvfb, answered with xdotool: a typed path
# and Return give that path; Escape gives NO_FILE.
set -u
tool=$1
. "$(dirname "$0")/xvfb_lib.sh"
start_xvfb 1024x768
unset VANTREL_NO_DIALOGS
export NO_AT_BRIDGE=1  # no accessibility bus to wait for

# wait_for_chooser: sets $window to the chooser's window.
wait_for_chooser() {
  window=""
  for _ in $(seq 1 150); do
    window=$(xdotool search --onlyvisible --class zenity 2>/dev/null | head -n 1)
    [ -n "$window" ] && return 0
    kill -0 "$program_pid" 2>/dev/null || fail "the tool ended early: $(cat "$work/out.txt")"
    sleep 0.1
  done
  fail "no chooser window"
}

touch "$work/chosen file.txt"
start_program "$tool"
wait_for_chooser
sleep 0.5
timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null
timeout 5 xdotool type --delay 20 "$work/chosen file.txt"
sleep 0.5
timeout 5 xdotool key Return
wait_for_exit "Return"
[ "$(cat "$work/out.txt")" = "chosen $work/chosen file.txt" ] || fail "answer: $(cat "$work/out.txt")"

start_program "$tool"
wait_for_chooser
sleep 0.5
timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null
timeout 5 xdotool key Escape
wait_for_exit "Escape"
[ "$(cat "$work/out.txt")" = "NO_FILE" ] || fail "Escape answered: $(cat "$work/out.txt")"
echo "zenity: a typed path chosen, Escape cancelled"
