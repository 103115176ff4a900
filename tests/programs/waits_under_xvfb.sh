#!/usr/bin/env bash
# The modal waits in whole programs on a real X server, driven by xdotool
# with pauses between keys so that every press is seen by a poll.
set -u
program=$1
window_tool=$2
. "$(dirname "$0")/xvfb_lib.sh"
start_xvfb 1024x768

# run MODE: starts the program in that scenario and lets its wait begin.
run() {
  rm -f "$work/go"
  export MODE=$1
  start_program "$program"
  wait_for_window Graphic
  timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null
  touch "$work/go"
  wait_for_output waiting
}
press() {  # one key at a time, 150 ms apart, so that every press is seen by a poll
  for key in "$@"; do
    timeout 5 xdotool key --clearmodifiers "$key"
    sleep 0.15
  done
}
printed() { grep -q "^$1" "$work/out.txt"; }
value() { sed -n "s/^$1 //p" "$work/out.txt" | tail -n 1; }

# WaitForInput without input: ten calls of 15 passes each.
run input10
for _ in $(seq 1 40); do [ "$(grep -c '^input' "$work/out.txt")" = 10 ] && break; sleep 0.1; done
[ "$(grep -c '^input' "$work/out.txt")" = 10 ] || fail "WaitForInput did not return ten times: $(cat "$work/out.txt")"
for t in $(sed -n 's/^input //p' "$work/out.txt"); do [ "$t" -ge 75 ] || fail "WaitForInput returned after $t ms"; done
end_with_key Escape
echo "WaitForInput: ten calls, each after its 15 passes"

# A one-pixel mouse movement ends a call early.
timeout 5 xdotool mousemove 0 0  # out of the way while the program starts
run inputloop
timeout 5 xdotool mousemove --window "$window" 100 100
sleep 0.5
# Right after a call returns the next one starts: the move lands in its first passes.
before=$(wc -l <"$work/out.txt")
for _ in $(seq 1 200); do [ "$(wc -l <"$work/out.txt")" -gt "$before" ] && break; sleep 0.005; done
before=$(wc -l <"$work/out.txt")
timeout 5 xdotool mousemove_relative 1 0
sleep 0.3
short=$(tail -n +$((before + 1)) "$work/out.txt" | sed -n 's/^input //p' | awk '$1 < 60' | head -n 1)
[ -n "$short" ] || fail "no WaitForInput ended early: $(tr '\n' ' ' <"$work/out.txt")"
end_with_key Escape
[ "$status" = "0" ] || fail "Escape during WaitForInput: exit code $status"
echo "WaitForInput: a mouse movement ends it ($short ms); Escape ends the program"

# WaitForKey with a key held since before: only a new press returns.
rm -f "$work/go"
export MODE=key
start_program "$program"
wait_for_window Graphic
timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null
timeout 5 xdotool keydown a
sleep 0.2
touch "$work/go"
wait_for_output waiting
sleep 0.3
timeout 5 xdotool keyup a
sleep 0.3
printed key && fail "WaitForKey returned for the held key"
timeout 5 xdotool mousemove_relative 5 5
sleep 0.2
press b
wait_for_output key
[ "$(value 'key hook')" -gt 0 ] || fail "the message hook did not run during the wait"
end_with_key Escape
echo "WaitForKey: only a new key, the hook ran ($(value 'key hook') calls)"

# Escape ends a WaitForKey; with SetEscapeEnds(0) it does not.
run key
end_with_key Escape
[ "$status" = "0" ] || fail "Escape during WaitForKey: exit code $status"
expect_log_ends_with_shutdown
run noescape
press Escape
sleep 0.3
printed key && fail "Escape typed a character"
kill -0 "$program_pid" 2>/dev/null || fail "Escape ended the program with SetEscapeEnds(0)"
press k
wait_for_output key
kill "$program_pid"; wait "$program_pid" 2>/dev/null; program_pid=""
echo "WaitForKey: Escape ends it, or with SetEscapeEnds(0) is no key"

# Closing the window during WaitForKey.
run key
end_with_close "$window_tool"
[ "$status" = "0" ] || fail "closing during WaitForKey: exit code $status"
echo "WaitForKey: closing the window ends the program"

