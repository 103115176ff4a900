#!/usr/bin/env bash
# The picture test kit checked on the demo: VANTREL_FRAMES ends a program
# with exit code 0 and the shutdown lines in its log; a reference changed by
# one pixel makes the comparison fail, name that pixel and leave a
# difference image.
set -u
demo=$1 reference=$2 compare=$3 runner=$4
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/picture-kit-XXXXXX")
trap 'rm -rf "$work"' EXIT

(cd "$work" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy VANTREL_NO_DIALOGS=1 TMPDIR="$work" VANTREL_FRAMES=5 \
  timeout 60 "$demo" >/dev/null 2>&1)
status=$?
[ "$status" = 0 ] || fail "VANTREL_FRAMES=5: exit code $status"
tail -n 2 "$work/ErrorLog.txt" | tr -d '\r' | paste -sd'|' | grep -qx 'Shut down VNT|vnt is shut down' ||
  fail "the log does not end with the shutdown lines: $(cat "$work/ErrorLog.txt")"
echo "VANTREL_FRAMES=5 ends the demo with exit code 0 and the shutdown lines"

changed="$work/changed.png"
convert "$reference" -fill '#123456' -draw 'point 17,9' PNG24:"$changed" || fail "could not change the reference"
out=$("$runner" "$demo" 30 "$changed" 0 "$work/out" "$compare")
status=$?
[ "$status" != 0 ] || fail "a reference changed by one pixel still matched"
echo "$out" | grep -q "1 pixels differ by more than 0; the first at (17, 9)" || fail "the report: $out"
[ -f "$work/out/$(basename "$demo")-difference.png" ] || fail "no difference image"
[ -f "$work/out/$(basename "$demo").png" ] || fail "the new picture was not kept"
echo "a one-pixel change fails, is named and leaves a difference image"
