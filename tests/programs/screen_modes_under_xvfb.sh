#!/usr/bin/env bash
# Fullscreen and windowed modes on a 1024x768 Xvfb screen, which offers only
# its own size as a display mode.
set -u
program=$1
. "$(dirname "$0")/xvfb_lib.sh"
start_xvfb 1024x768

# run_case SIZE FULLSCREEN SWITCH EXPECTED_START EXPECTED_SWITCHED
run_case() {
  VANTREL_TEST_SIZE=$1 VANTREL_TEST_FULLSCREEN=$2 VANTREL_TEST_SWITCH=$3 start_program "$program"
  wait_for_output switched
  grep -qx "start $4" "$work/out.txt" || fail "$*: $(cat "$work/out.txt")"
  grep -qx "switched $5" "$work/out.txt" || fail "$*: $(cat "$work/out.txt")"
  wait_for_window Graphic
  end_with_key Escape
  [ "$status" = "0" ] || fail "$*: exit code $status"
  expect_log_ends_with_shutdown
}

# A mode the display does not have: logged, and the window stays windowed.
run_case 640x480 1 640x480x0 "window=192,144,640x480 fullscreen=0" "window=192,144,640x480 fullscreen=0"
grep -q '^No Fullscreen Mode available' "$work/ErrorLog.txt" || fail "refused mode not logged"

# The display's own mode: fullscreen at 0,0, then back to a window of the same client size.
run_case 1024x768 1 1024x768x0 "window=0,0,1024x768 fullscreen=1" "window=0,0,1024x768 fullscreen=0"
grep -q 'No Fullscreen Mode available' "$work/ErrorLog.txt" && fail "fullscreen mode was refused"

# SetScreenMode in a window: the new client size, centred in the work area.
run_case 640x480 0 800x600x0 "window=192,144,640x480 fullscreen=0" "window=112,84,800x600 fullscreen=0"
echo "refused mode logged; fullscreen and back; resize re-centred"
