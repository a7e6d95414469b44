#!/usr/bin/env bash
# Makes the demo's cursor pictures, 32 x 32 so the system shows them, with ImageMagick:
# the "Default" arrow (its tip at the top-left corner) and the "Hand", an open hand. They are
# committed, so the game and its tests do not depend on the tool's version; run this only to
# change them. The hidden-object games' magnifier is the third.
set -euo pipefail
cd "$(dirname "$0")/Game/pictures"

convert -size 32x32 xc:none \
  -fill '#F4F1DE' -stroke '#1C2541' -strokewidth 2 -draw 'polygon 1,1 1,26 8,19 13,30 18,28 13,17 23,17' \
  -depth 8 -strip -define png:exclude-chunks=date,time PNG32:cursor_default.png

convert -size 32x32 xc:none \
  -fill '#F2CC8F' -stroke '#1C2541' -strokewidth 2 \
  -draw 'roundrectangle 7,6 11,20 2,2' -draw 'roundrectangle 12,2 16,20 2,2' \
  -draw 'roundrectangle 17,3 21,20 2,2' -draw 'roundrectangle 22,7 26,20 2,2' \
  -draw 'roundrectangle 1,15 9,21 3,3' -draw 'roundrectangle 7,15 26,30 5,5' \
  -stroke none -draw 'rectangle 8,16 25,20' \
  -depth 8 -strip -define png:exclude-chunks=date,time PNG32:cursor_hand.png

# The hidden-object games' cursor, a magnifier: a glass ring with a handle to the bottom right;
# its hot spot is the picture's centre, as the hand's.
convert -size 32x32 xc:none \
  -fill '#9FC5E870' -stroke '#1C2541' -strokewidth 3 -draw 'circle 12,12 12,3' \
  -stroke '#6B4226' -strokewidth 5 -draw 'line 19,19 29,29' \
  -depth 8 -strip -define png:exclude-chunks=date,time PNG32:cursor_magnifier.png

# The telescope's steering cursor: a crosshair in a ring, its hot spot the centre.
convert -size 32x32 xc:none \
  -fill none -stroke '#F4F1DE' -strokewidth 2 -draw 'circle 16,16 16,5' \
  -draw 'line 16,1 16,11' -draw 'line 16,21 16,31' -draw 'line 1,16 11,16' -draw 'line 21,16 31,16' \
  -depth 8 -strip -define png:exclude-chunks=date,time PNG32:telescope_cursor.png
