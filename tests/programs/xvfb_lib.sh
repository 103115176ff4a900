# Shared by the Xvfb tests: a private X server, a program on it, and clean-up
# of exactly the processes started here. Source it; it sets $work and DISPLAY.
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/xvfb-test-XXXXXX")
xvfb_pid=""
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# start_xvfb WIDTHxHEIGHT: a server on a display number of its own. The
# number is picked here and the server locks it before it opens any socket;
# when another server holds it, the start fails and another number is tried.
# (Xvfb's own -displayfd choice can hand one number to two servers started at
# the same moment.)
start_xvfb() {
  for _ in $(seq 1 30); do
    local number=$((100 + RANDOM % 900))
    # -noreset: the server must not restart when its last client leaves (a
    # program connecting in that moment would find no display).
    Xvfb ":$number" -screen 0 "$1x24" -nolisten tcp -noreset 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 1 100); do
      kill -0 "$xvfb_pid" 2>/dev/null || break
      # Ours only when the display's lock names our server.
      if [ "$(tr -d ' \n' 2>/dev/null </tmp/.X$number-lock)" = "$xvfb_pid" ] &&
         xdpyinfo -display ":$number" >/dev/null 2>&1; then
        export DISPLAY=":$number"
        unset SDL_VIDEODRIVER
        export TMPDIR="$work" VANTREL_NO_DIALOGS=1
        return 0
      fi
      sleep 0.05
    done
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
  done
  fail "Xvfb did not start: $(cat "$work/xvfb.log")"
}

# start_program PATH: runs it in the background, output in $work/out.txt and err.txt.
start_program() {
  rm -f "$work/ErrorLog.txt"
  # Emptied here, before the start: the background start truncates them only
  # when it runs, and a wait in between would read the last program's output.
  : >"$work/out.txt"
  : >"$work/err.txt"
  "$1" >"$work/out.txt" 2>"$work/err.txt" &
  program_pid=$!
}

# wait_for_window TITLE: sets $window to the visible window with that title.
wait_for_window() {
  window=""
  for _ in $(seq 1 200); do
    for candidate in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
      xwininfo -id "$candidate" 2>/dev/null | grep -q 'Map State: IsViewable' && window=$candidate && return 0
    done
    kill -0 "$program_pid" 2>/dev/null || fail "program ended early: $(cat "$work/err.txt")"
    sleep 0.1
  done
  fail "no visible window titled $1 on $DISPLAY; windows: $(xwininfo -root -tree 2>&1 | head -n 12); program display: $(tr '\0' '\n' </proc/$program_pid/environ | grep '^DISPLAY'); server pid $xvfb_pid, lock $(cat /tmp/.X${DISPLAY#:}-lock 2>/dev/null); program sockets: $(ss -xp 2>/dev/null | grep "pid=$program_pid," | head -n 4); listeners: $(ss -xlp 2>/dev/null | grep X11 | head -n 8); windows there: $(xdotool search --name . 2>&1 | head -n 3); stderr: $(tail -n 5 "$work/err.txt"); out: $(tail -n 2 "$work/out.txt")"
}

# wait_for_output TEXT: waits until the program printed a line starting with TEXT.
wait_for_output() {
  for _ in $(seq 1 100); do
    grep -q "^$1" "$work/out.txt" && return 0
    kill -0 "$program_pid" 2>/dev/null || fail "program ended early: $(cat "$work/err.txt")"
    sleep 0.1
  done
  fail "program never printed '$1': $(cat "$work/out.txt")"
}

# wait_for_exit WHAT: waits up to 10 s for the program to end; sets $status.
wait_for_exit() {
  for _ in $(seq 1 100); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$program_pid" 2>/dev/null && fail "$1 did not end the program"
  wait "$program_pid"
  status=$?
  program_pid=""
}

# end_with_key KEYS...: presses the keys and waits for the program; sets $status.
end_with_key() {
  timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null
  timeout 5 xdotool key --clearmodifiers "$@"
  wait_for_exit "$*"
}

# end_with_close WINDOW_TOOL: asks the window to close and waits; sets $status.
end_with_close() {
  "$1" close "$window" || fail "could not ask the window to close"
  wait_for_exit "closing the window"
}

# wait_for_caption TEXT: waits up to 5 s for the window's caption to become TEXT.
wait_for_caption() {
  local caption=""
  for _ in $(seq 1 50); do
    caption=$(xdotool getwindowname "$window")
    [ "$caption" = "$1" ] && return 0
    sleep 0.1
  done
  fail "caption '$caption', expected '$1'"
}

expect_log_ends_with_shutdown() {
  tail -n 2 "$work/ErrorLog.txt" | tr -d '\r' | paste -sd'|' | grep -qx 'Shut down VNT|vnt is shut down' ||
    fail "log does not end with the shutdown lines: $(cat "$work/ErrorLog.txt")"
}

# Reading what the program printed ($work/out.txt): count LINE, how many lines
# are exactly LINE; last PREFIX, the last line starting with PREFIX.
count() { grep -c "^$1\$" "$work/out.txt"; }
last() { grep "^$1" "$work/out.txt" | tail -n 1; }
# holds CONDITION: waits up to 5 s for a shell condition to become true, as a
# slow machine may take longer than a few frames to show a result.
holds() {
  for _ in $(seq 1 50); do
    eval "$1" && return 0
    sleep 0.1
  done
  return 1
}
# focus: gives the program's window ($window) the keyboard focus.
focus() { timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null; }
