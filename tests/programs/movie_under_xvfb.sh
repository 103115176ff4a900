#!/usr/bin/env bash
# Movies on a real X server with the disk audio driver: a 320 x 120 clip (red
# for a second, then blue, with a 1 kHz tone) fills rows 120..359 of the
# 640 x 480 window, black above and below, its tone reaches the sound output,
# PlayMovie returns after the clip, PlayMovieLooped plays on until a key,
# closing the window mid-movie ends the program cleanly, a missing file or a
# WAV returns at once, and a sprite drawn afterwards shows its own texture.
set -u
program=$1
window_tool=$2
. "$(dirname "$0")/xvfb_lib.sh"
start_xvfb 1024x768

ffmpeg -loglevel error -y -f lavfi -i "color=c=red:s=320x120:d=1:r=25" -f lavfi -i "color=c=blue:s=320x120:d=1:r=25" \
  -f lavfi -i "sine=frequency=1000:sample_rate=22050:duration=2" \
  -filter_complex "[0:v][1:v]concat=n=2:v=1:a=0[v]" -map "[v]" -map 2:a -c:v mpeg4 -q:v 2 -c:a aac \
  "$work/clip.mp4" || fail "ffmpeg could not make the clip"
ffmpeg -loglevel error -y -f lavfi -i "sine=frequency=440:duration=1" "$work/tone.wav" || fail "no wav"
convert -size 32x32 xc:'#00FF00' PNG24:"$work/green.png" || fail "no sprite image"

export SDL_AUDIODRIVER=disk SPRITE="$work/green.png"

# run_movie NAME [LOOPED]: starts the program on $work/NAME and lets it begin.
run_movie() {
  rm -f "$work/go"
  export MOVIE="$work/$1" SDL_DISKAUDIOFILE="$work/$1.raw"
  if [ $# -gt 1 ]; then export LOOPED=1; else unset LOOPED; fi
  start_program "$program"
  wait_for_window Graphic
  touch "$work/go"
}

pixel() {  # pixel FILE X Y -> r,g,b
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}
near() {  # near "r,g,b" "r,g,b": within 40 per channel
  python3 -c "import sys; a=[int(x) for x in '$1'.split(',')]; b=[int(x) for x in '$2'.split(',')]; sys.exit(0 if all(abs(x-y)<=40 for x,y in zip(a,b)) else 1)"
}

# Once: the picture while it plays, the sound, the time, the sprite after.
run_movie clip.mp4
sleep 0.6
import -window "$window" "$work/playing.png" || fail "no screenshot"
for point in "320 240" "10 130" "630 350"; do
  near "$(pixel "$work/playing.png" $point)" "255,0,0" || fail "($point) is $(pixel "$work/playing.png" $point), not red"
done
for point in "320 60" "320 110" "320 370" "320 470"; do
  [ "$(pixel "$work/playing.png" $point)" = "0,0,0" ] || fail "($point) is $(pixel "$work/playing.png" $point), not black"
done
wait_for_output returned
took=$(sed -n 's/^returned //p' "$work/out.txt")
[ "$took" -ge 1800 ] && [ "$took" -le 3500 ] || fail "PlayMovie returned after $took ms for a 2 s clip"
sleep 0.3
import -window "$window" "$work/after.png" || fail "no screenshot after"
[ "$(pixel "$work/after.png" 20 20)" = "0,255,0" ] || fail "the sprite after the movie is $(pixel "$work/after.png" 20 20)"
end_with_key Escape
[ "$status" = "0" ] || fail "exit code $status"
python3 - "$work/clip.mp4.raw" <<'PY' || fail "no 1 kHz tone in the sound output"
import struct, sys
data = open(sys.argv[1], 'rb').read()
left = struct.unpack('<%dh' % (len(data) // 2), data[:len(data) // 2 * 2])[0::2]
loud = [i for i, s in enumerate(left) if abs(s) > 2000]
if not loud: sys.exit(1)
part = left[loud[0]:loud[-1]]
crossings = sum(1 for a, b in zip(part, part[1:]) if a < 0 <= b)
frequency = crossings * 22050 / len(part)
print("tone of %.0f Hz for %.2f s" % (frequency, len(part) / 22050))
sys.exit(0 if abs(frequency - 1000) < 20 and len(part) > 22050 else 1)
PY
echo "PlayMovie: picture, bars, sound, $took ms, sprite after"

# Looped: still playing after two lengths, ended by a key.
run_movie clip.mp4 looped
sleep 4.5
grep -q "^returned" "$work/out.txt" && fail "PlayMovieLooped returned before a key"
timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null
timeout 5 xdotool key --clearmodifiers space
wait_for_output returned
took=$(sed -n 's/^returned //p' "$work/out.txt")
[ "$took" -ge 4000 ] || fail "PlayMovieLooped returned after $took ms, before two lengths"
end_with_key Escape
echo "PlayMovieLooped: played $took ms until a key"

# Closing the window mid-movie ends the program cleanly.
run_movie clip.mp4 looped
sleep 0.5
end_with_close "$window_tool"
[ "$status" = "0" ] || fail "closing mid-movie: exit code $status"
expect_log_ends_with_shutdown
echo "closing the window mid-movie: exit 0, shut down"

# A missing file and a WAV (no video) return at once.
for name in missing.mp4 tone.wav; do
  run_movie "$name"
  wait_for_output returned
  took=$(sed -n 's/^returned //p' "$work/out.txt")
  [ "$took" -le 500 ] || fail "$name: returned after $took ms"
  end_with_key Escape
done
echo "a missing file and a WAV return at once"
