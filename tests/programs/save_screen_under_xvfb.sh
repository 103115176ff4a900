#!/usr/bin/env bash
# SaveScreen under a real X server: the file it writes after PresentFrame
# equals a screenshot of the window, pixel for pixel.
set -u
program=$1
. "$(dirname "$0")/xvfb_lib.sh"
start_xvfb 1024x768

start_program "$program"
wait_for_window Graphic
touch "$work/go"
wait_for_output "saved"
grep -q "^saved 1" "$work/out.txt" || fail "SaveScreen failed: $(cat "$work/out.txt")"
import -window "$window" "$work/screenshot.png" || fail "no screenshot"
different=$(compare -metric AE "$work/saved.png" "$work/screenshot.png" null: 2>&1)
[ "$different" = "0" ] || fail "$different pixels differ between the saved file and the screenshot"
size=$(identify -format '%wx%h' "$work/saved.png")
[ "$size" = "640x480" ] || fail "saved $size"
corner=$(convert "$work/saved.png" -format '%[fx:int(255*p{10,10}.r)],%[fx:int(255*p{10,10}.g)],%[fx:int(255*p{10,10}.b)]' info:)
[ "$corner" = "255,0,0" ] || fail "the top-left block is $corner, not red"
echo "saved.png is 640x480 and equals the window's screenshot"
end_with_key Escape
[ "$status" = "0" ] || fail "exit code $status"
