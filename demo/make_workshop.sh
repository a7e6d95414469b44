#!/usr/bin/env bash
# Makes the pictures of the hall's workshop with ImageMagick into demo/Game/pictures/workshop
# (or the folder given). They are committed, so the game and its goldens do not depend on the
# tool's version; run this only to change them.
set -euo pipefail
out="${1:-$(cd "$(dirname "$0")" && pwd)/Game/pictures/workshop}"
mkdir -p "$out"
cd "$out"
# The last argument is the file made.
png() { convert "${@:1:$#-1}" -depth 8 -strip -define png:exclude-chunks=date,time "${@: -1}"; }

# The workshop, at the design size: a plank wall under a ceiling beam and a floor of boards.
png -size 1024x768 xc:'#6E5138' \
  -fill '#5E4430' -draw 'rectangle 0,0 1023,767' \
  -stroke '#4A3424' -strokewidth 3 \
  -draw 'line 128,60 128,560' -draw 'line 256,60 256,560' -draw 'line 384,60 384,560' \
  -draw 'line 512,60 512,560' -draw 'line 640,60 640,560' -draw 'line 768,60 768,560' \
  -draw 'line 896,60 896,560' \
  -stroke none -fill '#3A2618' -draw 'rectangle 0,0 1023,60' \
  -fill '#8B6B4A' -draw 'rectangle 0,560 1023,767' \
  -stroke '#6B4E33' -strokewidth 2 -draw 'line 0,610 1023,610' -draw 'line 0,670 1023,670' \
  -draw 'line 0,730 1023,730' \
  workshop.png
# The workbench, 320 x 160: a thick top on two legs, with a lamp board lying on it.
png -size 320x160 xc:none \
  -fill '#7A4A24' -stroke '#3A2618' -strokewidth 4 -draw 'rectangle 4,40 315,70' \
  -draw 'rectangle 24,70 52,156' -draw 'rectangle 268,70 296,156' \
  -fill '#22303F' -stroke '#8FA3B8' -strokewidth 3 -draw 'roundrectangle 90,6 230,40 8,8' \
  -stroke none -fill '#3C4654' -draw 'circle 125,23 125,15' -draw 'circle 160,23 160,15' \
  -draw 'circle 195,23 195,15' \
  workbench.png
# The cabinet, 160 x 260, shut and open (the doors swung back, a shelf with a jar inside).
png -size 160x260 xc:none -fill '#6B4226' -stroke '#3A2618' -strokewidth 4 \
  -draw 'rectangle 2,2 157,257' -strokewidth 3 -draw 'line 80,12 80,248' \
  -stroke none -fill '#C9A227' -draw 'rectangle 68,120 74,150' -draw 'rectangle 86,120 92,150' \
  cabinet.png
png -size 160x260 xc:none -fill '#6B4226' -stroke '#3A2618' -strokewidth 4 \
  -draw 'rectangle 2,2 157,257' -stroke none -fill '#1E120A' -draw 'rectangle 12,12 147,247' \
  -fill '#8B5A2B' -draw 'rectangle 12,130 147,140' \
  -fill '#81B29A' -stroke '#2F4F3F' -strokewidth 2 -draw 'roundrectangle 60,88 100,129 6,6' \
  cabinet_open.png
# The hanging sign, 176 x 80: a plank with a saw painted on it and two rings on its top edge;
# and the ring each of its springs hangs from, 16 x 16.
png -size 176x80 xc:none -fill '#B07A45' -stroke '#5C3A1E' -strokewidth 4 \
  -draw 'roundrectangle 4,14 171,77 10,10' \
  -fill none -stroke '#5C3A1E' -strokewidth 3 -draw 'circle 40,9 40,3' -draw 'circle 136,9 136,3' \
  -fill '#D9DEE3' -stroke '#4A4E69' -strokewidth 2 -draw 'polygon 44,34 132,40 132,58 44,60' \
  -fill '#8B5A2B' -stroke '#3A2618' -draw 'roundrectangle 24,32 48,62 6,6' \
  sign.png
png -size 16x16 xc:none -fill none -stroke '#3A2618' -strokewidth 3 -draw 'circle 8,8 8,2' ring.png
# The carpenter, 100 x 170: a head under a cap, a leather apron over a blue shirt, boots.
png -size 100x170 xc:none \
  -fill '#2F4A6B' -stroke '#1C2C40' -strokewidth 2 -draw 'roundrectangle 18,46 82,130 10,10' \
  -fill '#8B5A2B' -stroke '#4A2E15' -draw 'rectangle 30,60 70,128' \
  -fill '#E0B48A' -stroke '#8A5E3C' -draw 'circle 50,26 50,8' \
  -fill '#7A2E1E' -stroke none -draw 'rectangle 30,6 70,14' \
  -fill '#3A2618' -draw 'rectangle 30,130 46,166' -draw 'rectangle 54,130 70,166' \
  carpenter.png
# The workshop goes on to the right for half a screen more, 512 x 768: the same planks, beam
# and floor, the planks at the same spacing as the wall's.
png -size 512x768 xc:'#5E4430' \
  -stroke '#4A3424' -strokewidth 3 \
  -draw 'line 0,60 0,560' -draw 'line 128,60 128,560' -draw 'line 256,60 256,560' \
  -draw 'line 384,60 384,560' \
  -stroke none -fill '#3A2618' -draw 'rectangle 0,0 511,60' \
  -fill '#8B6B4A' -draw 'rectangle 0,560 511,767' \
  -stroke '#6B4E33' -strokewidth 2 -draw 'line 0,610 511,610' -draw 'line 0,670 511,670' \
  -draw 'line 0,730 511,730' \
  workshop_right.png
# The carpenter's tools on their shelf, 240 x 200: two boards on brackets, a hammer, a saw, a
# square and a pair of pliers.
png -size 240x200 xc:none \
  -fill '#7A4A24' -stroke '#3A2618' -strokewidth 3 \
  -draw 'rectangle 4,90 235,104' -draw 'rectangle 4,184 235,197' \
  -fill '#5C3A1E' -draw 'polygon 20,104 40,104 20,124' -draw 'polygon 220,104 200,104 220,124' \
  -fill '#8B5A2B' -stroke '#3A2618' -strokewidth 2 -draw 'rectangle 40,30 50,88' \
  -fill '#6C757D' -draw 'rectangle 26,16 66,32' \
  -fill '#D9DEE3' -stroke '#4A4E69' -draw 'polygon 90,40 190,50 190,86 90,86' \
  -fill '#8B5A2B' -stroke '#3A2618' -draw 'roundrectangle 70,40 96,86 6,6' \
  -fill none -stroke '#C9A227' -strokewidth 6 -draw 'line 40,120 40,180' -draw 'line 40,180 110,180' \
  -fill '#B23A48' -stroke '#5A1A22' -strokewidth 2 -draw 'polygon 150,126 162,126 170,180 160,180' \
  -draw 'polygon 186,126 174,126 166,180 176,180' \
  -fill '#6C757D' -draw 'circle 168,128 168,120' \
  tool_shelf.png
