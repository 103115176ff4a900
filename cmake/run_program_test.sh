#!/usr/bin/env bash
# run_program_test.sh PROGRAM FRAMES REFERENCE TOLERANCE OUTPUT_DIR VNTCOMPARE [RECORDING]
# Runs PROGRAM headless for FRAMES frames with the fixed clock and seed (with
# a RECORDING: fed that recording, until it ends when FRAMES is 0), saves
# its last frame and compares it with REFERENCE. The program runs as a copy in
# a fresh directory, so every run starts the same (files it wrote next to
# itself last time are not there); its media travel packed onto it. On a mismatch the new
# picture and a difference image stay in OUTPUT_DIR. With
# VANTREL_UPDATE_REFERENCES=1 the new picture replaces the reference instead.
set -u
program=$1 frames=$2 reference=$3 tolerance=$4 output=$5 compare=$6 recording=${7:-}
name=$(basename "$program")
mkdir -p "$output"
work=$(mktemp -d "${TMPDIR:-/tmp}/program-test-XXXXXX")
trap 'rm -rf "$work"' EXIT
picture="$output/$name.png"
rm -f "$picture" "$output/$name-difference.png"
mkdir -p "$work/run" "$work/tmp"
cp "$program" "$work/run/$name"
if [ -n "$recording" ]; then
  run=(VANTREL_REPLAY="$recording")
else
  run=(VANTREL_FIXED_FRAME_MS=16.667 VANTREL_SEED=1)
fi
[ "$frames" != 0 ] && run+=(VANTREL_FRAMES="$frames")
(cd "$work/run" && env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy VANTREL_NO_DIALOGS=1 \
  TMPDIR="$work/tmp" VANTREL_SCREENSHOT="$picture" "${run[@]}" timeout 120 "$work/run/$name" \
  </dev/null >"$work/out.txt" 2>"$work/err.txt")
status=$?
if [ "$status" != 0 ] || [ ! -f "$picture" ]; then
  echo "FAIL: $name ended with $status and saved no picture (frames $frames${recording:+, replaying $recording})"
  tail -n 20 "$work/err.txt" "$work/out.txt"
  exit 1
fi
if [ "${VANTREL_UPDATE_REFERENCES:-0}" = 1 ]; then
  cp "$picture" "$reference"
  echo "updated $reference"
  exit 0
fi
if "$compare" "$reference" "$picture" "$tolerance" "$output/$name-difference.png"; then
  rm -f "$picture"
  echo "$name: the frame after $frames frames equals its reference"
  exit 0
fi
echo "FAIL: $name differs from $reference; the new picture is $picture"
exit 1
