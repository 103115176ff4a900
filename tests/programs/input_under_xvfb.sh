#!/usr/bin/env bash
# Keyboard, typed text and the mouse under a real X server, driven by xdotool:
# a program prints what the input commands read (input_reads_program).
set -u
program=$1
window_tool=$2
. "$(dirname "$0")/xvfb_lib.sh"
start_xvfb 1024x768

# settle: lets the program run a few frames (it presents at 60 per second).
settle() { sleep 0.2; }
send() { timeout 5 xdotool "$@"; settle; }

start_program "$program"
wait_for_window Graphic
wait_for_output ready
timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null
settle

# A held key: one character, KeyDown 1 until the release.
send keydown a
sleep 0.3
send keyup a
holds '[ "$(last key30)" = "key30 0" ]' || fail "KeyDown(30) did not come back to 0"
[ "$(count 'inkey 97')" = 1 ] || fail "holding a gave $(count 'inkey 97') characters: $(cat "$work/out.txt")"
grep -q '^key30 1$' "$work/out.txt" || fail "KeyDown(30) never read 1"

# Typed characters in the layout; keys that type nothing give nothing.
for case in "shift+b 66" "shift+1 33" "BackSpace 8" "Return 10" "KP_Enter 10"; do
  set -- $case
  before=$(count "inkey $2")
  send key --clearmodifiers "$1"
  holds "[ \$(count 'inkey $2') -gt $before ]" || fail "$1 did not give $2: $(tail -n 5 "$work/out.txt")"
done
before=$(grep -c '^inkey' "$work/out.txt")
send key Tab
send key Shift_L
send key Escape
[ "$(grep -c '^inkey' "$work/out.txt")" = "$before" ] || fail "Tab, Shift or Escape typed: $(tail -n 3 "$work/out.txt")"
kill -0 "$program_pid" || fail "Escape ended the program after SetEscapeEnds(0)"

# A key held when the focus leaves keeps its state until the focus returns.
send keydown a
holds '[ "$(last key30)" = "key30 1" ]' || fail "the held key did not read down"
"$window_tool" unfocus
settle
send keyup a
[ "$(last key30)" = "key30 1" ] || fail "the key's state changed while the focus was away"
timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null
holds '[ "$(last key30)" = "key30 0" ]' || fail "the key still reads down with the focus back"
echo "keyboard: held key, typed characters, silent keys and focus as expected"

# The mouse with the pointer shown: exact client positions, clamping at the
# left edge, the three buttons, no wheel, SetMousePosition overridden.
send mousemove --window "$window" 123 45
holds "grep -q '^mouse 123 45 0 0$' \"$work/out.txt\"" || fail "no exact position: $(grep '^mouse' "$work/out.txt" | tail -n 2)"
send mousemove 10 100
holds '[ "$(last mouse | cut -d" " -f2)" = "0" ]' || fail "left of the window did not clamp to 0"
send mousemove --window "$window" 300 200
for click in "1 5" "3 6" "2 7"; do
  set -- $click
  send click "$1"
  holds "[ \"\$(last axis | cut -d' ' -f$2)\" = 1 ]" || fail "button $1 not read: $(grep '^axis' "$work/out.txt" | tail -n 1)"
done
send click 4
grep '^axis' "$work/out.txt" | tail -n 1 | cut -d' ' -f4 | grep -qx 0 || fail "the wheel read without the exclusive mouse"
send key F7
holds "grep -q '^set$' \"$work/out.txt\"" || fail "F7 not seen"
holds '[ "$(last mouse)" = "mouse 300 200 0 0" ]' || fail "the next read did not take the cursor again: $(grep '^mouse' "$work/out.txt" | tail -n 2)"

# Hidden without a device: relative moves move the tracked position, which
# runs past the edge while GetMouseState clamps.
send key F5
holds "grep -q '^hidden$' \"$work/out.txt\"" || fail "F5 not seen"
send mousemove_relative 30 0
holds "grep -q '^axis 30 0 ' \"$work/out.txt\"" || fail "a relative move of 30 not read: $(grep '^axis' "$work/out.txt" | tail -n 2)"
for _ in 1 2 3; do send mousemove_relative 150 0; done
holds '[ "$(last mouse | cut -d" " -f2)" = "639" ]' || fail "hidden position not clamped: $(grep '^mouse' "$work/out.txt" | tail -n 1)"
moved=$(sed -n '/^hidden$/,$p' "$work/out.txt" | awk '$1 == "axis" {x += $2} END {print x}')
[ "$moved" = "480" ] || fail "hidden moves of 30 + 3 x 150 read as $moved"
send key F6
holds "grep -q '^shown$' \"$work/out.txt\"" || fail "F6 not seen"
echo "mouse shown and hidden: positions, clamping, buttons, wheel as expected"

timeout 5 xdotool key F8
wait_for_exit F8
[ "$status" = "0" ] || fail "exit code $status"

# The exclusive mouse: relative movement, the wheel on both reads of a frame.
EXCLUSIVE=1 start_program "$program"
wait_for_window Graphic
wait_for_output ready
timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null
settle
send mousemove_relative 20 10
holds "grep -q '^axis ' \"$work/out.txt\"" || fail "no relative movement with the exclusive mouse"
settle
sum=$(grep '^axis' "$work/out.txt" | awk '{x += $2; y += $3} END {print x " " y}')
[ "$sum" = "20 10" ] || fail "relative moves summed to $sum"
send click 4
holds "grep '^axis' \"$work/out.txt\" | awk '\$4 != 0' | grep -q ." || fail "no wheel with the exclusive mouse"
settle
wheel=$(grep '^axis' "$work/out.txt" | awk '$4 != 0 {print $4 " " $8}' | head -n 1)
[ "$wheel" = "1 1" ] || [ "$wheel" = "-1 -1" ] || fail "wheel on the two reads of a frame: '$wheel'"
[ "$(grep '^axis' "$work/out.txt" | awk '$4 != 0' | wc -l)" = 1 ] || fail "the wheel lasted more than one frame"
send key F6
holds "grep -q '^shown$' \"$work/out.txt\"" || fail "F6 not seen"
send mousemove --window "$window" 77 66
holds "grep -q '^mouse 77 66 ' \"$work/out.txt\"" || fail "ShowMouse(1) did not go back to absolute positions"
timeout 5 xdotool key F8
wait_for_exit F8
[ "$status" = "0" ] || fail "exit code $status"
echo "exclusive mouse: relative movement, one frame of wheel, back to absolute"
