#!/usr/bin/env bash
# Recorded runs under a real X server, replayed headless:
# - the input example recorded while xdotool types, moves and clicks: its
#   replay's last frame equals the recorded run's, and a run without the
#   recording differs;
# - a program waiting for a key (WaitForKey) and a line (InputText), recorded
#   while they are typed: the replay prints the same results and shows the
#   same picture.
set -u
example=$1
program=$2
compare=$3
. "$(dirname "$0")/xvfb_lib.sh"
start_xvfb 1024x768
replay() {  # replay PROGRAM RECORDING [VAR=VALUE...]: headless, output in $work/replay.*
  local what=$1 recording=$2
  shift 2
  (cd "$work" && env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy VANTREL_REPLAY="$recording" "$@" \
     timeout 60 "$what" </dev/null >"$work/replay.out" 2>"$work/replay.err")
}

# The input example, 150 frames.
VANTREL_RECORD="$work/input.rec" VANTREL_FRAMES=150 VANTREL_SCREENSHOT="$work/recorded.png" start_program "$example"
wait_for_window Graphic
focus
sleep 0.3
timeout 5 xdotool type --delay 60 "hello"
timeout 5 xdotool mousemove --window "$window" 200 150
sleep 0.2
timeout 5 xdotool mousedown 1
sleep 0.2
timeout 5 xdotool mousemove --window "$window" 330 260
wait_for_exit "the 150th frame"
[ "$status" = 0 ] || fail "the recorded run ended with $status: $(tail -n 3 "$work/err.txt")"
[ -s "$work/input.rec" ] || fail "no recording written"
[ -f "$work/recorded.png" ] || fail "the recorded run saved no last frame"
timeout 5 xdotool mouseup 1

replay "$example" "$work/input.rec" VANTREL_SCREENSHOT="$work/replayed.png" ||
  fail "the replay ended with $?: $(tail -n 3 "$work/replay.err")"
grep -q "Replay:" "$work/replay.err" && fail "the replay went out of step: $(grep Replay: "$work/replay.err" | head -n 2)"
"$compare" "$work/recorded.png" "$work/replayed.png" 0 "$work/difference.png" ||
  fail "the replay's last frame differs from the recorded run's"
(cd "$work" && env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy VANTREL_FRAMES=150 \
   VANTREL_SCREENSHOT="$work/unrecorded.png" timeout 60 "$example" </dev/null >/dev/null 2>&1) ||
  fail "the run without a recording failed"
"$compare" "$work/recorded.png" "$work/unrecorded.png" 0 "$work/difference2.png" >/dev/null 2>&1 &&
  fail "a run without the recording shows the same last frame: the input left no mark"
echo "input example: replayed headless to the same last frame; without the recording it differs"

# Waiting for a key and a line.
MODE=wait VANTREL_RECORD="$work/wait.rec" SHOT="$work/wait-recorded.png" start_program "$program"
wait_for_window Graphic
wait_for_output ready
focus
sleep 0.3
timeout 5 xdotool key x
holds "grep -q '^key done' \"\$work/out.txt\"" || fail "WaitForKey did not return: $(cat "$work/out.txt")"
timeout 10 xdotool type --delay 250 "abc"
timeout 5 xdotool key Return
wait_for_exit "the line and ten frames"
[ "$status" = 0 ] || fail "the recorded wait run ended with $status"
grep -q "^text abc$" "$work/out.txt" || fail "InputText gave: $(cat "$work/out.txt")"
MODE=wait replay "$program" "$work/wait.rec" SHOT="$work/wait-replayed.png" ||
  fail "the wait replay ended with $?: $(tail -n 3 "$work/replay.err")"
diff <(grep -v '^ready' "$work/out.txt") <(grep -v '^ready' "$work/replay.out") >/dev/null ||
  fail "the replay printed otherwise: $(cat "$work/replay.out")"
"$compare" "$work/wait-recorded.png" "$work/wait-replayed.png" 0 "$work/wait-difference.png" ||
  fail "the wait replay's picture differs"
echo "waits: WaitForKey and InputText replayed to the same results and picture"
