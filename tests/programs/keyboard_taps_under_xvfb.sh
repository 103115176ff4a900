#!/usr/bin/env bash
# Key taps and focus changes under a real X server, with a program that reads
# KeyDown and InKey every frame (input_reads_program):
# - a single Escape tap ends it, every time, wherever in the frame it lands;
# - ten taps of A give ten runs of frames with A down and ten characters;
# - a key let go while the window is away reads as up from the first frame
#   after the focus returns, with the automatic pause on and off;
# - a key held through the absence reads as down and types one character only.
set -u
program=$1
window_tool=$2
. "$(dirname "$0")/xvfb_lib.sh"
start_xvfb 1024x768

# A pause of a few milliseconds that differs from one try to the next, so the
# taps land at different moments of the program's 16.7 ms frame.
offset() { printf '0.%03d' $(( ($1 * 1700) / 1000 + 5 )); }

# Escape, tapped once: ten starts, ten endings.
ended=0
for try in $(seq 1 10); do
  ESCAPE=1 start_program "$program"
  wait_for_window Graphic
  wait_for_output ready
  focus
  sleep 0.2
  sleep "$(offset "$try")"
  timeout 5 xdotool key Escape
  for _ in $(seq 1 30); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$program_pid" 2>/dev/null; then
    echo "try $try: the Escape tap did not end the program" >&2
    kill "$program_pid"
    wait "$program_pid" 2>/dev/null
  else
    wait "$program_pid"
    status=$?
    [ "$status" = "0" ] || fail "try $try: exit code $status after Escape"
    ended=$((ended + 1))
  fi
  program_pid=""
done
[ "$ended" = "10" ] || fail "a single Escape tap ended the program $ended times out of 10"
echo "Escape taps: 10 of 10 ended the program"

# Ten taps of A.
start_program "$program"
wait_for_window Graphic
wait_for_output ready
focus
sleep 0.2
for tap in $(seq 1 10); do
  timeout 5 xdotool key a
  sleep 0.15
  sleep "$(offset "$tap")"
done
holds '[ "$(last key30)" = "key30 0" ]' || fail "A still reads down after the taps"
[ "$(count 'key30 1')" = "10" ] || fail "ten taps gave $(count 'key30 1') runs of frames with A down"
[ "$(count 'inkey 97')" = "10" ] || fail "ten taps gave $(count 'inkey 97') characters"
timeout 5 xdotool key F8
wait_for_exit F8
echo "A taps: ten runs of frames with A down, ten characters"

# Focus changes, with the automatic pause on and off.
for pause in 0 1; do
  AUTOPAUSE=$pause start_program "$program"
  wait_for_window Graphic
  wait_for_output ready
  focus
  sleep 0.2

  # Held, the focus moved away, let go there, the focus given back.
  timeout 5 xdotool keydown a
  holds '[ "$(last key30)" = "key30 1" ]' || fail "pause $pause: the held key did not read down"
  "$window_tool" unfocus
  sleep 0.2
  timeout 5 xdotool keyup a
  sleep 0.2
  mark=$(wc -l <"$work/out.txt")
  focus
  holds '[ "$(last "returned key30")" != "" ]' || fail "pause $pause: no frame after the focus returned"
  after=$(tail -n "+$((mark + 1))" "$work/out.txt")
  [ "$(echo "$after" | grep '^returned key30' | head -n 1)" = "returned key30 0" ] ||
    fail "pause $pause: a key let go elsewhere read as down after the return: $after"
  holds '[ "$(last key30)" = "key30 0" ]' || fail "pause $pause: the key never came back up"
  sleep 0.2
  after=$(tail -n "+$((mark + 1))" "$work/out.txt")
  echo "$after" | grep -q '^key30 1$' && fail "pause $pause: the released key fired after the return: $after"

  # Held through the absence: down on the return, one character in all.
  before=$(count 'inkey 97')
  timeout 5 xdotool keydown a
  holds '[ "$(last key30)" = "key30 1" ]' || fail "pause $pause: the second hold did not read down"
  "$window_tool" unfocus
  sleep 0.3
  mark=$(wc -l <"$work/out.txt")
  focus
  holds "[ \"\$(tail -n +$((mark + 1)) \"$work/out.txt\" | grep '^returned key30')\" != '' ]" ||
    fail "pause $pause: no frame after the second return"
  [ "$(tail -n "+$((mark + 1))" "$work/out.txt" | grep '^returned key30' | head -n 1)" = "returned key30 1" ] ||
    fail "pause $pause: a key held through the absence did not read down: $(tail -n "+$((mark + 1))" "$work/out.txt")"
  sleep 0.4
  timeout 5 xdotool keyup a
  holds '[ "$(last key30)" = "key30 0" ]' || fail "pause $pause: the held key never came back up"
  [ "$(count 'inkey 97')" = "$((before + 1))" ] ||
    fail "pause $pause: a key held through the absence typed $(( $(count 'inkey 97') - before )) characters"

  timeout 5 xdotool key F8
  wait_for_exit F8
  [ "$status" = "0" ] || fail "pause $pause: exit code $status"
  echo "focus with the automatic pause $pause: released key up on return, held key down with one character"
done
