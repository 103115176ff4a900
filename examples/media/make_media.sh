#!/usr/bin/env bash
# Makes the examples' media (run once; the files are kept in the repository):
# a sprite sheet, a font image, a crate texture, a cube object, a beep and a
# short tune. Needs ImageMagick, the DejaVu fonts, ffmpeg and python3.
set -eu
cd "$(dirname "$0")"

# Four 32 x 32 frames of a ball squashing as it bounces.
convert -size 128x32 xc:black \
  -fill '#FFCC00' -draw 'ellipse 16,16 14,14 0,360' -draw 'ellipse 48,18 15,12 0,360' \
  -draw 'ellipse 80,20 16,10 0,360' -draw 'ellipse 112,18 15,12 0,360' PNG24:sheet.png

# A font of 16 x 8 cells of 16 x 16 pixels: character c in column c % 16, row c / 16.
# At 14 points the glyphs of this font reach 11 rows above the baseline and 3
# below it (the underscore, the descenders), and 9 columns right of the pen:
# with the baseline on row 12 and the pen on column 2 every glyph stays inside
# its cell. The draw text takes backslash escapes: a backslash is written as
# two, a quote as backslash quote.
args=()
for c in $(seq 32 126); do
  ch=$(printf "\\$(printf '%03o' "$c")")
  [ "$ch" = "\\" ] && ch='\\'
  [ "$ch" = "'" ] && ch="\\'"
  x=$(( (c % 16) * 16 + 2 )); y=$(( (c / 16) * 16 + 12 ))
  args+=(-draw "text $x,$y '$ch'")
done
convert -size 256x128 xc:black -font DejaVu-Sans-Mono-Bold -pointsize 14 -fill '#80FF80' "${args[@]}" PNG24:font.png

# A crate: boards and a frame.
convert -size 64x64 xc:'#8B5A2B' -fill '#A0703C' -draw 'rectangle 4,4 59,59' \
  -stroke '#5A3A1A' -strokewidth 3 -draw 'line 4,4 59,59' -draw 'line 59,4 4,59' \
  -fill none -draw 'rectangle 2,2 61,61' PNG24:crate.png

# A cube of side 2 in the text form of the object files, one quad per face.
python3 - <<'PY'
corners = [(-1,-1,-1),(1,-1,-1),(1,1,-1),(-1,1,-1),(-1,-1,1),(1,-1,1),(1,1,1),(-1,1,1)]
faces = [(4,5,6,7),(1,0,3,2),(5,1,2,6),(0,4,7,3),(7,6,2,3),(0,1,5,4)]
lines = ["DDDA 1.0", "# a cube of side 2, one textured quad per face", "4 0 1 1 1 1 0 0 0"]
lines.append(str(len(faces)))
for f in faces:
    lines.append("255 255 255 4 " + " ".join("%d %d" % (v, t) for v, t in zip(f, (0, 1, 2, 3))))
lines.append("1")
lines.append(str(len(corners)))
lines += ["%d %d %d" % c for c in corners]
open("cube.ddd", "w").write("\n".join(lines) + "\n")
PY

ffmpeg -loglevel error -y -f lavfi -i "sine=frequency=880:sample_rate=22050:duration=0.15" beep.wav
ffmpeg -loglevel error -y -f lavfi \
  -i "aevalsrc='0.3*sin(2*PI*t*(440+110*floor(mod(t*4,4))))':s=22050:d=2" -c:a libvorbis tune.ogg
