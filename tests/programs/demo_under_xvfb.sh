#!/usr/bin/env bash
# The demo on a 1024x768 Xvfb screen: its window, what it shows after about a
# second, and the three ways to end it.
set -u
program=$1
window_tool=$2
. "$(dirname "$0")/xvfb_lib.sh"
start_xvfb 1024x768

# Escape, Alt+F4, or the window's close request: each ends the demo with 0.
for ending in Escape alt+F4 close; do
  start_program "$program"
  wait_for_window Graphic
  geometry=$(xwininfo -id "$window" | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w "x" h}')
  [ "$geometry" = "640x480" ] || fail "client area $geometry"
  if [ "$ending" = Escape ]; then
    sleep 1
    spokes=$("$window_tool" count "$window" 220 140 420 340 yellow)
    graph=$("$window_tool" count "$window" 0 0 639 479 lit)
    [ "${spokes:-0}" -ge 40 ] || fail "only ${spokes:-0} yellow spoke pixels around the centre"
    [ "${graph:-0}" -ge 600 ] || fail "only ${graph:-0} lit pixels in the window"
    echo "after a second: $spokes yellow pixels around the centre, $graph lit pixels"
  fi
  if [ "$ending" = close ]; then
    end_with_close "$window_tool"
  else
    end_with_key "$ending"
  fi
  [ "$status" = "0" ] || fail "exit code $status after $ending"
  expect_log_ends_with_shutdown
  echo "$ending ended the demo with exit code 0"
done
