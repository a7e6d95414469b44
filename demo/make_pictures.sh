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

# The Help book's six pages, 300 x 400 each: the front cover, four pages of help and the back
# cover. Right pages (even) carry their margin on the right, left pages (odd) on the left.
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
cover() {
  convert -size 300x400 xc:'#5C2E1F' \
    -fill none -stroke '#D9A441' -strokewidth 6 -draw 'roundrectangle 14,14 285,385 12,12' \
    -stroke none -fill '#D9A441' -font "$font" -pointsize 40 -gravity center -annotate +0-40 "$1" \
    -fill '#D9A441' -draw 'circle 150,290 150,260' \
    -depth 8 -strip -define png:exclude-chunks=date,time "$2"
}
page() {
  local number=$1 colour=$2 shape=$3 left=$4
  convert -size 300x400 xc:'#F4ECD8' \
    -fill "$colour" -draw "$shape" \
    -fill '#6B5B4B' -draw "rectangle $left,300 $((left + 200)),306" -draw "rectangle $left,320 $((left + 160)),326" \
    -draw "rectangle $left,340 $((left + 180)),346" \
    -fill '#6B5B4B' -font "$font" -pointsize 28 -gravity south -annotate +0+16 "$number" \
    -depth 8 -strip -define png:exclude-chunks=date,time "help_page_$number.png"
}
cover "HELP" help_front.png
page 1 '#E07A5F' 'circle 150,150 150,80' 60
page 2 '#81B29A' 'rectangle 80,80 220,220' 40
page 3 '#3D405B' 'polygon 150,70 230,220 70,220' 60
page 4 '#F2CC8F' 'ellipse 150,150 90,60 0,360' 40
cover "THE END" help_back.png

# The Help book's switchers, 48 x 48: a round button with an arrow to the right ("next") and
# its mirror ("previous").
convert -size 48x48 xc:none -fill '#5C2E1F' -stroke '#D9A441' -strokewidth 3 -draw 'circle 24,24 24,3' \
  -stroke none -fill '#D9A441' -draw 'polygon 18,13 34,24 18,35' \
  -depth 8 -strip -define png:exclude-chunks=date,time help_next.png
convert help_next.png -flop -depth 8 -strip -define png:exclude-chunks=date,time help_previous.png