# WaitForMouseClick returns at the release.
run click
timeout 5 xdotool mousemove --window "$window" 300 300 mousedown 1
sleep 0.4
printed click && fail "WaitForMouseClick returned at the press"
timeout 5 xdotool mouseup 1
wait_for_output click
end_with_key Escape
echo "WaitForMouseClick: after the release ($(value click) ms)"

# The line editor and the numbers typed into it.
run text
sleep 0.3
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }
# Screenshots over about 1.5 s: the cursor shows both states among them
# (it turns every 21 frames without typing, whatever the frame rate).
blinked=""
for i in $(seq 0 7); do
  import -window "$window" "$work/shot$i.png"
  [ "$(pixel "$work/shot$i.png" 50 50)" = "255,0,0" ] || fail "the earlier drawing is gone: $(pixel "$work/shot$i.png" 50 50)"
  [ "$i" -gt 0 ] && [ "$(compare -metric AE "$work/shot0.png" "$work/shot$i.png" null: 2>&1)" != "0" ] && blinked=yes
  sleep 0.2
done
[ -n "$blinked" ] || fail "the cursor did not blink"
press c BackSpace BackSpace Return
wait_for_output text
[ "$(value text)" = "[a]" ] || fail "InputText gave $(value text)"
end_with_key Escape
echo "InputText: \"a\", the earlier drawing kept, the cursor blinking"

run int
press 1 2 x Return
wait_for_output int
[ "$(value int)" = "12" ] || fail "InputInt gave $(value int)"
end_with_key Escape
run int
press 9 9 9 9 9 9 9 9 9 9 9 Return
wait_for_output int
[ "$(value int)" = "2147483647" ] || fail "InputInt of eleven 9s gave $(value int)"
end_with_key Escape
run num
press 2 period 5 Return
wait_for_output num
[ "$(value num)" = "2.5" ] || fail "InputNum gave $(value num)"
end_with_key Escape
echo "InputInt 12 and 2147483647, InputNum 2.5"

# A three-second fade from dark red to blue: both in the middle.
convert -size 640x480 xc:'#0000FF' PNG24:"$work/blue.png"
export IMAGE="$work/blue.png"
rm -f "$work/go"
export MODE=fade
start_program "$program"
wait_for_window Graphic
touch "$work/go"
wait_for_output waiting
sleep 1.5
import -window "$window" "$work/fade.png"
middle=$(pixel "$work/fade.png" 400 300)
python3 -c "
r, g, b = [int(v) for v in '$middle'.split(',')]
# from the dark red screen (128,0,0) to blue (0,0,255): both channels well between
import sys; sys.exit(0 if 20 <= r <= 108 and 40 <= b <= 215 else 1)" || fail "halfway through the fade the screen is $middle"
wait_for_output faded
[ "$(value faded)" = "0" ] || fail "FadeToBackground set errorCode $(value faded)"
end_with_key Escape
echo "FadeToBackground: $middle halfway"

# Looping music shorter than a second keeps restarting during WaitForKey.
ffmpeg -loglevel error -y -f lavfi -i "sine=frequency=1000:sample_rate=22050:duration=0.2" "$work/short.wav" ||
  fail "ffmpeg could not make the music"
export MUSIC="$work/short.wav" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/music.raw"
run music
sleep 2
press k
wait_for_output key
end_with_key Escape
python3 - "$work/music.raw" <<'PY' || fail "the music did not keep restarting during WaitForKey"
import struct, sys
data = open(sys.argv[1], 'rb').read()
left = struct.unpack('<%dh' % (len(data) // 2), data[:len(data) // 2 * 2])[0::2]
starts, quiet = [], 10**9
for i, s in enumerate(left):
    if abs(s) > 1000:
        if quiet > 2205: starts.append(i)
        quiet = 0
    else:
        quiet += 1
gaps = [(b - a) / 22050 for a, b in zip(starts, starts[1:])]
print("music started %d times, %s s apart" % (len(starts), ", ".join("%.2f" % g for g in gaps)))
sys.exit(0 if len(starts) >= 3 and all(abs(g - 0.5) < 0.08 for g in gaps) else 1)
PY
unset SDL_AUDIODRIVER SDL_DISKAUDIOFILE
echo "music kept restarting during WaitForKey"

