#!/usr/bin/env bash
# Makes the demo's pictures with ImageMagick into demo/Game/pictures (or the folder given).
# They are committed, so the game and its goldens do not depend on the tool's version; run
# this only to change them. A test checks that it makes them again pixel for pixel.
set -euo pipefail
out="${1:-$(cd "$(dirname "$0")" && pwd)/Game/pictures}"
mkdir -p "$out"
cd "$out"

# The first scene's background, at the design size: sky, hills, ground and a sun.
convert -size 1024x768 xc:'#6FA8DC' \
  -fill '#F6D55C' -draw 'circle 820,150 820,80' \
  -fill '#5B8C3A' -draw 'ellipse 250,620 420,180 180,360' \
  -fill '#4A7A2E' -draw 'ellipse 760,640 380,160 180,360' \
  -fill '#3B5E24' -draw 'rectangle 0,600 1023,767' \
  -fill '#8B5A2B' -draw 'rectangle 0,700 1023,767' \
  -depth 8 -strip -define png:exclude-chunks=date,time background.png

# The title card, 400 x 120: a translucent panel with a border and three bars.
convert -size 400x120 xc:none \
  -fill '#1C2541D8' -stroke '#F4F1DE' -strokewidth 4 -draw 'roundrectangle 2,2 397,117 18,18' \
  -stroke none -fill '#E07A5F' -draw 'rectangle 40,36 360,52' \
  -fill '#F2CC8F' -draw 'rectangle 80,64 320,76' \
  -fill '#81B29A' -draw 'rectangle 120,88 280,96' \
  -depth 8 -strip -define png:exclude-chunks=date,time title_card.png

# The main menu's background, at the design size: a dusk gradient inside a painted frame
# with a gold inner line.
convert -size 1024x768 gradient:'#1B2A49'-'#5C3D6E' \
  -fill none -stroke '#3A2618' -strokewidth 24 -draw 'rectangle 12,12 1011,755' \
  -stroke '#C9A227' -strokewidth 4 -draw 'rectangle 30,30 993,737' \
  -stroke '#C9A227' -strokewidth 2 -draw 'line 262,300 762,300' \
  -depth 8 -strip -define png:exclude-chunks=date,time main_menu.png

# The HUD's inventory bar, 1024 x 120: a dark strip with a light top edge and eight slot frames.
convert -size 1024x120 xc:'#2B2D42' \
  -fill '#8D99AE' -draw 'rectangle 0,0 1023,5' \
  -fill none -stroke '#EDF2F4' -strokewidth 3 \
  -draw 'roundrectangle 72,22 162,112 10,10' -draw 'roundrectangle 182,22 272,112 10,10' \
  -draw 'roundrectangle 292,22 382,112 10,10' -draw 'roundrectangle 402,22 492,112 10,10' \
  -draw 'roundrectangle 532,22 622,112 10,10' -draw 'roundrectangle 642,22 732,112 10,10' \
  -draw 'roundrectangle 752,22 842,112 10,10' -draw 'roundrectangle 862,22 952,112 10,10' \
  -depth 8 -strip -define png:exclude-chunks=date,time inventory_bar.png
