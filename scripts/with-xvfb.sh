#!/usr/bin/env bash
# with-xvfb.sh COMMAND [ARG...]: runs a command with DISPLAY set to a private
# 1024x768 Xvfb server, which is stopped afterwards. Exits with the command's code.
set -u
xvfb_pid=""
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null' EXIT
# A display number of our own: Xvfb refuses one that another server holds, and
# the display is ours only when its lock names our server. -noreset keeps the
# server from restarting whenever its last client leaves.
for _ in $(seq 1 30); do
  number=$((100 + RANDOM % 900))
  Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp -noreset 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 1 100); do
    kill -0 "$xvfb_pid" 2>/dev/null || break
    [ "$(tr -d ' \n' 2>/dev/null </tmp/.X$number-lock)" = "$xvfb_pid" ] &&
      xdpyinfo -display ":$number" >/dev/null 2>&1 && break 2
    sleep 0.05
  done
  kill "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
done
[ -n "$xvfb_pid" ] || { echo "Could not start Xvfb." >&2; exit 1; }
DISPLAY=":$number" "$@"
