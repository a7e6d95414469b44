#!/usr/bin/env bash
# Makes the pictures of the Extras' puzzles with ImageMagick into demo/Game/pictures/puzzles
# (or the folder given), one folder per puzzle. They are committed, so the game and its
# goldens do not depend on the tool's version; run this only to change them.
set -euo pipefail
out="${1:-$(cd "$(dirname "$0")" && pwd)/Game/pictures/puzzles}"
# The last argument is the file made.
png() { convert "${@:1:$#-1}" -depth 8 -strip -define png:exclude-chunks=date,time "${@: -1}"; }

# Lamps: three lamps to light on a dark panel.
mkdir -p "$out/lamps"
cd "$out/lamps"
png -size 1024x768 gradient:'#101828'-'#2B3A55' \
  -fill '#3A2F25' -draw 'rectangle 220,430 804,470' \
  -fill '#22303F' -stroke '#8FA3B8' -strokewidth 4 -draw 'roundrectangle 240,200 784,420 24,24' \
  lamps_back.png
png -size 64x96 xc:none \
  -fill '#5A5A5A' -draw 'rectangle 24,70 40,95' \
  -fill '#3C4654' -stroke '#9AA5B1' -strokewidth 3 -draw 'ellipse 32,36 26,32 0,360' \
  lamps_off.png
png -size 64x96 xc:none \
  -fill '#5A5A5A' -draw 'rectangle 24,70 40,95' \
  -fill '#FFD34E' -stroke '#FFF3B0' -strokewidth 3 -draw 'ellipse 32,36 26,32 0,360' \
  lamps_on.png
# A brass knob the player can drag about the board.
png -size 48x48 xc:none \
  -fill '#B5892E' -stroke '#6B4E16' -strokewidth 3 -draw 'circle 24,24 24,3' \
  -stroke none -fill '#E8C46A' -draw 'circle 18,18 18,11' \
  lamps_knob.png
png -size 96x48 xc:'#8B3A3A' -fill '#F4F1DE' -draw 'rectangle 16,20 80,28' lamps_reset.png
# The Extras tile: three small lamps, the middle one lit.
png -size 96x72 xc:'#1B2A49' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke none -fill '#3C4654' -draw 'circle 24,36 24,24' -fill '#FFD34E' -draw 'circle 48,36 48,24' \
  -fill '#3C4654' -draw 'circle 72,36 72,24' \
  lamps_thumb.png

# Switch triangles: one landscape (300 x 208) cut into two rows of four triangles of side 120,
# alternately up and down. Each piece's picture stands upright: a downward slot's cut is
# turned by half a turn, which the piece's own rotation turns back on the board.
mkdir -p "$out/switch_triangles"
cd "$out/switch_triangles"
png -size 300x208 gradient:'#7FB7E6'-'#F6D8A8' \
  -fill '#FFE9A8' -draw 'circle 226,58 226,34' \
  -fill '#5E8C61' -draw 'polygon 0,150 60,104 130,140 200,92 300,138 300,208 0,208' \
  -fill '#3D6B45' -draw 'polygon 0,184 90,150 170,176 240,150 300,170 300,208 0,208' \
  -fill '#8B5E3C' -draw 'rectangle 84,120 92,150' -fill '#2F5233' -draw 'circle 88,112 88,98' \
  triangles_landscape.png
png -size 120x104 xc:none -fill white -draw 'polygon 0,104 120,104 60,0' triangles_mask.png
for row in 0 1; do
  for column in 0 1 2 3; do
    x=$((column * 60)); y=$((row * 104))
    turn=0; if [ $(((row + column) % 2)) -eq 1 ]; then turn=180; fi
    png triangles_landscape.png -crop 120x104+$x+$y +repage -rotate $turn triangles_mask.png \
      -compose CopyOpacity -composite "triangle_${row}${column}.png"
  done
done
rm triangles_mask.png
png -size 300x208 xc:'#1B2A49' triangles_board.png
png -size 1024x768 gradient:'#16213E'-'#0F3460' \
  -fill '#1B2A49' -stroke '#8FA3B8' -strokewidth 4 -draw 'roundrectangle 340,218 684,474 20,20' \
  triangles_back.png
# The Extras tile: the landscape, small.
png triangles_landscape.png -resize 96x72! -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  triangles_thumb.png

# Rotating fields: a landscape (360 x 120) cut into three square strips, one per field. Each
# field turns through four pictures: its own strip and the same strip in three other colours.
# The true strip stands at a different index in each field's list (2, 1 and 3).
mkdir -p "$out/rotating_fields"
cd "$out/rotating_fields"
png -size 360x120 gradient:'#F6C28B'-'#7FB7E6' -flip \
  -fill '#FFF4C2' -draw 'circle 300,36 300,16' \
  -fill '#6A8D73' -draw 'polygon 0,84 70,46 150,80 230,40 360,78 360,120 0,120' \
  -fill '#3E5C49' -draw 'polygon 0,104 110,86 200,106 290,88 360,100 360,120 0,120' \
  -fill '#7A4E2D' -draw 'rectangle 58,70 64,96' -fill '#2F5233' -draw 'circle 61,64 61,52' \
  fields_landscape.png
correct=(2 1 3)
for field in 0 1 2; do
  for index in 0 1 2 3; do
    variant=$(((index - correct[field] + 4) % 4))
    case $variant in
      0) tone=(-modulate 100,100,100) ;;
      1) tone=(-modulate 90,60,40) ;;
      2) tone=(-modulate 80,120,160) ;;
      *) tone=(-modulate 110,40,70 -negate) ;;
    esac
    png fields_landscape.png -crop 120x120+$((field * 120))+0 +repage "${tone[@]}" \
      -stroke '#1B2A49' -strokewidth 2 -fill none -draw 'rectangle 0,0 119,119' "field_${field}_${index}.png"
  done
done
# A lock button: an arrow turning the field; pressed while the field turns.
png -size 96x40 xc:'#3D5A80' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'roundrectangle 1,1 94,38 8,8' \
  -fill '#F4F1DE' -stroke none -draw 'polygon 40,26 48,12 56,26' -draw 'rectangle 45,24 51,32' \
  fields_lock_up.png
png -size 96x40 xc:'#1F2F45' -stroke '#8FA3B8' -strokewidth 2 -fill none -draw 'roundrectangle 1,1 94,38 8,8' \
  -fill '#8FA3B8' -stroke none -draw 'polygon 40,26 48,12 56,26' -draw 'rectangle 45,24 51,32' \
  fields_lock_down.png
png -size 96x40 xc:'#2A7F62' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'roundrectangle 1,1 94,38 8,8' \
  -fill none -stroke '#F4F1DE' -strokewidth 5 -draw 'polyline 34,20 44,30 62,10' \
  fields_check.png
png -size 1024x768 gradient:'#16213E'-'#0F3460' \
  -fill '#1B2A49' -stroke '#8FA3B8' -strokewidth 4 -draw 'roundrectangle 312,180 712,460 20,20' \
  fields_back.png
# The Extras tile: the landscape, small.
png fields_landscape.png -resize 96x72! -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  fields_thumb.png

# Stages: the top row of the triangles' landscape in a frame of its own, then two of the
# fields in a second frame that shows with their stage, so no stage plays in an empty frame.
mkdir -p "$out/stages"
cd "$out/stages"
png -size 1024x768 gradient:'#16213E'-'#0F3460' \
  -fill '#1B2A49' -stroke '#8FA3B8' -strokewidth 4 -draw 'roundrectangle 312,120 712,284 20,20' \
  stages_back.png
png -size 404x268 xc:none \
  -fill '#1B2A49' -stroke '#8FA3B8' -strokewidth 4 -draw 'roundrectangle 2,2 402,266 20,20' \
  stages_fields_frame.png
# The Extras tile: the two boards' thumbnails, one above the other.
png \( ../switch_triangles/triangles_landscape.png -crop 300x104+0+0 +repage -resize 96x36! \) \
  \( ../rotating_fields/fields_landscape.png -crop 240x120+0+0 +repage -resize 96x36! \) -append \
  -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' -draw 'line 1,36 94,36' \
  stages_thumb.png

# Linked buttons: five round lamps, dark while off and lit while toggled.
mkdir -p "$out/linked_buttons"
cd "$out/linked_buttons"
png -size 80x80 xc:none -fill '#2B3A55' -stroke '#8FA3B8' -strokewidth 4 -draw 'circle 40,40 40,6' linked_off.png
png -size 80x80 xc:none -fill '#FFD34E' -stroke '#FFF3B0' -strokewidth 4 -draw 'circle 40,40 40,6' \
  -stroke none -fill '#FFF3B0' -draw 'circle 30,30 30,20' linked_on.png
png -size 1024x768 gradient:'#16213E'-'#0F3460' \
  -fill '#1B2A49' -stroke '#8FA3B8' -strokewidth 4 -draw 'roundrectangle 252,304 772,464 20,20' \
  linked_back.png
# The Extras tile: a row of five small lamps, the middle three lit.
png -size 96x72 xc:'#1B2A49' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke none -fill '#2B3A55' -draw 'circle 12,36 12,28' -fill '#FFD34E' -draw 'circle 30,36 30,28' \
  -draw 'circle 48,36 48,28' -draw 'circle 66,36 66,28' -fill '#2B3A55' -draw 'circle 84,36 84,28' \
  linked_thumb.png

# Shooting range: cowboys, the area's frame, bullets, the counter's digits and the buttons.
mkdir -p "$out/shooting_range"
cd "$out/shooting_range"
png -size 60x80 xc:none -fill '#6B4226' -draw 'rectangle 6,14 54,20' -draw 'rectangle 18,2 42,16' \
  -fill '#E0B48A' -draw 'circle 30,28 30,20' -fill '#8B3A3A' -draw 'rectangle 16,38 44,62' \
  -fill '#2E4057' -draw 'rectangle 18,62 28,78' -draw 'rectangle 32,62 42,78' \
  range_cowboy.png
png -size 200x360 xc:none -fill none -stroke '#E07A5F' -strokewidth 4 -draw 'rectangle 2,2 197,357' \
  -stroke '#E07A5F' -strokewidth 2 -draw 'line 100,2 100,22' -draw 'line 100,338 100,357' \
  range_area.png
png -size 28x40 xc:none -fill '#C9A227' -draw 'rectangle 6,12 22,38' -fill '#8C6D1F' -draw 'ellipse 14,12 8,10 180,360' \
  range_bullet.png
digits=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
for n in 0 1 2 3 4 5 6 7 8 9; do
  png -size 40x48 xc:'#1B2A49' -fill '#F4F1DE' -font "$digits" -pointsize 36 -gravity center -annotate +0+0 "$n" \
    "range_count_$n.png"
done
png -size 80x60 xc:'#3D5A80' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'roundrectangle 1,1 78,58 8,8' \
  -fill '#F4F1DE' -stroke none -draw 'polygon 24,30 48,14 48,46' range_scroll_up.png
png -size 80x60 xc:'#1F2F45' -stroke '#8FA3B8' -strokewidth 2 -fill none -draw 'roundrectangle 1,1 78,58 8,8' \
  -fill '#8FA3B8' -stroke none -draw 'polygon 24,30 48,14 48,46' range_scroll_down.png
png -size 96x48 xc:'#2A7F62' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'roundrectangle 1,1 94,46 8,8' \
  -fill none -stroke '#F4F1DE' -strokewidth 4 -draw 'arc 30,10 66,38 40,320' range_again.png
png -size 1024x768 gradient:'#3B2A1E'-'#1B1410' \
  -fill '#4A3626' -stroke '#C9A227' -strokewidth 4 -draw 'roundrectangle 96,104 928,540 20,20' \
  range_back.png
# The Extras tile: three cowboys in the area's frame.
png -size 96x72 xc:'#3B2A1E' \( range_cowboy.png -resize 24x32 \) -geometry +12+20 -composite \
  \( range_cowboy.png -resize 24x32 \) -geometry +36+20 -composite \( range_cowboy.png -resize 24x32 \) -geometry +60+20 -composite \
  -stroke '#E07A5F' -strokewidth 2 -fill none -draw 'rectangle 8,14 87,58' \
  -stroke '#F4F1DE' -draw 'rectangle 1,1 94,70' range_thumb.png

# The Extras' "Puzzles" button (a grid of four pieces) and the page its tiles stand on.
cd "$out"
png -size 96x72 xc:'#2E4057' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke none -fill '#E07A5F' -draw 'rectangle 24,12 46,34' -fill '#F2CC8F' -draw 'rectangle 50,12 72,34' \
  -fill '#81B29A' -draw 'rectangle 24,38 46,60' -fill '#F4F1DE' -draw 'rectangle 50,38 72,60' \
  puzzles_button.png
png -size 760x560 xc:none -fill '#1C2541' -stroke '#F4F1DE' -strokewidth 4 -draw 'roundrectangle 2,2 757,557 20,20' \
  puzzles_page.png
# Behind the pages, the Extras' wall colour over the gallery's framed cards, which are wider
# than the page.
png -size 848x328 xc:'#2F2A3B' puzzles_surround.png
# The arrows at the foot of the pages that turn to the next page and back.
png -size 64x44 xc:'#2E4057' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'roundrectangle 1,1 62,42 8,8' \
  -stroke none -fill '#F2CC8F' -draw 'polygon 22,10 46,22 22,34' page_next.png
png -size 64x44 xc:'#2E4057' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'roundrectangle 1,1 62,42 8,8' \
  -stroke none -fill '#F2CC8F' -draw 'polygon 42,10 18,22 42,34' page_previous.png

# Rotating icons: four coloured discs, each with a light rim on its own place ("good") and a
# dark one elsewhere ("bad"), and the round button that turns four places on.
mkdir -p "$out/rotating_icons"
cd "$out/rotating_icons"
for icon in 0:'#E07A5F' 1:'#81B29A' 2:'#F2CC8F' 3:'#6C8EBF'; do
  n=${icon%%:*}; fill=${icon#*:}
  png -size 64x64 xc:none -fill "$fill" -stroke '#F4F1DE' -strokewidth 6 -draw 'circle 32,32 32,5' "icon_good_$n.png"
  png -size 64x64 xc:none -fill "$fill" -stroke '#1B1B1B' -strokewidth 6 -draw 'circle 32,32 32,5' "icon_bad_$n.png"
done
png -size 64x64 xc:none -fill '#3D405B' -stroke '#F4F1DE' -strokewidth 3 -draw 'circle 32,32 32,4' \
  -stroke none -fill '#F4F1DE' -draw 'polygon 22,20 46,32 22,44' icons_button.png
png -size 1024x768 gradient:'#22223B'-'#4A4E69' \
  -fill '#2B2D42' -stroke '#8D99AE' -strokewidth 4 -draw 'roundrectangle 352,224 672,544 24,24' \
  icons_back.png
png -size 96x72 xc:'#2B2D42' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke none -fill '#E07A5F' -draw 'circle 48,18 48,10' -fill '#81B29A' -draw 'circle 72,36 72,28' \
  -fill '#F2CC8F' -draw 'circle 48,54 48,46' -fill '#6C8EBF' -draw 'circle 24,36 24,28' \
  icons_thumb.png

# Padlock: a brass dial with four pieces, dark when off and lit when on, and two arrow buttons.
mkdir -p "$out/padlock"
cd "$out/padlock"
png -size 240x240 xc:none -fill '#B5892E' -stroke '#6B4E16' -strokewidth 6 -draw 'circle 120,120 120,6' \
  -stroke '#6B4E16' -strokewidth 3 -fill '#8C6A24' -draw 'circle 120,120 120,70' padlock_dial.png
png -size 40x40 xc:none -fill '#3C4654' -stroke '#1B1B1B' -strokewidth 3 -draw 'circle 20,20 20,3' padlock_off.png
png -size 40x40 xc:none -fill '#FFD34E' -stroke '#FFF3B0' -strokewidth 3 -draw 'circle 20,20 20,3' padlock_on.png
png -size 64x64 xc:none -fill '#3D405B' -stroke '#F4F1DE' -strokewidth 3 -draw 'circle 32,32 32,4' \
  -stroke none -fill '#F4F1DE' -draw 'polygon 42,20 18,32 42,44' padlock_left.png
png -size 64x64 xc:none -fill '#3D405B' -stroke '#F4F1DE' -strokewidth 3 -draw 'circle 32,32 32,4' \
  -stroke none -fill '#F4F1DE' -draw 'polygon 22,20 46,32 22,44' padlock_right.png
png -size 1024x768 gradient:'#2F1B0C'-'#5C3D2E' \
  -fill '#F4F1DE' -draw 'polygon 500,150 524,150 512,170' padlock_back.png
png -size 96x72 xc:'#5C3D2E' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke '#6B4E16' -strokewidth 2 -fill '#B5892E' -draw 'circle 48,36 48,8' padlock_thumb.png

# Move tokens: slot rings, red and blue tokens, and the Extras tile.
mkdir -p "$out/move_tokens"
cd "$out/move_tokens"
png -size 72x72 xc:none -fill none -stroke '#8D99AE' -strokewidth 4 -draw 'circle 36,36 36,4' tokens_slot.png
png -size 72x72 xc:none -fill none -stroke '#F2CC8F' -strokewidth 4 -draw 'circle 36,36 36,4' tokens_slot_wanted.png
png -size 56x56 xc:none -fill '#E07A5F' -stroke '#F4F1DE' -strokewidth 3 -draw 'circle 28,28 28,3' tokens_red.png
png -size 56x56 xc:none -fill '#6C8EBF' -stroke '#F4F1DE' -strokewidth 3 -draw 'circle 28,28 28,3' tokens_blue.png
png -size 1024x768 gradient:'#1D3557'-'#2B4C6F' tokens_back.png
png -size 96x72 xc:'#1D3557' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke none -fill '#E07A5F' -draw 'circle 30,36 30,26' -fill '#6C8EBF' -draw 'circle 66,36 66,26' \
  tokens_thumb.png

# Linked sliders: a track, a knob, its marks, and the Extras tile.
mkdir -p "$out/linked_sliders"
cd "$out/linked_sliders"
png -size 16x270 xc:'#3A2F25' -fill '#6B5845' -draw 'rectangle 5,0 10,269' sliders_track.png
png -size 64x32 xc:none -fill '#B5892E' -stroke '#6B4E16' -strokewidth 3 -draw 'roundrectangle 2,2 61,29 8,8' sliders_knob.png
# The marks beside each track where its knob belongs.
png -size 12x6 xc:'#F4F1DE' sliders_mark.png
png -size 1024x768 gradient:'#2D3A2E'-'#4F6D52' sliders_back.png
png -size 96x72 xc:'#2D3A2E' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke none -fill '#6B5845' -draw 'rectangle 26,10 30,62' -draw 'rectangle 46,10 50,62' -draw 'rectangle 66,10 70,62' \
  -fill '#B5892E' -draw 'rectangle 20,20 36,28' -draw 'rectangle 40,40 56,48' -draw 'rectangle 60,30 76,38' \
  sliders_thumb.png
png -size 96x48 xc:'#3D405B' -fill '#F4F1DE' -draw 'polygon 30,24 52,12 52,36' -draw 'rectangle 52,20 68,28' sliders_start_over.png

# Gears labyrinth: the board with its two tracks and the goal, a gear with a notch, a handle.
mkdir -p "$out/gears_labyrinth"
cd "$out/gears_labyrinth"
png -size 1024x768 gradient:'#3B2F2F'-'#5E4B3C' \
  -stroke '#A68A64' -strokewidth 8 -draw 'line 200,300 800,300' -draw 'line 200,500 800,500' \
  -stroke '#F4F1DE' -strokewidth 4 -fill none -draw 'circle 800,300 800,276' gears_back.png
png -size 120x120 xc:none -fill '#8C6A24' -stroke '#6B4E16' -strokewidth 4 -draw 'circle 60,60 60,8' \
  -stroke none -fill '#B5892E' -draw 'rectangle 52,0 68,20' -draw 'rectangle 52,100 68,120' \
  -draw 'rectangle 0,52 20,68' -draw 'rectangle 100,52 120,68' -fill '#E07A5F' -draw 'circle 60,30 60,22' gears_gear.png
png -size 40x40 xc:none -fill '#6C8EBF' -stroke '#F4F1DE' -strokewidth 3 -draw 'circle 20,20 20,3' gears_handle.png
png -size 96x72 xc:'#3B2F2F' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke none -fill '#8C6A24' -draw 'circle 48,36 48,14' -fill '#E07A5F' -draw 'circle 48,28 48,24' \
  gears_thumb.png

# Rolling balls: a stone wall cell, red and blue balls, finish rings of their colours, the
# move button's arrow dot, the board's floor, and the Extras tile.
mkdir -p "$out/rolling_balls"
cd "$out/rolling_balls"
png -size 1024x768 gradient:'#1F2A24'-'#34493D' \
  -fill '#C9B88A' -stroke '#5C4B2E' -strokewidth 4 -draw 'rectangle 348,220 676,548' rb_back.png
png -size 64x64 xc:'#6B5845' -stroke '#3A2F25' -strokewidth 4 -fill none -draw 'rectangle 2,2 61,61' \
  -strokewidth 2 -draw 'line 2,32 61,32' -draw 'line 32,2 32,32' -draw 'line 16,32 16,61' -draw 'line 48,32 48,61' \
  rb_wall.png
png -size 64x64 xc:none -fill '#D1495B' -stroke '#F4F1DE' -strokewidth 3 -draw 'circle 32,32 32,6' rb_ball_red.png
png -size 64x64 xc:none -fill '#3D7AB8' -stroke '#F4F1DE' -strokewidth 3 -draw 'circle 32,32 32,6' rb_ball_blue.png
png -size 64x64 xc:none -fill none -stroke '#D1495B' -strokewidth 5 -draw 'circle 32,32 32,8' rb_finish_red.png
png -size 64x64 xc:none -fill none -stroke '#3D7AB8' -strokewidth 5 -draw 'circle 32,32 32,8' rb_finish_blue.png
png -size 64x64 xc:none -fill '#F2CC8F' -stroke '#5C4B2E' -strokewidth 2 -draw 'circle 32,32 32,20' rb_move.png
png -size 96x72 xc:'#1F2A24' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke none -fill '#6B5845' -draw 'rectangle 12,12 84,20' -draw 'rectangle 12,52 84,60' \
  -fill '#D1495B' -draw 'circle 34,36 34,28' -fill none -stroke '#3D7AB8' -strokewidth 3 -draw 'circle 64,36 64,29' \
  rb_thumb.png

# Memo: a card's back, three symbols on card faces, a spark that flies to the jar, the jar,
# the board, and the Extras tile.
mkdir -p "$out/memo"
cd "$out/memo"
png -size 1024x768 gradient:'#2E1F3B'-'#4A3560' memo_back.png
png -size 120x160 xc:none -fill '#6B3A7D' -stroke '#F2CC8F' -strokewidth 4 -draw 'roundrectangle 2,2 117,157 12,12' \
  -stroke '#F2CC8F' -strokewidth 2 -fill none -draw 'roundrectangle 16,16 103,143 8,8' memo_card_back.png
face=(-fill '#F4F1DE' -stroke '#6B3A7D' -strokewidth 4 -draw 'roundrectangle 2,2 117,157 12,12')
png -size 120x160 xc:none "${face[@]}" -stroke none -fill '#E8A33D' -draw 'circle 60,80 60,50' memo_sun.png
png -size 120x160 xc:none "${face[@]}" -stroke none -fill '#3D5A80' -draw 'circle 60,80 60,48' \
  -fill '#F4F1DE' -draw 'circle 76,70 76,40' memo_moon.png
png -size 120x160 xc:none "${face[@]}" -stroke none -fill '#2A9D8F' \
  -draw 'polygon 60,44 69,70 96,70 74,86 82,112 60,96 38,112 46,86 24,70 51,70' memo_star.png
png -size 32x32 xc:none -fill '#FFD34E' -stroke '#FFF3B0' -strokewidth 2 -draw 'circle 16,16 16,4' memo_spark.png
png -size 96x96 xc:none -fill '#8D99AE' -stroke '#F4F1DE' -strokewidth 3 -draw 'roundrectangle 14,20 82,92 10,10' \
  -fill '#5C677D' -draw 'rectangle 24,8 72,22' memo_jar.png
png -size 96x72 xc:'#2E1F3B' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke '#F2CC8F' -strokewidth 2 -fill '#6B3A7D' -draw 'roundrectangle 14,14 42,58 4,4' \
  -fill '#F4F1DE' -draw 'roundrectangle 54,14 82,58 4,4' -stroke none -fill '#E8A33D' -draw 'circle 68,36 68,28' \
  memo_thumb.png
# Magic square: the board with its fixed numbers 7, 5 and 3, six number tiles, the line lamps
# and the Extras tile.
mkdir -p "$out/magic_square"
cd "$out/magic_square"
digits=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
png -size 1024x768 gradient:'#2E2A3F'-'#4A4163' magic_back.png
png -size 300x300 xc:'#3A3550' -stroke '#C9B37E' -strokewidth 4 -fill none -draw 'rectangle 2,2 297,297' \
  -draw 'line 100,0 100,299' -draw 'line 200,0 200,299' -draw 'line 0,100 299,100' -draw 'line 0,200 299,200' \
  -stroke none -fill '#C9B37E' -font "$digits" -pointsize 56 \
  -draw "text 133,72 '7'" -draw "text 133,172 '5'" -draw "text 133,272 '3'" magic_board.png
for n in 1 2 4 6 8 9; do
  png -size 88x88 xc:none -fill '#F2CC8F' -stroke '#8C6A24' -strokewidth 3 -draw 'roundrectangle 2,2 85,85 12,12' \
    -stroke none -fill '#3A2F25' -font "$digits" -pointsize 52 -gravity center -annotate +0+0 "$n" "magic_tile_$n.png"
done
png -size 32x32 xc:none -fill '#3C4654' -stroke '#1B1B1B' -strokewidth 3 -draw 'circle 16,16 16,3' magic_lamp_off.png
png -size 32x32 xc:none -fill '#FFD34E' -stroke '#FFF3B0' -strokewidth 3 -draw 'circle 16,16 16,3' magic_lamp_on.png
png -size 96x72 xc:'#2E2A3F' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke '#C9B37E' -draw 'rectangle 24,12 72,60' -draw 'line 40,12 40,60' -draw 'line 56,12 56,60' \
  -draw 'line 24,28 72,28' -draw 'line 24,44 72,44' magic_thumb.png

# Scroll strips: one 192 x 256 landscape (sky, sun, hills, a house, a lake) cut into three
# strips of 64 x 256, a frame, and the Extras tile.
mkdir -p "$out/scroll_strips"
cd "$out/scroll_strips"
png -size 192x256 gradient:'#87BFFF'-'#FCE9C8' \
  -fill '#FFD34E' -draw 'circle 150,50 150,26' \
  -fill '#5E8C4A' -draw 'ellipse 40,170 90,60 180,360' -fill '#3F6B35' -draw 'ellipse 150,180 80,50 180,360' \
  -fill '#3F6B35' -draw 'rectangle 0,170 191,205' \
  -fill '#C0583F' -draw 'polygon 70,130 100,105 130,130' -fill '#F4F1DE' -draw 'rectangle 78,130 122,165' \
  -fill '#3A2F25' -draw 'rectangle 94,145 106,165' \
  -fill '#3E7CB1' -draw 'rectangle 0,205 191,255' -fill '#A8D0F0' -draw 'rectangle 20,222 80,226' \
  -draw 'rectangle 110,238 170,242' strips_landscape.png
for n in 0 1 2; do
  png strips_landscape.png -crop "64x256+$((n * 64))+0" +repage "strips_part_$n.png"
done
rm strips_landscape.png
png -size 416x544 xc:none -stroke '#C9B37E' -strokewidth 8 -fill none -draw 'rectangle 4,4 411,539' strips_frame.png
png -size 1024x768 gradient:'#1F3B3A'-'#33605E' strips_back.png
png -size 96x72 xc:'#1F3B3A' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke none -fill '#87BFFF' -draw 'rectangle 18,10 38,62' -fill '#5E8C4A' -draw 'rectangle 40,22 56,62' \
  -fill '#3E7CB1' -draw 'rectangle 58,4 78,56' strips_thumb.png

# Cables: a striped cord, its glow and a brass hook; the decorative cable above the workshop's
# workbench hangs between two hooks.
mkdir -p "$out/cables"
cd "$out/cables"
png -size 64x16 xc:'#3A2F25' -fill '#B5892E' -draw 'rectangle 0,3 7,12' -draw 'rectangle 16,3 23,12' \
  -draw 'rectangle 32,3 39,12' -draw 'rectangle 48,3 55,12' cable_cord.png
png -size 64x16 gradient:'#000000'-'#FFD34E' \( +clone -flip \) -compose lighten -composite cable_glow.png
png -size 32x40 xc:none -fill '#B5892E' -stroke '#6B4E16' -strokewidth 3 -draw 'rectangle 12,2 20,20' \
  -fill none -strokewidth 5 -draw 'arc 6,16 26,36 0,180' cable_hook.png
# Grid cables: the backdrop, a 3 x 3 board, nine cell symbols, the brass plug and the Extras
# tile; the cables' ropes take the cord above, tinted by each cable's colour.
png -size 1024x768 gradient:'#1E2B24'-'#3C5446' grid_back.png
png -size 300x300 xc:'#2B3A31' -stroke '#C9B37E' -strokewidth 4 -fill none -draw 'rectangle 2,2 297,297' \
  -draw 'line 100,0 100,299' -draw 'line 200,0 200,299' -draw 'line 0,100 299,100' -draw 'line 0,200 299,200' \
  grid_board.png
sym=(-fill '#F4F1DE' -stroke '#1B1B1B' -strokewidth 3)
png -size 64x64 xc:none "${sym[@]}" -draw 'circle 32,32 32,8' grid_circle.png
png -size 64x64 xc:none "${sym[@]}" -draw 'rectangle 10,10 54,54' grid_square.png
png -size 64x64 xc:none "${sym[@]}" -draw 'polygon 32,6 58,56 6,56' grid_triangle.png
png -size 64x64 xc:none "${sym[@]}" -draw 'polygon 32,4 39,24 60,24 43,37 50,58 32,45 14,58 21,37 4,24 25,24' grid_star.png
png -size 64x64 xc:none "${sym[@]}" -draw 'circle 32,32 32,6' -stroke none -fill '#2B3A31' -draw 'circle 44,26 44,6' grid_moon.png
png -size 64x64 xc:none "${sym[@]}" -draw 'polygon 24,6 40,6 40,24 58,24 58,40 40,40 40,58 24,58 24,40 6,40 6,24 24,24' grid_cross.png
png -size 64x64 xc:none "${sym[@]}" -draw 'circle 22,24 22,10' -draw 'circle 42,24 42,10' \
  -draw 'polygon 9,30 55,30 32,58' -stroke none -draw 'rectangle 14,22 50,32' grid_heart.png
png -size 64x64 xc:none "${sym[@]}" -draw 'polygon 32,4 60,32 32,60 4,32' grid_diamond.png
png -size 64x64 xc:none "${sym[@]}" -draw 'polygon 6,24 36,24 36,8 60,32 36,56 36,40 6,40' grid_arrow.png
png -size 36x36 xc:none -fill '#B5892E' -stroke '#6B4E16' -strokewidth 3 -draw 'roundrectangle 2,2 33,33 8,8' \
  -stroke none -fill '#3A2F25' -draw 'circle 12,18 12,14' -draw 'circle 24,18 24,14' grid_plug.png
png -size 96x72 xc:'#1E2B24' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke '#C9B37E' -draw 'rectangle 30,12 78,60' -draw 'line 46,12 46,60' -draw 'line 62,12 62,60' \
  -draw 'line 30,28 78,28' -draw 'line 30,44 78,44' -stroke '#D1495B' -strokewidth 4 -draw 'line 8,20 38,52' \
  grid_thumb.png
# Slot cables: a switchboard of four sockets, the socket and its plug, and the Extras tile.
png -size 1024x768 gradient:'#2A2433'-'#4B3F57' \
  -fill '#3A3145' -stroke '#C9B37E' -strokewidth 4 -draw 'roundrectangle 212,234 812,534 20,20' slot_back.png
png -size 64x64 xc:none -fill '#1B1B1B' -stroke '#8D99AE' -strokewidth 4 -draw 'circle 32,32 32,6' \
  -stroke none -fill '#000000' -draw 'circle 32,32 32,16' slot_socket.png
png -size 40x40 xc:none -fill '#D9D9D9' -stroke '#5A6068' -strokewidth 3 -draw 'circle 20,20 20,3' \
  -stroke none -fill '#8D99AE' -draw 'circle 20,20 20,10' slot_plug.png
png -size 96x72 xc:'#2A2433' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke '#8D99AE' -strokewidth 3 -draw 'circle 24,36 24,28' -draw 'circle 72,36 72,28' \
  -stroke '#E9C46A' -strokewidth 4 -draw 'bezier 24,36 48,66 72,36' slot_thumb.png
# Ladder: a wooden ladder on a dusky wall, three nail heads holding it, and the Extras tile.
mkdir -p "$out/ladder"
cd "$out/ladder"
png -size 1024x768 gradient:'#2B2D42'-'#4A4E69' -stroke none -fill '#8B5A2B' \
  -draw 'rectangle 424,120 440,680' -draw 'rectangle 584,120 600,680' \
  -draw 'rectangle 440,232 584,248' -draw 'rectangle 440,392 584,408' -draw 'rectangle 440,552 584,568' \
  ladder_back.png
png -size 40x40 xc:none -fill '#B8C0CC' -stroke '#3A3F4B' -strokewidth 3 -draw 'circle 20,20 20,3' \
  -stroke none -fill '#E9EDF2' -draw 'circle 15,15 15,11' ladder_nail.png
png -size 96x72 xc:'#2B2D42' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke none -fill '#8B5A2B' -draw 'rectangle 34,8 38,64' -draw 'rectangle 58,8 62,64' \
  -draw 'rectangle 38,20 58,23' -draw 'rectangle 38,34 58,37' -draw 'rectangle 38,48 58,51' \
  ladder_thumb.png

# Catch the prey: hexagonal blocks free, locked and holding the prey, the selection ring, the
# "Game over" caption, the board's backdrop and the Extras tile.
mkdir -p "$out/catch_prey"
cd "$out/catch_prey"
hex='polygon 25,1 48,13 48,37 25,49 2,37 2,13'
png -size 50x50 xc:none -fill '#A3B18A' -stroke '#588157' -strokewidth 2 -draw "$hex" catch_free.png
png -size 50x50 xc:none -fill '#344E41' -stroke '#1B2A22' -strokewidth 2 -draw "$hex" catch_locked.png
png -size 50x50 xc:none -fill '#A3B18A' -stroke '#588157' -strokewidth 2 -draw "$hex" \
  -stroke '#F4F1DE' -strokewidth 2 -fill '#E07A5F' -draw 'circle 25,25 25,12' catch_prey.png
png -size 50x50 xc:none -fill none -stroke '#FFD166' -strokewidth 4 -draw 'circle 25,25 25,3' catch_ring.png
png -size 360x90 xc:'#3D405B' -stroke '#F4F1DE' -strokewidth 3 -fill none -draw 'rectangle 2,2 357,87' \
  -stroke none -fill '#F4F1DE' -font DejaVu-Sans-Bold -pointsize 44 -gravity center -annotate +0+0 'Game over' \
  catch_game_over.png
png -size 1024x768 gradient:'#1F2D24'-'#3A5A40' catch_back.png
png -size 96x72 xc:'#1F2D24' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke '#588157' -strokewidth 1 -fill '#A3B18A' -draw 'polygon 30,14 40,20 40,32 30,38 20,32 20,20' \
  -draw 'polygon 66,14 76,20 76,32 66,38 56,32 56,20' -fill '#344E41' -draw 'polygon 48,36 58,42 58,54 48,60 38,54 38,42' \
  -fill '#E07A5F' -stroke none -draw 'circle 30,26 30,21' catch_thumb.png
# Sequence: four brass bells under a beam, three rune stones on the wall below them, a small
# hatch shut and open, and the Extras tile.
mkdir -p "$out/sequence"
cd "$out/sequence"
png -size 1024x768 gradient:'#2E2A24'-'#4A4036' \
  -fill '#5C4631' -draw 'rectangle 180,150 844,172' \
  -fill '#3A342C' -stroke '#6B5E4E' -strokewidth 3 -draw 'roundrectangle 280,440 744,560 12,12' \
  sequence_back.png
png -size 80x96 xc:none -fill '#5C4631' -draw 'rectangle 36,0 44,14' \
  -fill '#C9A13B' -stroke '#6B4E16' -strokewidth 3 -draw 'path "M 14,78 C 14,30 24,14 40,14 C 56,14 66,30 66,78 Z"' \
  -stroke none -fill '#6B4E16' -draw 'rectangle 8,76 72,84' -draw 'circle 40,90 40,84' \
  sequence_bell.png
png -size 64x64 xc:none -fill '#8D99AE' -stroke '#4A5060' -strokewidth 3 -draw 'roundrectangle 3,3 60,60 10,10' \
  -stroke '#2B2D42' -strokewidth 5 -draw 'line 32,12 32,52' -draw 'line 18,24 46,24' sequence_rune1.png
png -size 64x64 xc:none -fill '#8D99AE' -stroke '#4A5060' -strokewidth 3 -draw 'roundrectangle 3,3 60,60 10,10' \
  -stroke '#2B2D42' -strokewidth 5 -fill none -draw 'circle 32,32 32,14' sequence_rune2.png
png -size 64x64 xc:none -fill '#8D99AE' -stroke '#4A5060' -strokewidth 3 -draw 'roundrectangle 3,3 60,60 10,10' \
  -stroke '#2B2D42' -strokewidth 5 -draw 'line 14,48 32,14' -draw 'line 32,14 50,48' sequence_rune3.png
png -size 96x64 xc:'#4A3B2A' -stroke '#2B2118' -strokewidth 4 -fill none -draw 'rectangle 2,2 93,61' \
  -stroke none -fill '#2B2118' -draw 'circle 80,32 80,27' sequence_hatch_shut.png
png -size 96x64 xc:'#141210' -stroke '#4A3B2A' -strokewidth 4 -fill none -draw 'rectangle 2,2 93,61' \
  -stroke none -fill '#F2CC8F' -draw 'circle 48,36 48,26' sequence_hatch_open.png
png -size 96x72 xc:'#2E2A24' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke none -fill '#C9A13B' -draw 'path "M 14,50 C 14,22 20,14 28,14 C 36,14 42,22 42,50 Z"' \
  -draw 'path "M 54,50 C 54,22 60,14 68,14 C 76,14 82,22 82,50 Z"' -fill '#8D99AE' -draw 'rectangle 22,56 74,64' \
  sequence_thumb.png

# Memo gate: a dark stone wall, a ring for each slot, three gems, the drop button, and the
# Extras tile.
mkdir -p "$out/memo_gate"
cd "$out/memo_gate"
png -size 1024x768 gradient:'#1B2631'-'#34495E' gate_back.png
png -size 96x96 xc:none -fill '#22303C' -stroke '#C9B38C' -strokewidth 6 -draw 'circle 48,48 48,8' gate_slot.png
png -size 64x64 xc:none -fill '#D1495B' -stroke '#FFE3E3' -strokewidth 2 -draw 'polygon 32,4 60,32 32,60 4,32' gate_ruby.png
png -size 64x64 xc:none -fill '#2A9D8F' -stroke '#E3FFF9' -strokewidth 2 -draw 'polygon 32,4 60,32 32,60 4,32' gate_emerald.png
png -size 64x64 xc:none -fill '#3D7AB8' -stroke '#E3F0FF' -strokewidth 2 -draw 'polygon 32,4 60,32 32,60 4,32' gate_sapphire.png
png -size 200x48 xc:none -fill '#6B5845' -stroke '#F2CC8F' -strokewidth 3 -draw 'roundrectangle 2,2 197,45 10,10' gate_button.png
png -size 96x72 xc:'#1B2631' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke '#C9B38C' -strokewidth 3 -draw 'circle 26,36 26,24' -draw 'circle 70,36 70,24' \
  -stroke none -fill '#D1495B' -draw 'polygon 70,26 80,36 70,46 60,36' memo_gate_thumb.png

# Swap similar: one picture (a sun, a cloud and two birds over two hills and a house) cut into nine tiles of 100 x 100,
# each with a dark edge; the rings that mark the selected tile and its partners, the backdrop
# and the Extras tile.
mkdir -p "$out/swap_similar"
cd "$out/swap_similar"
png -size 300x300 xc:'#8ECAE6' -fill '#FFB703' -draw 'circle 230,70 230,30' \
  -fill '#F4F1DE' -draw 'ellipse 55,50 38,14 0,360' -draw 'ellipse 70,38 20,14 0,360' \
  -fill none -stroke '#1D3557' -strokewidth 3 -draw 'polyline 125,45 137,55 149,45' -draw 'polyline 155,30 165,38 175,30' \
  -stroke none \
  -fill '#219EBC' -draw 'ellipse 60,250 150,110 180,360' -fill '#023047' -draw 'ellipse 260,270 130,90 180,360' \
  -fill '#6A994E' -draw 'rectangle 0,250 299,299' \
  -fill '#E07A5F' -draw 'rectangle 110,170 190,250' -fill '#9B2226' -draw 'polygon 100,170 150,120 200,170' \
  -fill '#FFF3B0' -draw 'rectangle 140,205 160,250' swap_picture.png
for r in 0 1 2; do
  for c in 0 1 2; do
    png swap_picture.png -crop "100x100+$((c * 100))+$((r * 100))" +repage \
      -fill none -stroke '#1D3557' -strokewidth 2 -draw 'rectangle 1,1 98,98' "swap_tile_${c}_${r}.png"
  done
done
rm swap_picture.png
png -size 100x100 xc:none -fill none -stroke '#FFD166' -strokewidth 6 -draw 'rectangle 4,4 95,95' swap_selected.png
png -size 100x100 xc:none -fill none -stroke '#F4F1DE' -strokewidth 2 -draw 'rectangle 8,8 91,91' swap_similar.png
png -size 1024x768 gradient:'#1D3557'-'#457B9D' swap_back.png
png -size 96x72 xc:'#1D3557' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke none -fill '#8ECAE6' -draw 'rectangle 24,8 71,63' -fill '#FFB703' -draw 'circle 60,20 60,14' \
  -fill '#6A994E' -draw 'rectangle 24,50 71,63' -fill '#E07A5F' -draw 'rectangle 44,40 56,50' \
  -stroke '#1D3557' -strokewidth 1 -draw 'line 40,8 40,63' -draw 'line 56,8 56,63' \
  -draw 'line 24,26 71,26' -draw 'line 24,44 71,44' swap_thumb.png

# Labyrinth: the board's three rings with their blockades (red bars), the two links between
# rings (gold bridges) and the end point (a green ring), the ball and the glow it shows on its
# end point, the scene and the Extras tile. The board's centre is (240, 240); ring n has the radius 80 + 60 n, and a mark at
# board angle a (0 up, clockwise) sits at (240 + r sin a, 240 - r cos a).
mkdir -p "$out/labyrinth"
cd "$out/labyrinth"
png -size 1024x768 gradient:'#1B2631'-'#2E4053' labyrinth_back.png
png -size 480x480 xc:none -fill '#3B2F2F' -stroke '#C9B88A' -strokewidth 4 -draw 'circle 240,240 240,4' \
  -fill none -stroke '#8E7D5A' -strokewidth 6 \
  -draw 'circle 240,240 240,160' -draw 'circle 240,240 240,100' -draw 'circle 240,240 240,40' \
  -stroke '#E8C46A' -strokewidth 12 -draw 'line 297.4,295.7 340.4,337.5' -draw 'line 376.3,208.2 434.8,194.6' \
  -stroke '#B23A48' -strokewidth 10 \
  -draw 'line 188.5,284.4 170.4,300.1' -draw 'line 219.8,366.4 216.0,390.1' \
  -draw 'line 367.0,378.6 383.2,396.3' -draw 'line 73.9,151.9 52.7,140.7' \
  -fill none -stroke '#4CAF50' -strokewidth 5 -draw 'circle 268.2,42.0 268.2,26.0' \
  -stroke none -fill '#C9B88A' -draw 'circle 240,240 240,226' \
  labyrinth_board.png
png -size 28x28 xc:none -fill '#D8DEE9' -stroke '#4C566A' -strokewidth 2 -draw 'circle 14,14 14,2' labyrinth_ball.png
png -size 44x44 xc:none -fill none -stroke '#7CFC8A' -strokewidth 4 -draw 'circle 22,22 22,4' labyrinth_glow.png
png -size 96x72 xc:'#1B2631' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke '#8E7D5A' -strokewidth 3 -draw 'circle 48,36 48,8' -draw 'circle 48,36 48,20' \
  -stroke none -fill '#D8DEE9' -draw 'circle 48,60 48,55' \
  labyrinth_thumb.png

# Ball drop: a wall block, an edge block, a proper (gold) and an improper (slate) ball, the
# arrow button both ends of a row share, the board and the Extras tile.
mkdir -p "$out/ball_drop"
cd "$out/ball_drop"
png -size 1024x768 gradient:'#1B2A33'-'#2F4A57' \
  -fill '#16232B' -stroke '#8FB3C2' -strokewidth 3 -draw 'roundrectangle 200,140 824,476 18,18' \
  bd_back.png
png -size 64x64 xc:'#7A6A58' -fill '#94836E' -draw 'rectangle 4,4 59,59' \
  -stroke '#5B4D3E' -strokewidth 2 -draw 'line 4,32 59,32' -draw 'line 32,4 32,32' \
  bd_wall.png
png -size 64x64 xc:'#4E5D6C' -fill '#667788' -draw 'rectangle 4,4 59,59' bd_edge.png
png -size 64x64 xc:none -fill '#E8B23D' -stroke '#FFF1C1' -strokewidth 3 -draw 'circle 32,32 32,8' bd_ball.png
png -size 64x64 xc:none -fill '#55606E' -stroke '#A9B4C2' -strokewidth 3 -draw 'circle 32,32 32,8' bd_ball_bad.png
png -size 64x64 xc:none -fill '#2A9D8F' -stroke '#D8F3EE' -strokewidth 2 -draw 'roundrectangle 6,14 57,49 8,8' \
  -stroke none -fill '#F4F1DE' -draw 'polygon 12,32 26,20 26,44' -draw 'polygon 52,32 38,20 38,44' \
  bd_arrow.png
png -size 96x72 xc:'#1B2A33' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke none -fill '#94836E' -draw 'rectangle 12,44 40,56' -draw 'rectangle 56,44 84,56' \
  -fill '#E8B23D' -draw 'circle 48,30 48,20' \
  bd_thumb.png

# Harbor: the sea with the links drawn between the four harbors (a ring and the cross link
# from north to south), a harbor ring that wants a ship and the spare one, three ships and the
# Extras tile.
mkdir -p "$out/harbor"
cd "$out/harbor"
png -size 1024x768 gradient:'#0B3C5D'-'#1D5F8A' \
  -stroke '#A7C4D8' -strokewidth 6 -fill none \
  -draw 'line 512,200 712,384' -draw 'line 712,384 512,568' -draw 'line 512,568 312,384' \
  -draw 'line 312,384 512,200' -draw 'line 512,200 512,568' \
  harbor_sea.png
png -size 96x96 xc:none -fill '#6B4E2E' -stroke '#F2CC8F' -strokewidth 6 -draw 'circle 48,48 48,6' harbor_home.png
png -size 96x96 xc:none -fill '#4A5A68' -stroke '#A9B4C2' -strokewidth 6 -draw 'circle 48,48 48,6' harbor_spare.png
for ship in red:'#E63946' blue:'#457B9D' green:'#2A9D8F'; do
  png -size 64x40 xc:none -fill "${ship#*:}" -stroke '#F4F1DE' -strokewidth 2 \
    -draw 'polygon 2,14 62,14 52,38 12,38' -fill '#F4F1DE' -stroke none -draw 'rectangle 26,2 38,14' \
    "harbor_ship_${ship%%:*}.png"
done
png -size 96x72 xc:'#0B3C5D' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke '#A7C4D8' -strokewidth 2 -draw 'line 20,36 76,36' \
  -stroke none -fill '#E63946' -draw 'polygon 8,28 34,28 30,44 12,44' \
  -fill '#457B9D' -draw 'polygon 62,28 88,28 84,44 66,44' \
  harbor_thumb.png

# Jumping blocks: a pond with five lily pads in a row, a frog and a toad, and the Extras tile.
mkdir -p "$out/jumping_blocks"
cd "$out/jumping_blocks"
png -size 1024x768 gradient:'#14383A'-'#2E6B5E' -fill '#5E8C31' -stroke '#3B5E1C' -strokewidth 3 \
  -draw 'circle 280,384 280,330' -draw 'circle 392,384 392,330' -draw 'circle 504,384 504,330' \
  -draw 'circle 616,384 616,330' -draw 'circle 728,384 728,330' \
  jump_pond.png
png -size 96x96 xc:none -fill '#8BC34A' -stroke '#33691E' -strokewidth 3 -draw 'circle 48,52 48,14' \
  -fill '#F4F1DE' -stroke '#33691E' -strokewidth 2 -draw 'circle 34,24 34,14' -draw 'circle 62,24 62,14' \
  -fill '#1B1B1B' -stroke none -draw 'circle 34,24 34,19' -draw 'circle 62,24 62,19' \
  jump_frog.png
png -size 96x96 xc:none -fill '#A0785A' -stroke '#5D4037' -strokewidth 3 -draw 'circle 48,52 48,14' \
  -fill '#E9C46A' -stroke '#5D4037' -strokewidth 2 -draw 'circle 34,26 34,17' -draw 'circle 62,26 62,17' \
  -fill '#1B1B1B' -stroke none -draw 'circle 34,26 34,22' -draw 'circle 62,26 62,22' \
  jump_toad.png
png -size 96x72 xc:'#14383A' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke none -fill '#8BC34A' -draw 'circle 28,36 28,24' -fill '#A0785A' -draw 'circle 68,36 68,24' \
  jump_thumb.png

# Intersecting circles: the board, a ring under each circle, red and blue pieces with their
# glowing highlights, and the Extras tile.
mkdir -p "$out/circles"
cd "$out/circles"
# The rings are part of the board, under the pieces; each circle's own picture is clear.
png -size 1024x768 gradient:'#2B2D42'-'#3D405B' -fill none -stroke '#8D99AE' -strokewidth 6 \
  -draw 'circle 420,384 420,284' -draw 'circle 593,384 593,284' circles_back.png
png -size 260x260 xc:none circles_ring.png
png -size 56x56 xc:none -fill '#D62828' -stroke '#F4F1DE' -strokewidth 2 -draw 'circle 28,28 28,6' circles_red.png
png -size 56x56 xc:none -fill '#277DA1' -stroke '#F4F1DE' -strokewidth 2 -draw 'circle 28,28 28,6' circles_blue.png
png -size 56x56 xc:none -fill none -stroke '#FFD166' -strokewidth 4 -draw 'circle 28,28 28,2' circles_red_glow.png
png -size 56x56 xc:none -fill none -stroke '#FFD166' -strokewidth 4 -draw 'circle 28,28 28,2' circles_blue_glow.png
png -size 96x72 xc:'#2B2D42' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke '#8D99AE' -strokewidth 2 -draw 'circle 36,36 36,14' -draw 'circle 60,36 60,14' \
  -stroke none -fill '#D62828' -draw 'circle 26,36 26,31' -fill '#277DA1' -draw 'circle 70,36 70,31' \
  circles_thumb.png
# Jigsaw: a landscape of 300 x 200 cut by -crop into six pieces of 100 x 100 (row by row),
# a decoy piece of another sky, the table with the picture's frame at (362, 150) and the lidded
# tray to the left that no piece may be laid in, and the Extras tile.
mkdir -p "$out/jigsaw"
cd "$out/jigsaw"
png -size 300x200 xc:'#8EC9E8' -stroke none -fill '#F2C14E' -draw 'circle 235,50 235,78' \
  -fill '#2E6B24' -draw 'polygon 0,130 90,70 180,130' -fill '#4E8F3A' -draw 'polygon 120,130 210,90 300,130' \
  -fill '#3C8D2F' -draw 'rectangle 0,130 299,199' -fill '#6B4E16' -draw 'rectangle 40,150 259,164' \
  jigsaw_picture.png
convert jigsaw_picture.png -crop 100x100 +repage -depth 8 -strip -define png:exclude-chunks=date,time \
  jigsaw_piece_%d.png
rm jigsaw_picture.png
png -size 100x100 xc:'#B8A1D9' -stroke none -fill '#E9E3F2' -draw 'circle 30,40 30,58' \
  -draw 'circle 60,46 60,62' -fill '#7A5C9E' -draw 'rectangle 0,80 99,99' jigsaw_decoy.png
png -size 1024x768 gradient:'#5A3E2B'-'#3B2618' -stroke '#C9A66B' -strokewidth 4 -fill '#24170F' \
  -draw 'rectangle 358,146 666,354' -fill '#7A5233' -draw 'rectangle 40,140 240,440' \
  -stroke '#2B1A10' -strokewidth 3 -draw 'line 40,190 240,190' -stroke none -fill '#2B1A10' \
  -draw 'rectangle 112,596 912,604' jigsaw_back.png
png -size 96x72 xc:'#3B2618' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke none -fill '#8EC9E8' -draw 'rectangle 18,14 46,40' -fill '#3C8D2F' -draw 'rectangle 48,14 76,40' \
  -fill '#F2C14E' -draw 'rectangle 18,42 46,60' -fill '#2E6B24' -draw 'rectangle 52,46 80,64' \
  jigsaw_thumb.png

# Bookcase: two shelves of three cells on a dark wall, five coloured book spines (the purple
# one with the key's gold bands), the hover arrow pointing right and the Extras tile.
mkdir -p "$out/bookcase"
cd "$out/bookcase"
png -size 1024x768 gradient:'#3A2A1E'-'#22170F' -stroke none -fill '#1A110B' -draw 'rectangle 352,170 672,490' \
  -fill '#8B5A2B' -draw 'rectangle 342,300 682,312' -draw 'rectangle 342,480 682,492' \
  -draw 'rectangle 342,160 354,492' -draw 'rectangle 670,160 682,492' bookcase_back.png
spine() {
  png -size 80x120 xc:"$1" -stroke none -fill '#F4F1DE' -draw 'rectangle 10,16 70,22' -draw 'rectangle 10,98 70,104' \
    -fill "$2" -draw 'rectangle 30,40 50,80' "$3"
}
spine '#B23A3A' '#F4F1DE' bookcase_red.png
spine '#3A8B4E' '#F4F1DE' bookcase_green.png
spine '#3A5EB2' '#F4F1DE' bookcase_blue.png
spine '#D9A637' '#5A3E2B' bookcase_yellow.png
png -size 80x120 xc:'#6B3FA0' -stroke none -fill '#E8C46A' -draw 'rectangle 0,16 79,24' -draw 'rectangle 0,96 79,104' \
  -draw 'circle 40,52 40,62' -draw 'rectangle 37,58 43,82' bookcase_key.png
png -size 40x40 xc:none -stroke none -fill '#F4F1DE' -draw 'polygon 4,12 24,12 24,4 38,20 24,36 24,28 4,28' \
  bookcase_arrow.png
png -size 96x72 xc:'#22170F' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke none -fill '#8B5A2B' -draw 'rectangle 10,34 86,37' -draw 'rectangle 10,62 86,65' \
  -fill '#B23A3A' -draw 'rectangle 16,10 30,33' -fill '#3A8B4E' -draw 'rectangle 40,10 54,33' \
  -fill '#3A5EB2' -draw 'rectangle 64,10 78,33' -fill '#D9A637' -draw 'rectangle 16,38 30,61' \
  -fill '#6B3FA0' -draw 'rectangle 40,38 54,61' bookcase_thumb.png
# Claw machine: the cabinet with its floor seen in perspective (the nine claw cells of a
# 400 x 300 floor at (312, 180) leaning by 0.2 rad: rows at y 180, 330, 480 starting at x 373,
# 342, 312, columns 200 apart), the chute on the near left cell, the joystick's socket at
# (900, 600); the jaws, the prize, the knob and the stick, the arrow and grab buttons, the
# lamp over the cabinet and the Extras tile.
mkdir -p "$out/claw"
cd "$out/claw"
cells=""
for row in 0 1 2; do
  for col in 0 1 2; do
    x=$(( 373 - 30 * row + 200 * col - (row == 2 ? 1 : 0) )); y=$(( 180 + 150 * row ))
    cells="$cells -draw 'ellipse $x,$y 22,9 0,360'"
  done
done
eval png -size 1024x768 gradient:"'#1E1430'"-"'#3A2450'" \
  -fill "'#5B2A6E'" -stroke "'#E0B0FF'" -strokewidth 6 -draw "'roundrectangle 250,110 850,560 28,28'" \
  -fill "'#2A1D3A'" -stroke "'#9C7BB8'" -strokewidth 3 -draw "'polygon 282,512 742,512 803,148 343,148'" \
  -fill none -stroke "'#7E64A0'" -strokewidth 2 $cells \
  -fill "'#07040C'" -stroke "'#C9A227'" -strokewidth 4 -draw "'ellipse 312,480 40,16 0,360'" \
  -fill "'#2A2A33'" -stroke "'#8A8AA0'" -strokewidth 4 -draw "'circle 900,600 900,540'" \
  claw_back.png
png -size 64x64 xc:none \
  -stroke '#C0C0C8' -strokewidth 3 -draw 'line 32,0 32,26' \
  -fill '#9AA0AA' -stroke '#E4E6EA' -strokewidth 2 -draw 'circle 32,30 32,22' \
  -fill none -stroke '#C0C0C8' -strokewidth 4 -draw 'polyline 26,34 14,48 20,60' -draw 'polyline 38,34 50,48 44,60' \
  claw_jaws.png
png -size 40x40 xc:none -fill '#FF6FA8' -stroke '#FFD1E4' -strokewidth 3 -draw 'circle 20,20 20,3' \
  -stroke none -fill '#FFE3EF' -draw 'circle 14,14 14,9' \
  claw_prize.png
png -size 40x40 xc:none -fill '#D8342C' -stroke '#FFB0A8' -strokewidth 2 -draw 'circle 20,20 20,2' claw_knob.png
png -size 16x64 xc:'#6C6C78' -fill '#A8A8B8' -draw 'rectangle 5,0 10,63' claw_stick.png
png -size 56x48 xc:'#3E7C8C' -fill '#F4F1DE' -draw 'polygon 28,10 44,36 12,36' claw_up.png
png -size 56x48 xc:'#3E7C8C' -fill '#F4F1DE' -draw 'polygon 28,38 44,12 12,12' claw_down.png
png -size 56x48 xc:'#3E7C8C' -fill '#F4F1DE' -draw 'polygon 14,24 40,8 40,40' claw_left.png
png -size 56x48 xc:'#3E7C8C' -fill '#F4F1DE' -draw 'polygon 42,24 16,8 16,40' claw_right.png
png -size 120x48 xc:'#B0452C' -fill none -stroke '#F4F1DE' -strokewidth 2 -draw 'rectangle 3,3 116,44' claw_grab.png
png -size 32x32 xc:none -fill '#FFE45C' -stroke '#FFF7C2' -strokewidth 2 -draw 'circle 16,16 16,3' claw_lamp.png
png -size 96x72 xc:'#2A1D3A' -stroke '#E0B0FF' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke '#C0C0C8' -draw 'line 48,6 48,26' -draw 'polyline 42,30 36,40' -draw 'polyline 54,30 60,40' \
  -stroke none -fill '#FF6FA8' -draw 'circle 48,54 48,46' \
  claw_thumb.png

# Wires: three switches at (312, 480), (480, 480) and (648, 480) wired to three lamps above
# them at y 200 (the first switch to the first two lamps, the second to the last two, the
# third to the last one); a lamp in three brightnesses, a switch in two states, the red frame
# an overload flashes and the Extras tile.
mkdir -p "$out/wires"
cd "$out/wires"
png -size 1024x768 gradient:'#141B22'-'#26323D' \
  -fill '#1C252E' -stroke '#6E8596' -strokewidth 3 -draw 'roundrectangle 290,176 734,592 16,16' \
  -fill none -stroke '#C07A2C' -strokewidth 4 \
  -draw 'line 336,480 336,296' -draw 'line 352,480 496,296' \
  -draw 'line 504,480 520,296' -draw 'line 520,480 664,296' -draw 'line 680,480 680,296' \
  wires_back.png
lamp() {
  png -size 64x96 xc:none \
    -fill '#5A5A5A' -draw 'rectangle 22,72 42,95' \
    -fill "$2" -stroke "$3" -strokewidth 3 -draw 'ellipse 32,36 27,33 0,360' \
    "$1"
}
lamp wires_lamp_0.png '#36404C' '#8C98A6'
lamp wires_lamp_1.png '#F2C744' '#FFF0B3'
lamp wires_lamp_2.png '#FF6A3D' '#FFE0D0'
png -size 64x96 xc:'#39434E' -fill '#222931' -draw 'roundrectangle 20,16 44,80 8,8' \
  -fill '#9AA5B1' -draw 'roundrectangle 24,48 40,76 6,6' wires_switch_off.png
png -size 64x96 xc:'#39434E' -fill '#222931' -draw 'roundrectangle 20,16 44,80 8,8' \
  -fill '#7CD17C' -draw 'roundrectangle 24,20 40,48 6,6' wires_switch_on.png
png -size 448x424 xc:none -fill none -stroke '#E03131' -strokewidth 10 -draw 'rectangle 5,5 442,418' wires_frame.png
png -size 96x72 xc:'#1C252E' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke '#C07A2C' -strokewidth 2 -draw 'line 24,52 24,26' -draw 'line 48,52 72,26' \
  -stroke none -fill '#F2C744' -draw 'circle 24,20 24,12' -fill '#36404C' -draw 'circle 72,20 72,12' \
  -fill '#9AA5B1' -draw 'rectangle 18,52 30,64' -draw 'rectangle 42,52 54,64' \
  wires_thumb.png

# Lights: a board of three by three round buttons, 80 wide and 112 apart from (352, 200), a
# button off and on, and the Extras tile.
mkdir -p "$out/lights"
cd "$out/lights"
png -size 1024x768 gradient:'#1A1430'-'#2E2450' \
  -fill '#221A3C' -stroke '#8C7BC0' -strokewidth 3 -draw 'roundrectangle 328,176 696,544 20,20' \
  lights_back.png
png -size 80x80 xc:none -fill '#3A3458' -stroke '#7D74A8' -strokewidth 4 -draw 'circle 40,40 40,6' lights_off.png
png -size 80x80 xc:none -fill '#7FE0FF' -stroke '#E4F8FF' -strokewidth 4 -draw 'circle 40,40 40,6' \
  -stroke none -fill '#D8F6FF' -draw 'circle 30,30 30,20' lights_on.png
png -size 96x72 xc:'#221A3C' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke none -fill '#7FE0FF' -draw 'circle 30,22 30,15' -draw 'circle 66,50 66,43' \
  -fill '#3A3458' -draw 'circle 66,22 66,15' -draw 'circle 30,50 30,43' \
  lights_thumb.png
# Door lock: a round brass lock with three dials, each a sickle turning on its hub, the clear
# dial face that takes the press drawn over it, and the Extras tile.
mkdir -p "$out/door_lock"
cd "$out/door_lock"
png -size 1024x768 gradient:'#2B1D14'-'#4A3322' \
  -fill '#5A4630' -stroke '#C9A227' -strokewidth 6 -draw 'circle 512,384 512,84' \
  -fill '#3A2C1E' -stroke '#8C6A24' -strokewidth 3 \
  -draw 'circle 312,384 312,299' -draw 'circle 512,384 512,299' -draw 'circle 712,384 712,299' \
  lock_back.png
png -size 160x160 xc:none -fill none -stroke '#E0B84A' -strokewidth 14 -draw 'arc 16,16 144,144 200,340' \
  -strokewidth 8 -draw 'line 80,80 80,22' \
  -stroke '#6B4E16' -strokewidth 2 -fill '#C9A227' -draw 'circle 80,80 80,64' \
  lock_sickle.png
png -size 180x180 xc:none -fill none -stroke '#F2CC8F' -strokewidth 2 -draw 'circle 90,90 90,4' lock_dial.png
png -size 96x72 xc:'#2B1D14' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke '#C9A227' -strokewidth 3 -draw 'circle 48,36 48,8' -fill '#C9A227' -draw 'circle 48,36 48,30' \
  lock_thumb.png

# Collect money: a pile of junk (papers, cans, a sock) over a coin on a floor, a drain and a
# box the junk may not be left on, and the Extras tile.
mkdir -p "$out/collect_money"
cd "$out/collect_money"
png -size 1024x768 xc:'#6B705C' -fill '#5E634F' \
  -draw 'rectangle 0,0 1023,95' -draw 'rectangle 0,192 1023,287' -draw 'rectangle 0,384 1023,479' \
  -draw 'rectangle 0,576 1023,671' \
  money_back.png
png -size 160x160 xc:'#2F3437' -stroke '#8D99AE' -strokewidth 6 -fill none -draw 'rectangle 3,3 156,156' \
  -strokewidth 8 -draw 'line 40,10 40,150' -draw 'line 80,10 80,150' -draw 'line 120,10 120,150' \
  money_drain.png
png -size 180x140 xc:'#A0703C' -stroke '#5C3B1A' -strokewidth 6 -fill none -draw 'rectangle 3,3 176,136' \
  -draw 'line 3,40 176,40' \
  money_box.png
png -size 60x60 xc:none -fill '#F2C230' -stroke '#9C7A12' -strokewidth 4 -draw 'circle 30,30 30,4' \
  -stroke none -fill '#9C7A12' -draw 'rectangle 26,16 33,43' \
  money_coin.png
png -size 120x90 xc:'#ECE6D6' -stroke '#9A9486' -strokewidth 2 -fill none -draw 'rectangle 1,1 118,88' \
  -draw 'line 12,24 106,24' -draw 'line 12,44 106,44' -draw 'line 12,64 80,64' \
  money_paper.png
png -size 110x80 xc:'#D9E4EC' -stroke '#7F8C99' -strokewidth 2 -fill none -draw 'rectangle 1,1 108,78' \
  -draw 'line 10,20 98,20' -draw 'line 10,40 98,40' \
  money_paper2.png
png -size 60x96 xc:'#C0392B' -stroke '#E8E8E8' -strokewidth 4 -fill none -draw 'rectangle 2,2 57,93' \
  -draw 'line 2,48 57,48' \
  money_can.png
png -size 60x96 xc:'#2E86C1' -stroke '#E8E8E8' -strokewidth 4 -fill none -draw 'rectangle 2,2 57,93' \
  -draw 'line 2,30 57,30' \
  money_can2.png
png -size 80x110 xc:none -fill '#8E44AD' -stroke '#5B2C6F' -strokewidth 3 \
  -draw 'roundrectangle 4,4 44,106 10,10' -draw 'roundrectangle 4,70 76,106 14,14' \
  money_sock.png
png -size 96x72 xc:'#6B705C' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke none -fill '#F2C230' -draw 'circle 48,40 48,30' -fill '#ECE6D6' -draw 'rectangle 20,14 56,38' \
  -fill '#C0392B' -draw 'rectangle 58,20 74,52' \
  money_thumb.png

# Battery: a circuit board with two connectors, their white item boxes (tinted by the cell
# put in), four charged cells lying below, the battery's lid that dissolves when both
# connectors light, and the Extras tile.
mkdir -p "$out/battery"
cd "$out/battery"
png -size 1024x768 xc:'#1E3D2F' -stroke '#2F5E47' -strokewidth 2 \
  -draw 'line 0,200 1024,200' -draw 'line 0,480 1024,480' -draw 'line 200,0 200,768' -draw 'line 824,0 824,768' \
  -fill '#16302A' -stroke '#C9A227' -strokewidth 3 -draw 'roundrectangle 262,80 762,240 12,12' \
  battery_back.png
png -size 280x24 xc:'#B87333' -stroke '#5C3A1A' -strokewidth 2 -fill none -draw 'rectangle 1,1 278,22' battery_link.png
png -size 80x80 xc:'#FFFFFF' -stroke '#9AA0A6' -strokewidth 4 -fill none -draw 'rectangle 2,2 77,77' battery_box.png
png -size 48x64 xc:none -fill '#D62828' -stroke '#F4F1DE' -strokewidth 3 -draw 'roundrectangle 4,8 43,61 6,6' \
  -fill '#F4F1DE' -stroke none -draw 'rectangle 18,2 29,8' battery_cell_red.png
png -size 48x64 xc:none -fill '#1D4ED8' -stroke '#F4F1DE' -strokewidth 3 -draw 'roundrectangle 4,8 43,61 6,6' \
  -fill '#F4F1DE' -stroke none -draw 'rectangle 18,2 29,8' battery_cell_blue.png
png -size 48x64 xc:none -fill '#2E9E44' -stroke '#F4F1DE' -strokewidth 3 -draw 'roundrectangle 4,8 43,61 6,6' \
  -fill '#F4F1DE' -stroke none -draw 'rectangle 18,2 29,8' battery_cell_green.png
png -size 48x64 xc:none -fill '#E9C46A' -stroke '#F4F1DE' -strokewidth 3 -draw 'roundrectangle 4,8 43,61 6,6' \
  -fill '#F4F1DE' -stroke none -draw 'rectangle 18,2 29,8' battery_cell_yellow.png
png -size 500x160 xc:'#8D99AE' -fill '#6C7789' -draw 'rectangle 20,20 479,139' \
  -stroke '#EDF2F4' -strokewidth 4 -fill none -draw 'rectangle 2,2 497,157' \
  -fill '#EDF2F4' -stroke none -draw 'circle 250,80 250,50' battery_lid.png
png -size 96x72 xc:'#1E3D2F' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke none -fill '#D62828' -draw 'rectangle 20,22 38,50' -fill '#1D4ED8' -draw 'rectangle 58,22 76,50' \
  battery_thumb.png
# Blocks: the board with its track (grooves between the path points, the two goals ringed),
# the turntable with its three stop marks, the two blocks (an arrow shows which way each is
# turned), the lamp lit when a block stands right, the "Start over" button and the Extras tile.
mkdir -p "$out/blocks"
cd "$out/blocks"
png -size 1024x768 gradient:'#2B2D42'-'#3D405B' \
  -stroke '#1B1C2B' -strokewidth 22 -draw 'line 280,600 640,600' -draw 'line 640,600 640,444' \
  -draw 'line 640,324 640,170' -draw 'line 700,384 840,384' \
  -stroke '#8D99AE' -strokewidth 12 -draw 'line 280,600 640,600' -draw 'line 640,600 640,444' \
  -draw 'line 640,324 640,170' -draw 'line 700,384 840,384' \
  -stroke none -fill '#8D99AE' -draw 'circle 280,600 280,588' -draw 'circle 460,600 460,588' \
  -draw 'circle 640,600 640,588' -draw 'circle 640,170 640,158' -draw 'circle 840,384 840,372' \
  -fill none -stroke '#E07A5F' -strokewidth 4 -draw 'rectangle 810,354 870,414' \
  -stroke '#81B29A' -draw 'rectangle 610,140 670,200' \
  blocks_back.png
png -size 160x160 xc:none -fill '#6D597A' -stroke '#F4F1DE' -strokewidth 4 -draw 'circle 80,80 80,4' \
  -stroke '#B56576' -strokewidth 10 -draw 'line 80,20 80,140' -draw 'line 80,80 140,80' \
  -stroke none -fill '#F4F1DE' -draw 'circle 80,80 80,68' -draw 'circle 80,20 80,12' \
  -draw 'circle 140,80 148,80' -draw 'circle 80,140 80,148' \
  blocks_turntable.png
png -size 48x48 xc:'#E07A5F' -stroke '#7A2E1F' -strokewidth 4 -fill none -draw 'rectangle 2,2 45,45' \
  -stroke none -fill '#F4F1DE' -draw 'polygon 24,6 38,24 29,24 29,40 19,40 19,24 10,24' \
  blocks_red.png
png -size 48x48 xc:'#81B29A' -stroke '#2F5A46' -strokewidth 4 -fill none -draw 'rectangle 2,2 45,45' \
  -stroke none -fill '#F4F1DE' -draw 'polygon 24,6 38,24 29,24 29,40 19,40 19,24 10,24' \
  blocks_green.png
png -size 20x20 xc:none -fill '#F2CC8F' -stroke '#F4F1DE' -strokewidth 2 -draw 'circle 10,10 10,2' blocks_lamp.png
png -size 128x44 xc:'#8B3A3A' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 126,42' \
  -stroke none -fill '#F4F1DE' -font DejaVu-Sans-Bold -pointsize 18 -gravity center -annotate +0+0 'Start over' \
  blocks_reset.png
png -size 96x72 xc:'#2B2D42' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke '#8D99AE' -strokewidth 4 -draw 'line 12,56 58,56' -draw 'line 58,56 58,16' \
  -stroke none -fill '#6D597A' -draw 'circle 58,36 58,20' -fill '#E07A5F' -draw 'rectangle 50,10 66,26' \
  -fill '#81B29A' -draw 'rectangle 14,48 30,64' \
  blocks_thumb.png

# Find path: a parchment map (hills, a river, a wood and a cross where the treasure lies, the
# route itself hidden), the footprint the trail is stamped with, the checkpoint flag, the
# "Lost the trail" caption and the Extras tile.
mkdir -p "$out/find_path"
cd "$out/find_path"
png -size 800x600 gradient:'#E9D8A6'-'#D4B483' \
  -stroke '#8C6A43' -strokewidth 6 -fill none -draw 'rectangle 6,6 793,593' \
  -stroke '#7FA7C9' -strokewidth 14 -draw 'path "M 380,0 C 420,150 300,250 360,360 C 420,470 330,540 350,600"' \
  -stroke '#6B8F47' -strokewidth 3 -fill '#9DBF6F' -draw 'circle 600,430 600,470' -draw 'circle 660,470 660,500' \
  -draw 'circle 150,180 150,215' -draw 'circle 210,150 210,175' \
  -stroke '#8C6A43' -strokewidth 3 -fill '#C9A56A' -draw 'polygon 520,180 570,90 620,180' -draw 'polygon 590,180 640,110 690,180' \
  -stroke '#A23E48' -strokewidth 6 -draw 'line 692,40 724,72' -draw 'line 724,40 692,72' \
  find_map.png
png -size 16x16 xc:none -fill '#6B4226' -draw 'ellipse 8,6 4,5 0,360' -draw 'ellipse 8,13 3,2 0,360' find_step.png
png -size 24x32 xc:none -fill '#5C4631' -draw 'rectangle 2,2 5,31' -fill '#C0392B' -draw 'polygon 6,3 22,9 6,15' find_flag.png
png -size 300x70 xc:'#6B4226' -stroke '#F4F1DE' -strokewidth 3 -fill none -draw 'rectangle 2,2 297,67' \
  -stroke none -fill '#F4F1DE' -font DejaVu-Sans-Bold -pointsize 30 -gravity center -annotate +0+0 'Lost the trail' \
  find_lost.png
png -size 96x72 xc:'#D4B483' -stroke '#6B4226' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke '#6B4226' -strokewidth 3 -draw 'line 12,60 30,48' -draw 'line 36,44 52,36' -draw 'line 58,32 72,22' \
  -stroke '#A23E48' -strokewidth 3 -draw 'line 76,10 88,22' -draw 'line 88,10 76,22' \
  find_thumb.png
# Chapel: four statues in niches whose heads were mixed up; each head has its own colour and
# shape, so a head shows at once whether it sits on its own statue (the statue's collar has the
# head's colour). The Extras tile.
mkdir -p "$out/chapel"
cd "$out/chapel"
png -size 1024x768 gradient:'#2A2433'-'#453A52' \
  -fill '#1E1A26' -stroke '#9C8FB0' -strokewidth 3 \
  -draw 'roundrectangle 152,180 312,620 70,70' -draw 'roundrectangle 352,180 512,620 70,70' \
  -draw 'roundrectangle 552,180 712,620 70,70' -draw 'roundrectangle 752,180 912,620 70,70' \
  -stroke none -fill '#B8B2A7' \
  -draw 'polygon 192,600 272,600 256,330 208,330' -draw 'polygon 392,600 472,600 456,330 408,330' \
  -draw 'polygon 592,600 672,600 656,330 608,330' -draw 'polygon 792,600 872,600 856,330 808,330' \
  -fill '#C0504D' -draw 'rectangle 204,320 260,336' -fill '#4F81BD' -draw 'rectangle 404,320 460,336' \
  -fill '#9BBB59' -draw 'rectangle 604,320 660,336' -fill '#F2C14E' -draw 'rectangle 804,320 860,336' \
  chapel_back.png
png -size 80x80 xc:none -fill '#C0504D' -stroke '#F4E1DE' -strokewidth 3 -draw 'circle 40,40 40,6' chapel_head1.png
png -size 80x80 xc:none -fill '#4F81BD' -stroke '#DDE8F4' -strokewidth 3 -draw 'roundrectangle 8,8 72,72 10,10' \
  chapel_head2.png
png -size 80x80 xc:none -fill '#9BBB59' -stroke '#EAF4DD' -strokewidth 3 -draw 'polygon 40,4 76,74 4,74' \
  chapel_head3.png
png -size 80x80 xc:none -fill '#F2C14E' -stroke '#FFF5D6' -strokewidth 3 -draw 'polygon 40,4 76,40 40,76 4,40' \
  chapel_head4.png
png -size 96x72 xc:'#2A2433' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke none -fill '#B8B2A7' -draw 'polygon 20,64 40,64 36,34 24,34' -draw 'polygon 56,64 76,64 72,34 60,34' \
  -fill '#4F81BD' -draw 'circle 30,24 30,14' -fill '#C0504D' -draw 'circle 66,24 66,14' \
  chapel_thumb.png

# Match: six trinkets on a cloth, of which the two moons belong together; the selection ring
# and the Extras tile.
mkdir -p "$out/match"
cd "$out/match"
png -size 1024x768 gradient:'#1F3A34'-'#2F5249' \
  -fill '#183029' -stroke '#A3C9B8' -strokewidth 3 -draw 'roundrectangle 212,200 812,560 24,24' \
  match_back.png
png -size 100x100 xc:none -fill '#E3C16F' -stroke '#FFF1C9' -strokewidth 3 -draw 'circle 50,50 50,10' \
  -stroke none -fill none -draw 'fill #183029 circle 64,40 64,12' \
  match_moon.png
png -size 100x100 xc:none -fill '#D9534F' -stroke '#F8D7D6' -strokewidth 3 -draw 'polygon 50,8 92,50 50,92 8,50' \
  match_gem.png
png -size 100x100 xc:none -fill '#5BC0DE' -stroke '#DDF3FA' -strokewidth 3 \
  -draw 'polygon 50,6 61,38 95,38 67,58 78,92 50,72 22,92 33,58 5,38 39,38' match_star.png
png -size 100x100 xc:none -fill '#8E6CC4' -stroke '#E6DCF5' -strokewidth 3 -draw 'roundrectangle 14,14 86,86 14,14' \
  match_box.png
png -size 100x100 xc:none -fill '#F0AD4E' -stroke '#FDEBD0' -strokewidth 3 -draw 'polygon 50,8 92,88 8,88' \
  match_bell.png
png -size 120x120 xc:none -fill none -stroke '#FFFFFF' -strokewidth 5 -draw 'circle 60,60 60,6' match_ring.png
png -size 120x120 xc:none -fill none -stroke '#FFE680' -strokewidth 8 -draw 'circle 60,60 60,10' match_glow.png
png -size 96x72 xc:'#1F3A34' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke none -fill '#E3C16F' -draw 'circle 28,36 28,22' -draw 'circle 68,36 68,22' \
  -fill '#1F3A34' -draw 'circle 34,30 34,20' -draw 'circle 74,30 74,20' \
  match_thumb.png

# Dice: six faces with one to six pips, the two sum plates (lit and dark) and the Extras tile.
mkdir -p "$out/dice"
cd "$out/dice"
png -size 1024x768 gradient:'#3A2A1E'-'#5A4030' \
  -fill '#2C2017' -stroke '#C9A77C' -strokewidth 3 -draw 'roundrectangle 212,200 812,520 24,24' \
  dice_back.png
pips=("50,50" "26,26 74,74" "26,26 50,50 74,74" "26,26 74,26 26,74 74,74" "26,26 74,26 50,50 26,74 74,74"
  "26,24 74,24 26,50 74,50 26,76 74,76")
for n in 1 2 3 4 5 6; do
  draw=()
  for p in ${pips[$((n - 1))]}; do
    x=${p%,*}
    y=${p#*,}
    draw+=(-draw "circle $x,$y $((x + 8)),$y")
  done
  png -size 100x100 xc:none -fill '#F4F1DE' -stroke '#8C7A5B' -strokewidth 3 -draw 'roundrectangle 4,4 95,95 14,14' \
    -stroke none -fill '#2C2017' "${draw[@]}" "dice_$n.png"
done
png -size 120x48 xc:'#2E7D32' -stroke '#C8E6C9' -strokewidth 3 -fill none -draw 'rectangle 2,2 117,45' dice_good.png
png -size 120x48 xc:'#6D2E2E' -stroke '#E6C8C8' -strokewidth 3 -fill none -draw 'rectangle 2,2 117,45' dice_bad.png
png -size 96x72 xc:'#3A2A1E' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke '#8C7A5B' -fill '#F4F1DE' -draw 'roundrectangle 14,18 44,48 5,5' -draw 'roundrectangle 52,18 82,48 5,5' \
  -stroke none -fill '#2C2017' -draw 'circle 29,33 32,33' -draw 'circle 60,26 63,26' -draw 'circle 74,40 77,40' \
  dice_thumb.png

# Map: a 5 x 4 field map on parchment (fields of 100 from (262, 184)), the marker, the move
# tile that marks a field the marker may step to, the footprint and the Extras tile.
mkdir -p "$out/map"
cd "$out/map"
grid=()
for i in 0 1 2 3 4 5; do grid+=(-draw "line $((262 + 100 * i)),184 $((262 + 100 * i)),584"); done
for j in 0 1 2 3 4; do grid+=(-draw "line 262,$((184 + 100 * j)) 762,$((184 + 100 * j))"); done
png -size 1024x768 gradient:'#3B2F22'-'#4E3E2C' \
  -fill '#D9C7A0' -stroke '#8A6D45' -strokewidth 4 -draw 'rectangle 252,174 772,594' \
  -fill none -stroke '#A88C62' -strokewidth 2 "${grid[@]}" \
  -stroke none -fill '#7FA36B' -draw 'circle 412,434 412,404' -draw 'circle 612,234 612,214' \
  -fill '#6C8FB5' -draw 'ellipse 512,334 34,20 0,360' \
  map_back.png
png -size 60x60 xc:none -fill '#B03A2E' -stroke '#F6E3C5' -strokewidth 4 -draw 'circle 30,30 30,6' map_marker.png
png -size 100x100 xc:none -fill '#FFE08A66' -stroke '#FFF4C8' -strokewidth 3 -draw 'rectangle 6,6 93,93' map_tile.png
png -size 64x64 xc:none -fill '#5A3E22' -draw 'ellipse 24,40 8,14 0,360' -draw 'ellipse 40,24 8,14 0,360' map_foot.png
png -size 96x72 xc:'#D9C7A0' -stroke '#8A6D45' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke '#A88C62' -strokewidth 1 -draw 'line 32,1 32,70' -draw 'line 64,1 64,70' -draw 'line 1,36 94,36' \
  -stroke none -fill '#B03A2E' -draw 'circle 16,54 16,46' -fill '#5A3E22' -draw 'circle 48,54 48,50' \
  mapwalk_thumb.png

# Gears: a gear in its active, hovered and inactive colours, two drums of four pictures (a sun,
# a moon, a star and a cloud in two palettes), the gear button and the Extras tile.
mkdir -p "$out/gears"
cd "$out/gears"
png -size 1024x768 gradient:'#20262E'-'#343F4B' \
  -fill '#1A1F25' -stroke '#7C8A99' -strokewidth 3 -draw 'roundrectangle 262,120 762,300 16,16' \
  gas_back.png
gear() {
  png -size 120x120 xc:none -fill "$1" -stroke "$2" -strokewidth 3 \
    -draw 'polygon 60,2 70,22 90,10 90,32 112,32 100,50 118,60 100,70 112,88 90,88 90,110 70,98 60,118 50,98 30,110 30,88 8,88 20,70 2,60 20,50 8,32 30,32 30,10 50,22' \
    -fill "$2" -draw 'circle 60,60 60,48' -fill "$1" -draw 'circle 60,60 60,54' "$3"
}
gear '#B8862B' '#F2D38A' gear_on.png
gear '#D9A441' '#FFF0C4' gear_over.png
gear '#5B6470' '#9AA3AD' gear_off.png
drum() {
  local back=$1 ink=$2 prefix=$3
  png -size 160x120 xc:"$back" -fill "$ink" -draw 'circle 80,60 80,30' "${prefix}_0.png"
  png -size 160x120 xc:"$back" -fill "$ink" -draw 'circle 80,60 80,28' -fill "$back" -draw 'circle 94,50 94,26' "${prefix}_1.png"
  png -size 160x120 xc:"$back" -fill "$ink" \
    -draw 'polygon 80,22 89,48 117,48 95,65 103,92 80,76 57,92 65,65 43,48 71,48' "${prefix}_2.png"
  png -size 160x120 xc:"$back" -fill "$ink" -draw 'circle 62,68 62,48' -draw 'circle 92,58 92,32' \
    -draw 'circle 114,72 114,56' -draw 'rectangle 62,70 114,88' "${prefix}_3.png"
}
drum '#2E5E8C' '#F4D35E' drum1
drum '#7A2E4F' '#E8E2D0' drum2
png -size 120x48 xc:'#2A9D8F' -stroke '#D8F3EE' -strokewidth 3 -fill none -draw 'roundrectangle 2,2 117,45 10,10' \
  -stroke none -fill '#D8F3EE' -draw 'circle 60,24 60,14' -fill '#2A9D8F' -draw 'circle 60,24 60,19' gas_button.png
png -size 96x72 xc:'#20262E' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke none -fill '#B8862B' -draw 'circle 34,40 34,22' -draw 'circle 66,34 66,20' \
  -fill '#20262E' -draw 'circle 34,40 34,34' -draw 'circle 66,34 66,29' \
  gas_thumb.png
# Colour jugs: a table under a plaster wall, a red paint pot, three glass jugs of 8, 5 and 3
# units (their fill bars take a white strip tinted by the paint), a basin, a drain, the stream
# of a pouring and the Extras tile.
mkdir -p "$out/colours"
cd "$out/colours"
png -size 1024x768 gradient:'#3D405B'-'#2B2D42' \
  -fill '#6B4226' -draw 'rectangle 0,560 1023,767' -fill '#8B5A2B' -draw 'rectangle 0,560 1023,574' \
  -fill '#2F3250' -stroke '#C9B37E' -strokewidth 4 -draw 'roundrectangle 112,134 912,634 20,20' colour_back.png
png -size 100x120 xc:none -fill '#B0B7BF' -stroke '#5A6068' -strokewidth 3 -draw 'rectangle 10,30 89,117' \
  -fill '#C0392B' -stroke none -draw 'ellipse 50,30 40,12 0,360' -fill '#5A6068' -draw 'rectangle 44,0 56,24' colour_pot.png
jug() {
  png -size "80x$1" xc:none -fill '#DDEEF555' -stroke '#E8F1F2' -strokewidth 3 \
    -draw "roundrectangle 4,4 75,$(($1 - 5)) 8,8" "$2"
}
jug 180 colour_jug8.png
jug 120 colour_jug5.png
jug 80 colour_jug3.png
png -size 8x8 xc:white colour_fill.png
png -size 140x90 xc:none -fill '#7F8C8D' -stroke '#D5DBDB' -strokewidth 3 -draw 'ellipse 70,45 66,40 0,360' \
  -fill '#2C3E50' -stroke none -draw 'ellipse 70,45 52,28 0,360' colour_basin.png
png -size 120x80 xc:none -fill '#34495E' -stroke '#95A5A6' -strokewidth 3 -draw 'roundrectangle 2,2 117,77 10,10' \
  -stroke '#95A5A6' -strokewidth 4 -draw 'line 30,20 30,60' -draw 'line 60,20 60,60' -draw 'line 90,20 90,60' colour_drain.png
png -size 12x80 xc:white colour_stream.png
png -size 96x72 xc:'#2F3250' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -fill '#DDEEF5' -stroke '#E8F1F2' -draw 'rectangle 14,16 34,62' -draw 'rectangle 40,30 60,62' -draw 'rectangle 66,44 86,62' \
  -stroke none -fill '#C0392B' -draw 'rectangle 16,44 32,60' -draw 'rectangle 42,44 58,60' colour_thumb.png
# Positions: two wires with their slots ringed, a straight one of four slots and a curved one
# of five (the curve drawn as the beads' own Bezier segments), the bead in its four states
# (default, right, near, wrong), the "Check" button and the Extras tile.
mkdir -p "$out/positions"
cd "$out/positions"
png -size 1024x768 gradient:'#1F2A36'-'#33475B' \
  -stroke '#C9A227' -strokewidth 6 -fill none -draw 'line 212,250 812,250' \
  -draw 'bezier 212,560 272.0,528.0 297.8,502.5 362,480' -draw 'bezier 362,480 419.4,459.9 451.2,455.0 512,455' \
  -draw 'bezier 512,455 572.8,455.0 604.6,459.9 662,480' -draw 'bezier 662,480 726.2,502.5 752.0,528.0 812,560' \
  -stroke '#F4F1DE' -strokewidth 3 -draw 'circle 212,250 212,226' -draw 'circle 412,250 412,226' \
  -draw 'circle 612,250 612,226' -draw 'circle 812,250 812,226' \
  -draw 'circle 212,560 212,536' -draw 'circle 362,480 362,456' -draw 'circle 512,455 512,431' \
  -draw 'circle 662,480 662,456' -draw 'circle 812,560 812,536' \
  positions_back.png
png -size 40x40 xc:none -fill '#8D99AE' -stroke '#F4F1DE' -strokewidth 3 -draw 'circle 20,20 20,3' positions_bead.png
png -size 40x40 xc:none -fill '#2E9E44' -stroke '#F4F1DE' -strokewidth 3 -draw 'circle 20,20 20,3' positions_bead_right.png
png -size 40x40 xc:none -fill '#E9C46A' -stroke '#F4F1DE' -strokewidth 3 -draw 'circle 20,20 20,3' positions_bead_near.png
png -size 40x40 xc:none -fill '#D62828' -stroke '#F4F1DE' -strokewidth 3 -draw 'circle 20,20 20,3' positions_bead_wrong.png
png -size 128x44 xc:'#2E5E4E' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 126,42' \
  -stroke none -fill '#F4F1DE' -font DejaVu-Sans-Bold -pointsize 18 -gravity center -annotate +0+0 'Check' \
  positions_check.png
png -size 96x72 xc:'#1F2A36' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke '#C9A227' -strokewidth 3 -draw 'line 12,24 84,24' -draw 'bezier 12,58 30,44 66,44 84,58' \
  -stroke none -fill '#2E9E44' -draw 'circle 60,24 60,17' -fill '#D62828' -draw 'circle 30,50 30,43' \
  positions_thumb.png
# Swap objects: three baskets, each with the band of the fruit it wants (red apple, green
# pear, purple plum), the three fruits, the ring that marks the basket under a carried fruit
# and the Extras tile.
mkdir -p "$out/swap_objects"
cd "$out/swap_objects"
png -size 1024x768 gradient:'#3B2F2F'-'#5C4B3B' -fill '#2A211C' -draw 'rectangle 160,470 864,500' swapobj_back.png
for basket in red:'#D62828' green:'#6A994E' purple:'#7B2CBF'; do
  png -size 140x110 xc:none -fill '#A47148' -stroke '#5E3B1F' -strokewidth 4 -draw 'roundrectangle 4,20 135,105 14,14' \
    -stroke '#5E3B1F' -strokewidth 3 -draw 'line 24,40 24,100' -draw 'line 70,40 70,100' -draw 'line 116,40 116,100' \
    -stroke none -fill "${basket#*:}" -draw 'rectangle 4,4 135,18' "swapobj_basket_${basket%%:*}.png"
done
png -size 64x64 xc:none -fill '#D62828' -stroke '#7A1010' -strokewidth 3 -draw 'circle 32,36 32,8' \
  -stroke '#5E3B1F' -strokewidth 4 -draw 'line 32,10 36,2' swapobj_apple.png
png -size 64x64 xc:none -fill '#A7C957' -stroke '#386641' -strokewidth 3 -draw 'ellipse 32,42 20,20 0,360' \
  -draw 'ellipse 32,20 12,14 0,360' -stroke '#5E3B1F' -strokewidth 4 -draw 'line 32,6 34,1' swapobj_pear.png
png -size 64x64 xc:none -fill '#7B2CBF' -stroke '#3C096C' -strokewidth 3 -draw 'ellipse 32,34 22,27 0,360' \
  swapobj_plum.png
png -size 150x120 xc:none -stroke '#FFD34E' -strokewidth 6 -fill none -draw 'roundrectangle 4,4 145,115 16,16' \
  swapobj_highlight.png
png -size 96x72 xc:'#3B2F2F' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke none -fill '#A47148' -draw 'rectangle 10,40 40,62' -draw 'rectangle 56,40 86,62' \
  -fill '#D62828' -draw 'circle 25,32 25,22' -fill '#7B2CBF' -draw 'circle 71,32 71,22' \
  swapobj_thumb.png
# Move mirrors: a board of 5 x 5 boxes, a red emitter, a red target, two mirrors (one with a
# reflecting top and left, one plain), the laser beam, its end glow and the Extras tile.
mkdir -p "$out/mirrors"
cd "$out/mirrors"
png -size 1024x768 gradient:'#14213D'-'#2B3A55' \
  -fill '#0E1628' -stroke '#8FA3B8' -strokewidth 4 -draw 'roundrectangle 280,168 744,632 16,16' mirrors_back.png
png -size 80x80 xc:'#1F2A44' -stroke '#4A5A78' -strokewidth 2 -fill none -draw 'rectangle 1,1 78,78' mirrors_box.png
png -size 80x80 xc:none -fill '#5A1A1A' -stroke '#E63946' -strokewidth 4 -draw 'circle 40,40 40,12' \
  -stroke none -fill '#FF8A8A' -draw 'polygon 30,28 58,40 30,52' mirrors_emiter.png
png -size 80x80 xc:none -fill none -stroke '#E63946' -strokewidth 4 -draw 'circle 40,40 40,10' \
  -draw 'circle 40,40 40,24' -stroke none -fill '#E63946' -draw 'circle 40,40 40,34' mirrors_target.png
png -size 64x64 xc:none -fill '#5C677D' -stroke '#C0C8D4' -strokewidth 2 -draw 'roundrectangle 2,2 61,61 6,6' \
  -stroke '#E0FBFC' -strokewidth 6 -draw 'line 6,6 58,6' -draw 'line 6,6 6,58' mirrors_corner.png
png -size 64x64 xc:none -fill '#5C677D' -stroke '#C0C8D4' -strokewidth 2 -draw 'roundrectangle 2,2 61,61 6,6' \
  -stroke '#2E3440' -strokewidth 3 -draw 'line 16,16 48,48' -draw 'line 48,16 16,48' mirrors_plain.png
png -size 32x12 xc:none -fill '#FFFFFF' -draw 'rectangle 0,3 31,8' mirrors_laser.png
png -size 96x72 xc:'#14213D' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke '#E63946' -strokewidth 3 -draw 'line 12,50 60,50' -draw 'line 60,50 60,14' \
  -stroke '#E0FBFC' -strokewidth 4 -draw 'line 52,58 68,42' mirrors_thumb.png
png -size 128x44 xc:'#3A506B' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 126,42' \
  -stroke none -fill '#F4F1DE' -font DejaVu-Sans-Bold -pointsize 18 -gravity center -annotate +0+0 'Start over' \
  mirrors_reset.png

# Tile puzzles (swap tiles, portal, relief): one picture of 300 x 300, a gradient with a sun,
# a hill and a tower that run across the cells, so a tile out of place shows, and a square of
# its own colour at the centre of each cell of 100 x 100, which the tests read back. Swap
# tiles cuts it into nine tiles; the portal's nine textures hold a cell twice side by side,
# grey on the left, in colour on the right; the relief shows its upper two rows whole.
mkdir -p "$out/tile_puzzles"
cd "$out/tile_puzzles"
centres=('#E63946' '#F4A261' '#E9C46A' '#2A9D8F' '#264653' '#8AB17D' '#6D597A' '#B56576' '#EAAC8B')
squares=()
for k in 0 1 2 3 4 5 6 7 8; do
  x=$((k % 3 * 100 + 50)) y=$((k / 3 * 100 + 50))
  squares+=(-fill "${centres[$k]}" -draw "rectangle $((x - 14)),$((y - 14)) $((x + 14)),$((y + 14))")
done
png -size 300x300 gradient:'#A8DADC'-'#1D3557' \
  -fill '#FFD166' -draw 'circle 210,80 210,20' \
  -fill '#3A5A40' -draw 'ellipse 90,300 170,120 180,360' \
  -fill '#F1FAEE' -draw 'polygon 180,300 200,130 220,300' \
  "${squares[@]}" tiles_picture.png
for r in 0 1 2; do
  for c in 0 1 2; do
    png tiles_picture.png -crop "100x100+$((c * 100))+$((r * 100))" +repage \
      -fill none -stroke '#1D3557' -strokewidth 2 -draw 'rectangle 1,1 98,98' "tiles_swap_${c}_${r}.png"
    png \( tiles_picture.png -crop "100x100+$((c * 100))+$((r * 100))" +repage -colorspace Gray -colorspace sRGB \) \
      \( tiles_picture.png -crop "100x100+$((c * 100))+$((r * 100))" +repage \) +append "tiles_portal_${c}_${r}.png"
  done
done
png tiles_picture.png -crop 300x200+0+0 +repage tiles_relief.png
rm tiles_picture.png
png -size 100x100 xc:none -fill none -stroke '#FFD166' -strokewidth 6 -draw 'rectangle 3,3 96,96' tiles_frame.png
png -size 48x48 xc:'#2B2D42' -fill '#F1FAEE' -draw 'polygon 34,8 34,40 10,24' tiles_arrow_left.png
png -size 48x48 xc:'#2B2D42' -fill '#F1FAEE' -draw 'polygon 14,8 14,40 38,24' tiles_arrow_right.png
png -size 48x48 xc:'#2B2D42' -fill '#F1FAEE' -draw 'polygon 8,34 40,34 24,10' tiles_arrow_up.png
png -size 48x48 xc:'#2B2D42' -fill '#F1FAEE' -draw 'polygon 8,14 40,14 24,38' tiles_arrow_down.png
png -size 1024x768 gradient:'#2B2D42'-'#8D99AE' tiles_back.png
for name in swap portal relief; do
  png -size 96x72 xc:'#2B2D42' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
    -stroke none -fill '#A8DADC' -draw 'rectangle 18,6 77,65' -fill '#FFD166' -draw 'circle 60,20 60,12' \
    -fill '#3A5A40' -draw 'rectangle 18,50 77,65' "tiles_${name}_thumb.png"
done
# The marks: a cross of cut lines, two arrows, a raised frame.
png tiles_swap_thumb.png -stroke '#1D3557' -strokewidth 2 -draw 'line 48,6 48,65' -draw 'line 18,36 77,36' tiles_swap_thumb.png
png tiles_portal_thumb.png -fill '#F1FAEE' -draw 'polygon 4,36 14,28 14,44' -draw 'polygon 92,36 82,28 82,44' tiles_portal_thumb.png
png tiles_relief_thumb.png -fill none -stroke '#FFD166' -strokewidth 2 -draw 'rectangle 20,8 47,35' tiles_relief_thumb.png

# Visit once: a pond with nine stepping stones on a 3 x 3 grid, the links drawn faintly between
# them, the moss a visited stone takes, the grate over the closed last stone, the token, the
# two path strips (travelled and blocked) and the Extras tile.
mkdir -p "$out/visit_once"
cd "$out/visit_once"
png -size 1024x768 gradient:'#123B4A'-'#1F5E63' \
  -stroke '#3E8179' -strokewidth 4 \
  -draw 'line 352,224 672,224' -draw 'line 352,384 672,384' -draw 'line 352,544 672,544' \
  -draw 'line 352,224 352,544' -draw 'line 512,224 512,544' -draw 'line 672,224 672,544' \
  visit_pond.png
png -size 96x96 xc:none -fill '#8A8F96' -stroke '#C9CDD2' -strokewidth 4 -draw 'circle 48,48 48,6' \
  -stroke none -fill '#A3A8AE' -draw 'ellipse 38,38 18,12 0,360' \
  visit_stone.png
png -size 96x96 xc:none -fill '#4F9A3A' -stroke '#B7E07A' -strokewidth 6 -draw 'circle 48,48 48,12' \
  visit_moss.png
png -size 96x96 xc:none -stroke '#2B2B2B' -strokewidth 8 \
  -draw 'line 24,14 24,82' -draw 'line 48,6 48,90' -draw 'line 72,14 72,82' -draw 'line 10,48 86,48' \
  visit_grate.png
png -size 64x64 xc:none -fill '#E63946' -stroke '#F4F1DE' -strokewidth 4 -draw 'circle 32,32 32,6' \
  -stroke none -fill '#F4F1DE' -draw 'circle 32,32 32,24' -fill '#E63946' -draw 'circle 32,32 32,27' \
  visit_token.png
png -size 32x24 xc:'#E9C46A' visit_path.png
png -size 32x24 xc:'#6B2E2E' visit_blocked.png
png -size 96x72 xc:'#123B4A' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke '#E9C46A' -strokewidth 4 -draw 'line 24,20 72,20' -draw 'line 72,20 72,52' \
  -stroke none -fill '#8A8F96' -draw 'circle 24,20 24,12' -draw 'circle 72,20 72,12' -draw 'circle 72,52 72,44' \
  -draw 'circle 24,52 24,44' -fill '#E63946' -draw 'circle 72,52 72,47' \
  visit_thumb.png
# Shapes fit: a board of cells, one picture per block drawn from its shape text (rows split by
# "/", "1" a cell), the lamp its set lights, the shelf where no block may rest, the tiles.
mkdir -p "$out/shapes_fit"
cd "$out/shapes_fit"
# block <cell size> <colour> <edge colour> <rows> <file>
block() {
  local size=$1 fill=$2 edge=$3 rows=$4 file=$5 draws=() y=0 row
  IFS=/ read -ra lines <<< "$rows"
  local width=${#lines[0]}
  for row in "${lines[@]}"; do
    for ((x = 0; x < ${#row}; x++)); do
      if [[ ${row:x:1} == 1 ]]; then
        draws+=(-draw "rectangle $((x * size + 3)),$((y * size + 3)) $((x * size + size - 4)),$((y * size + size - 4))")
      fi
    done
    ((y += 1))
  done
  png -size $((width * size))x$((y * size)) xc:none -fill "$fill" -stroke "$edge" -strokewidth 4 "${draws[@]}" "$file"
}
# board <cells> <cell size> <colour> <line colour> <file>
board() {
  local cells=$1 size=$2 back=$3 ink=$4 file=$5 draws=() i
  for ((i = 1; i < cells; i++)); do
    draws+=(-draw "line $((i * size)),0 $((i * size)),$((cells * size - 1))" -draw "line 0,$((i * size)) $((cells * size - 1)),$((i * size))")
  done
  png -size $((cells * size))x$((cells * size)) xc:"$back" -stroke "$ink" -strokewidth 2 "${draws[@]}" \
    -fill none -strokewidth 4 -draw "rectangle 1,1 $((cells * size - 2)),$((cells * size - 2))" "$file"
}
png -size 1024x768 gradient:'#1F2A36'-'#34495E' shapes_back.png
board 4 80 '#E8DCC2' '#8C7B5A' shapes_board.png
block 80 '#D1495B' '#7A1F2B' 1111 shapes_i.png
block 80 '#EDAE49' '#8A5A12' 10/10/11 shapes_l.png
block 80 '#00798C' '#003D47' 11/11 shapes_o.png
block 80 '#6A4C93' '#33204F' 01/01/11 shapes_j.png
png -size 240x90 xc:'#5C4033' -stroke '#2E1F18' -strokewidth 4 -fill none -draw 'rectangle 2,2 237,87' \
  -stroke '#8B6A4E' -strokewidth 2 -draw 'line 12,60 228,60' shapes_shelf.png
png -size 64x96 xc:none -fill '#5A5A5A' -draw 'rectangle 24,70 40,95' \
  -fill '#3C4654' -stroke '#9AA5B1' -strokewidth 3 -draw 'ellipse 32,36 26,32 0,360' shapes_lamp_off.png
png -size 64x96 xc:none -fill '#5A5A5A' -draw 'rectangle 24,70 40,95' \
  -fill '#FFD34E' -stroke '#FFF3B0' -strokewidth 3 -draw 'ellipse 32,36 26,32 0,360' shapes_lamp_on.png
png -size 96x72 xc:'#1F2A36' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke none -fill '#D1495B' -draw 'rectangle 24,12 71,23' -fill '#EDAE49' -draw 'rectangle 24,24 35,59' \
  -fill '#00798C' -draw 'rectangle 36,24 59,47' -fill '#6A4C93' -draw 'rectangle 60,24 71,59' shapes_thumb.png
# The second form: a board of 3 x 3 and three trominoes.
board 3 80 '#DDE5B6' '#6B705C' shapes2_board.png
block 80 '#BC4749' '#5E2324' 11/10 shapes2_a.png
block 80 '#386641' '#1B3320' 1/1/1 shapes2_b.png
block 80 '#F2A65A' '#7D4E1C' 01/11 shapes2_c.png
png -size 96x72 xc:'#2B2D42' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke none -fill '#BC4749' -draw 'rectangle 30,12 53,23' -draw 'rectangle 30,24 41,35' \
  -fill '#386641' -draw 'rectangle 54,12 65,47' -fill '#F2A65A' -draw 'rectangle 42,24 53,47' -draw 'rectangle 30,36 41,47' \
  shapes2_thumb.png

# Rings: three concentric annuli (the inner one a disc), each with a light notch at the top
# that stands upright when the ring is home, and the Extras tile.
mkdir -p "$out/rings"
cd "$out/rings"
png -size 1024x768 gradient:'#1B263B'-'#33415C' \
  -fill '#0D1B2A' -stroke '#778DA9' -strokewidth 4 -draw 'circle 512,384 512,190' \
  -stroke none -fill '#F4F1DE' -draw 'polygon 500,176 524,176 512,190' \
  rings_back.png
png -size 360x360 xc:none -fill none -stroke '#B56576' -strokewidth 56 -draw 'circle 180,180 180,32' \
  -stroke none -fill '#F4F1DE' -draw 'rectangle 172,4 188,60' rings_outer.png
png -size 240x240 xc:none -fill none -stroke '#6D597A' -strokewidth 56 -draw 'circle 120,120 120,32' \
  -stroke none -fill '#F4F1DE' -draw 'rectangle 112,4 128,60' rings_middle.png
png -size 120x120 xc:none -fill '#E9C46A' -stroke '#7F5539' -strokewidth 4 -draw 'circle 60,60 60,4' \
  -stroke none -fill '#1B263B' -draw 'rectangle 54,6 66,50' rings_inner.png
png -size 96x48 xc:'#8B3A3A' -fill '#F4F1DE' -draw 'rectangle 16,20 80,28' rings_reset.png
png -size 96x72 xc:'#1B263B' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke '#B56576' -strokewidth 7 -draw 'circle 48,36 48,7' -stroke '#6D597A' -draw 'circle 48,36 48,17' \
  -stroke none -fill '#E9C46A' -draw 'circle 48,36 48,28' rings_thumb.png

# Untangle: brass knots, a red thread for a crossing one and a pale one for a free one.
mkdir -p "$out/untangle"
cd "$out/untangle"
png -size 1024x768 gradient:'#283618'-'#3A5A40' \
  -fill '#1F2A14' -stroke '#A3B18A' -strokewidth 4 -draw 'roundrectangle 112,84 912,684 24,24' \
  untangle_back.png
png -size 40x40 xc:none -fill '#DDA15E' -stroke '#6B4E16' -strokewidth 4 -draw 'circle 20,20 20,3' untangle_knot.png
png -size 8x8 xc:'#E63946' untangle_tangled.png
png -size 8x8 xc:'#F1FAEE' untangle_free.png
png -size 96x72 xc:'#283618' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke '#E63946' -strokewidth 3 -draw 'line 20,16 76,56' -draw 'line 20,56 76,16' \
  -stroke none -fill '#DDA15E' -draw 'circle 20,16 20,10' -draw 'circle 76,56 76,50' \
  -draw 'circle 20,56 20,50' -draw 'circle 76,16 76,10' untangle_thumb.png

# Trap door: an iron plate, two sickles hinged at their foot, and the grips the player sweeps
# them with.
mkdir -p "$out/trap_door"
cd "$out/trap_door"
png -size 1024x768 gradient:'#2B2118'-'#4A3B2F' \
  -fill '#5E503F' -stroke '#A9927D' -strokewidth 6 -draw 'roundrectangle 262,180 762,600 20,20' \
  -fill '#3D3229' -stroke '#22190F' -strokewidth 3 -draw 'rectangle 332,440 692,560' \
  trap_back.png
png -size 24x140 xc:none -fill '#C0C7CF' -stroke '#3E4A56' -strokewidth 3 \
  -draw 'polygon 12,2 22,40 16,130 8,130 2,40' -fill '#3E4A56' -draw 'circle 12,128 12,122' trap_sickle.png
png -size 160x160 xc:none -fill '#F4F1DE20' -draw 'rectangle 0,0 159,159' trap_grip.png
png -size 96x72 xc:'#4A3B2F' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -fill '#C0C7CF' -stroke '#3E4A56' -strokewidth 2 -draw 'polygon 30,60 34,16 38,60' -draw 'polygon 58,60 78,24 64,60' \
  trap_thumb.png

# Telescope: a harbour panorama of 2048 x 768 (sky, hills, sea, a quay) with two marked ships,
# the round eyepieces of the close, middle and far views, their reticles, the aiming ring, the
# nearly clear panels that start and stop the steering, and the Extras tile.
mkdir -p "$out/telescope"
cd "$out/telescope"
# The harbour (768 high) stands 128 below the panorama's top, under a bank of clouds (rows 0 to
# 280, a few puffs hanging lower), whose top rows are the border the view is pushed back from.
png -size 2048x1024 xc:'#5C677D' \( -size 2048x768 gradient:'#8ECAE6'-'#F1FAEE' \
  -fill '#6A994E' -draw 'ellipse 300,360 420,90 180,360' -draw 'ellipse 1300,370 520,110 180,360' \
  -fill '#386641' -draw 'ellipse 1900,380 300,80 180,360' \
  -fill '#219EBC' -draw 'rectangle 0,360 2047,767' \
  -fill '#8D99AE' -draw 'rectangle 0,640 2047,700' -fill '#5C677D' -draw 'rectangle 0,700 2047,767' \
  -fill '#FFB703' -draw 'rectangle 700,560 760,640' -draw 'rectangle 1700,570 1740,640' \) \
  -geometry +0+128 -composite \
  -fill '#DDE3EA' -draw 'rectangle 0,0 2047,280' \
  -draw 'ellipse 200,280 140,10 0,360' -draw 'ellipse 900,280 180,8 0,360' -draw 'ellipse 1600,280 160,10 0,360' \
  tel_harbour.png
png -size 60x40 xc:none -fill '#E63946' -draw 'polygon 0,20 60,20 50,38 10,38' \
  -fill '#F1FAEE' -draw 'polygon 28,0 28,19 50,19' -fill '#1D3557' -draw 'rectangle 26,0 28,20' tel_ship.png
# Each eyepiece is clear where its lens is white (red and green above 99 %): the thresholds and
# their product make that mask, a fifth of the time a per-pixel expression takes.
for view in close:300 middle:220 far:150; do
  name="${view%%:*}"; r="${view##*:}"
  png -size 1024x768 xc:'#101418' -fill none -stroke '#3A4450' -strokewidth 8 -draw "circle 512,384 512,$((384 - r))" \
    -stroke none -fill white -draw "circle 512,384 512,$((384 - r + 4))" \
    \( +clone -channel R -separate +channel -threshold 99% \) \( -clone 0 -channel G -separate +channel -threshold 99% \) \
    \( -clone 1,2 -compose Multiply -composite -negate \) -delete 1,2 -alpha off -compose CopyOpacity -composite \
    "tel_eye_${name}.png"
done
png -size 100x100 xc:none -fill none -stroke '#F1FAEE' -strokewidth 2 -draw 'circle 50,50 50,4' \
  -draw 'line 50,0 50,20' -draw 'line 50,80 50,99' -draw 'line 0,50 20,50' -draw 'line 80,50 99,50' tel_area.png
png -size 16x16 xc:'#FFFFFF08' tel_panel.png
# The scales: a direction ruler above the view and an inclination ruler at its right, each
# with a red notch at its middle; they slide as the panorama moves, under fixed pointers.
png -size 400x16 xc:'#1D3557' -fill '#F1FAEE' \
  -draw "$(for x in 0 40 80 120 160 240 280 320 360 399; do printf 'rectangle %d,0 %d,7 ' $x $x; done)" \
  -fill '#E63946' -draw 'rectangle 197,0 202,15' tel_scale_h.png
png tel_scale_h.png -rotate 90 tel_scale_v.png
png -size 16x10 xc:none -fill '#F1FAEE' -draw 'polygon 8,0 15,9 0,9' tel_pointer_h.png
png -size 10x16 xc:none -fill '#F1FAEE' -draw 'polygon 9,8 0,15 0,0' tel_pointer_v.png
png -size 96x72 xc:'#219EBC' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke none -fill '#101418' -draw 'rectangle 3,3 92,68' -fill '#8ECAE6' -draw 'circle 48,36 48,10' \
  -fill '#E63946' -draw 'polygon 34,40 62,40 57,48 39,48' telescope_thumb.png

# Switchable mosaic: one painting (a sun between two hills over a lake, under a sky of clouds)
# cut into nine pieces of 100 x 100, each with a dark edge, drawn at 60 x 60 in the main part and
# 40 x 40 in the arms; the backdrop, a frame behind the main part and the Extras tile.
mkdir -p "$out/mosaic"
cd "$out/mosaic"
png -size 300x300 gradient:'#5E81AC'-'#EBCB8B' \
  -fill '#ECEFF4' -draw 'ellipse 50,40 34,14 0,360' -draw 'ellipse 250,60 30,12 0,360' \
  -fill '#FFB703' -stroke '#FB8500' -strokewidth 4 -draw 'circle 150,150 150,112' -stroke none \
  -fill '#3B7A57' -draw 'ellipse 30,230 110,70 180,360' -fill '#2D5A40' -draw 'ellipse 280,240 100,60 180,360' \
  -fill '#1D6FA3' -draw 'rectangle 0,230 299,299' \
  -fill '#A3D5FF' -draw 'rectangle 40,255 110,260' -draw 'rectangle 190,270 260,275' \
  -fill '#8C4A2F' -draw 'polygon 120,240 180,240 170,255 130,255' -fill '#F4F1DE' -draw 'polygon 150,200 150,238 175,238' \
  mosaic_painting.png
for k in 0 1 2 3 4 5 6 7 8; do
  png mosaic_painting.png -crop "100x100+$((k % 3 * 100))+$((k / 3 * 100))" +repage \
    -fill none -stroke '#2E3440' -strokewidth 2 -draw 'rectangle 1,1 98,98' "mosaic_piece_${k}.png"
done
rm mosaic_painting.png
png -size 1024x768 gradient:'#2E3440'-'#4C566A' mosaic_back.png
png -size 200x200 xc:'#D8DEE9' -fill none -stroke '#88C0D0' -strokewidth 6 -draw 'rectangle 3,3 196,196' mosaic_frame.png
png -size 96x72 xc:'#2E3440' -stroke '#ECEFF4' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' -stroke none \
  -fill '#5E81AC' -draw 'rectangle 36,8 59,63' -draw 'rectangle 12,24 83,47' \
  -fill '#FFB703' -draw 'rectangle 40,28 55,43' \
  -stroke '#2E3440' -strokewidth 1 -draw 'line 36,24 36,47' -draw 'line 59,24 59,47' \
  -draw 'line 36,24 59,24' -draw 'line 36,47 59,47' mosaic_thumb.png

# Place and toggle: a three by three board with two corners cut away; a dull field takes no
# token, a bright one does, and each token set down flips the fields of its row and column.
# The board draws fields and tokens additively, so they are dark and sum to their looks.
mkdir -p "$out/place_toggle"
cd "$out/place_toggle"
png -size 1024x768 gradient:'#283618'-'#3A4A23' \
  -fill '#1E1E24' -stroke '#DDA15E' -strokewidth 4 -draw 'roundrectangle 350,172 674,496 12,12' \
  -fill '#4A3B2A' -stroke '#BC6C25' -draw 'roundrectangle 122,526 902,634 16,16' \
  toggle_back.png
png -size 100x100 xc:'#2A2C40' -fill none -stroke '#1E1E24' -strokewidth 4 -draw 'rectangle 2,2 97,97' toggle_off.png
png -size 100x100 xc:'#3E7A5C' -fill none -stroke '#1E1E24' -strokewidth 4 -draw 'rectangle 2,2 97,97' toggle_on.png
png -size 100x100 xc:none -fill '#A05010' -stroke '#5A2A08' -strokewidth 4 -draw 'circle 50,50 50,14' toggle_piece.png
png -size 96x48 xc:'#8B3A3A' -fill '#F4F1DE' -draw 'rectangle 16,20 80,28' toggle_reset.png
png -size 96x72 xc:'#283618' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' -stroke none \
  -fill '#3D405B' -draw 'rectangle 30,18 45,33' -draw 'rectangle 30,38 45,53' -draw 'rectangle 50,18 65,33' \
  -fill '#81B29A' -draw 'rectangle 50,38 65,53' -draw 'rectangle 10,38 25,53' -draw 'rectangle 70,18 85,33' \
  -fill '#F2CC8F' -draw 'circle 57,45 57,40' toggle_thumb.png

# Statue: a grey figure with an empty round socket for its head and a square one in its chest;
# the gold pieces wait in a tray below, turn to stone once set, and a red wedge fits nowhere.
mkdir -p "$out/statue"
cd "$out/statue"
png -size 1024x768 gradient:'#2B2D42'-'#41445F' \
  -fill '#9A9A9A' -stroke '#5C5C5C' -strokewidth 3 -draw 'roundrectangle 437,242 587,450 18,18' \
  -draw 'rectangle 492,230 532,244' -draw 'rectangle 412,450 612,500' \
  -fill '#3A3A40' -draw 'circle 512,190 512,144' -draw 'rectangle 462,310 562,410' \
  -fill '#4A3B2A' -stroke '#BC6C25' -strokewidth 4 -draw 'roundrectangle 222,516 802,624 16,16' \
  -fill '#3A2E20' -stroke none -draw 'rectangle 262,520 362,620' -draw 'rectangle 462,520 562,620' \
  -draw 'rectangle 662,520 762,620' \
  statue_back.png
png -size 100x100 xc:none -fill '#C9A227' -stroke '#7A5C0F' -strokewidth 4 -draw 'circle 50,50 50,6' statue_head.png
png -size 100x100 xc:none -fill '#9A9A9A' -stroke '#5C5C5C' -strokewidth 3 -draw 'circle 50,50 50,4' \
  -fill '#7D7D7D' -stroke none -draw 'circle 36,42 36,36' -draw 'circle 64,42 64,36' statue_head_set.png
png -size 100x100 xc:'#C9A227' -fill none -stroke '#7A5C0F' -strokewidth 6 -draw 'rectangle 3,3 96,96' statue_block.png
png -size 100x100 xc:'#9A9A9A' -fill none -stroke '#5C5C5C' -strokewidth 3 -draw 'rectangle 1,1 98,98' \
  -stroke '#7D7D7D' -strokewidth 6 -draw 'line 20,50 80,50' statue_block_set.png
png -size 100x100 xc:none -fill '#B23A48' -stroke '#5E1B24' -strokewidth 4 -draw 'polygon 50,8 94,92 6,92' statue_decoy.png
png -size 96x72 xc:'#2B2D42' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' -stroke none \
  -fill '#9A9A9A' -draw 'rectangle 36,22 60,58' -fill '#C9A227' -draw 'circle 48,14 48,7' \
  -fill '#3A3A40' -draw 'rectangle 42,32 54,44' -fill '#B23A48' -draw 'polygon 80,46 90,62 70,62' statue_thumb.png

# Separate: three round stones drawn to two dark wells; a stone that touches another shows its
# dull grouped face, one alone its bright separated face, and a gold glow rises when all are apart.
mkdir -p "$out/separate"
cd "$out/separate"
png -size 1024x768 gradient:'#14213D'-'#22335A' \
  -fill '#1B2A4A' -stroke '#8D99AE' -strokewidth 4 -draw 'circle 512,384 512,124' \
  -stroke none -fill '#0D1526' -draw 'circle 452,384 452,370' -draw 'circle 572,384 572,370' \
  separate_back.png
png -size 80x80 xc:none -fill '#6C757D' -stroke '#343A40' -strokewidth 4 -draw 'circle 40,40 40,4' separate_grouped.png
png -size 80x80 xc:none -fill '#2EC4B6' -stroke '#E0FBFC' -strokewidth 4 -draw 'circle 40,40 40,4' separate_apart.png
png -size 120x120 xc:none -fill '#FFD16688' -draw 'circle 60,60 60,2' -fill '#FFD166' -draw 'circle 60,60 60,30' separate_glow.png
png -size 96x72 xc:'#14213D' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke '#8D99AE' -draw 'circle 48,36 48,6' -stroke none -fill '#2EC4B6' -draw 'circle 28,36 28,24' \
  -draw 'circle 68,36 68,24' -fill '#6C757D' -draw 'circle 48,22 48,12' separate_thumb.png

# Symbols: two fields that show one of four digit tiles each; a click switches a field to its
# next digit. Each digit has its own ground colour, so a field's digit is told by its colour.
mkdir -p "$out/symbols"
cd "$out/symbols"
digits=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
png -size 1024x768 gradient:'#1D3557'-'#2B4570' \
  -fill '#14213D' -stroke '#A8DADC' -strokewidth 4 -draw 'roundrectangle 272,224 752,544 20,20' \
  symbols_back.png
n=0
for ground in '#264653' '#2A9D8F' '#E9C46A' '#E76F51'; do
  png -size 120x120 xc:"$ground" -stroke '#F1FAEE' -strokewidth 4 -fill none -draw 'rectangle 2,2 117,117' \
    -stroke none -fill '#F1FAEE' -font "$digits" -pointsize 72 -gravity center -annotate +0+0 "$n" "symbols_digit_$n.png"
  n=$((n + 1))
done
png -size 96x72 xc:'#1D3557' -stroke '#F1FAEE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke none -fill '#E9C46A' -draw 'rectangle 14,16 44,56' -fill '#E76F51' -draw 'rectangle 52,16 82,56' \
  symbols_thumb.png

# Two parts: a left and a right disc, each with a yellow wedge inside and a blue arc around
# it, both pointing up at rest; buttons turn a side and choose the layer that turns.
mkdir -p "$out/two_parts"
cd "$out/two_parts"
png -size 1024x768 gradient:'#2E1F27'-'#4A3440' \
  -fill '#1E141A' -stroke '#C9ADA7' -strokewidth 4 -draw 'circle 362,344 362,224' -draw 'circle 662,344 662,224' \
  -stroke '#F2E9E4' -strokewidth 3 -draw 'line 362,212 362,228' -draw 'line 662,212 662,228' \
  two_parts_back.png
png -size 220x220 xc:none -fill '#FFD166' -stroke '#7A5C00' -strokewidth 2 \
  -draw 'polygon 110,110 86,40 134,40' two_parts_yellow.png
png -size 220x220 xc:none -fill none -stroke '#118AB2' -strokewidth 16 \
  -draw 'arc 22,22 198,198 247,293' two_parts_blue.png
png -size 120x48 xc:'#6D597A' -fill '#F2E9E4' -draw 'polygon 40,24 80,10 80,38' two_parts_turn_left.png
png -size 120x48 xc:'#6D597A' -fill '#F2E9E4' -draw 'polygon 80,24 40,10 40,38' two_parts_turn_right.png
png -size 96x48 xc:'#FFD166' -stroke '#F2E9E4' -strokewidth 3 -fill none -draw 'rectangle 1,1 94,46' two_parts_layer_yellow.png
png -size 96x48 xc:'#118AB2' -stroke '#F2E9E4' -strokewidth 3 -fill none -draw 'rectangle 1,1 94,46' two_parts_layer_blue.png
png -size 96x48 xc:'#118AB2' -fill '#FFD166' -draw 'polygon 0,0 95,0 0,47' \
  -stroke '#F2E9E4' -strokewidth 3 -fill none -draw 'rectangle 1,1 94,46' two_parts_layer_both.png
png -size 96x72 xc:'#2E1F27' -stroke '#F2E9E4' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke '#C9ADA7' -draw 'circle 30,36 30,14' -draw 'circle 66,36 66,14' \
  -stroke none -fill '#FFD166' -draw 'polygon 30,36 24,20 36,20' -draw 'polygon 66,36 80,30 80,42' \
  two_parts_thumb.png

# Letters: two letter tiles picked up into the bar and set into two rows of boxes, the plain
# row first, then the gold row; a letter shown in a gold box wears its gold tile.
mkdir -p "$out/letters"
cd "$out/letters"
letters=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
png -size 1024x768 gradient:'#283618'-'#3A4A24' \
  -fill '#1B2412' -stroke '#DDE5B6' -strokewidth 4 -draw 'roundrectangle 292,220 732,560 20,20' \
  letters_back.png
png -size 100x100 xc:'#52463A' -stroke '#F4F1DE' -strokewidth 4 -fill none -draw 'rectangle 2,2 97,97' letters_box.png
png -size 100x100 xc:'#52463A' -stroke '#E9C46A' -strokewidth 6 -fill none -draw 'rectangle 3,3 96,96' letters_box_special.png
for letter in A B; do
  lower=$(echo "$letter" | tr A-Z a-z)
  png -size 80x80 xc:'#F4F1DE' -stroke '#283618' -strokewidth 2 -fill none -draw 'rectangle 1,1 78,78' \
    -stroke none -fill '#283618' -font "$letters" -pointsize 56 -gravity center -annotate +0+0 "$letter" "letters_$lower.png"
  png -size 80x80 xc:'#E9C46A' -stroke '#7A5C00' -strokewidth 2 -fill none -draw 'rectangle 1,1 78,78' \
    -stroke none -fill '#7A5C00' -font "$letters" -pointsize 56 -gravity center -annotate +0+0 "$letter" "letters_${lower}_gold.png"
done
png -size 96x72 xc:'#283618' -stroke '#DDE5B6' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke none -fill '#F4F1DE' -draw 'rectangle 14,18 44,54' -fill '#E9C46A' -draw 'rectangle 52,18 82,54' \
  -fill '#283618' -font "$letters" -pointsize 26 -draw "text 20,46 'A'" -draw "text 58,46 'B'" \
  letters_thumb.png

# Basement safe: a steel door with a dial of twelve letters, four digit strips below it in a
# dark slot, eight turn buttons (left and right by 2, 3, 4 and 7 letters), an undo and a reset button.
mkdir -p "$out/basement_safe"
cd "$out/basement_safe"
png -size 1024x768 gradient:'#3C4148'-'#22262B' \
  -fill '#15181C' -stroke '#8D99AE' -strokewidth 3 -draw 'roundrectangle 362,364 662,516 10,10' \
  -fill '#C1121F' -stroke none -draw 'polygon 502,62 522,62 512,78' \
  safe_back.png
dial=(-size 240x240 xc:none -fill '#495057' -stroke '#ADB5BD' -strokewidth 4 -draw 'circle 120,120 120,4'
  -fill '#343A40' -stroke '#ADB5BD' -strokewidth 2 -draw 'circle 120,120 120,60'
  -fill '#E9ECEF' -stroke none -font "$digits" -pointsize 24)
i=0
for letter in A B C D E F G H I J K L; do
  dial+=(-draw "translate 120,120 rotate $((i * 30)) text -8,-78 '$letter'")
  i=$((i + 1))
done
png "${dial[@]}" -fill '#FFD166' -draw 'rectangle 114,64 126,96' safe_dial.png
n=0
while [ "$n" -le 9 ]; do
  png -size 60x40 xc:'#0B0D10' -stroke '#495057' -strokewidth 2 -fill none -draw 'rectangle 1,1 58,38' \
    -stroke none -fill '#F8F9FA' -font "$digits" -pointsize 28 -gravity center -annotate +0+0 "$n" "safe_digit_$n.png"
  n=$((n + 1))
done
for turn in 2 3 4 7; do
  png -size 80x40 xc:'#6C757D' -fill '#F8F9FA' -font "$digits" -pointsize 22 -gravity center -annotate +0+0 "<$turn" "safe_left_$turn.png"
  png -size 80x40 xc:'#6C757D' -fill '#F8F9FA' -font "$digits" -pointsize 22 -gravity center -annotate +0+0 "$turn>" "safe_right_$turn.png"
done
png -size 96x40 xc:'#9D0208' -fill '#F8F9FA' -font "$digits" -pointsize 20 -gravity center -annotate +0+0 'Undo' safe_undo.png
png -size 96x40 xc:'#343A40' -fill '#F8F9FA' -font "$digits" -pointsize 20 -gravity center -annotate +0+0 'Reset' safe_reset.png
png -size 96x72 xc:'#2B2F33' -stroke '#ADB5BD' -strokewidth 2 -fill '#495057' -draw 'circle 48,30 48,10' \
  -stroke none -fill '#F8F9FA' -draw 'rectangle 22,54 34,66' -draw 'rectangle 42,54 54,66' -draw 'rectangle 62,54 74,66' \
  safe_thumb.png

# Door puzzle: a dark door of four quarters, each lit by an amber panel, and a handle across
# its middle that turns by quarters.
mkdir -p "$out/door_puzzle"
cd "$out/door_puzzle"
png -size 1024x768 gradient:'#3D2B1F'-'#1F140E' \
  -fill '#140D09' -stroke '#A98467' -strokewidth 6 -draw 'rectangle 346,218 678,550' \
  door_back.png
png -size 160x160 xc:'#F4A261' -stroke '#6F4518' -strokewidth 4 -fill none -draw 'rectangle 2,2 157,157' door_quarter.png
png -size 40x200 xc:none -fill '#ADB5BD' -stroke '#343A40' -strokewidth 3 -draw 'roundrectangle 4,2 35,197 12,12' \
  -fill '#343A40' -draw 'circle 20,100 20,90' door_handle.png
png -size 96x72 xc:'#1F140E' -stroke '#A98467' -strokewidth 2 -fill none -draw 'rectangle 18,6 78,66' \
  -stroke none -fill '#F4A261' -draw 'rectangle 50,8 76,34' -draw 'rectangle 20,38 46,64' \
  -fill '#ADB5BD' -draw 'rectangle 45,16 51,56' door_thumb.png

# Meter, vending machine and picklock: puzzles driven by the scene's buttons.
# Meter: a ruler strip of 1000 x 80 read through a window 300 wide (three tenths of the strip),
# which scrolls from a hundredth of 80 on, so the window runs over the strip's end and wraps
# round to its start. The value k stands under the window's centre at x = 950 + 10 k (mod
# 1000): ticks every step along the top, a number every ten, gold and green marks at the proper
# steps 10 and 12, and two grounds (the first half sand, the second sea green) along the bottom.
digits=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
mkdir -p "$out/meter"
cd "$out/meter"
strip=(-size 1000x80 xc:'#94D2BD' -fill '#E9D8A6' -draw 'rectangle 0,0 499,79' -fill '#005F73')
k=0
while [ "$k" -lt 100 ]; do
  x=$(((950 + 10 * k) % 1000))
  if [ $((k % 10)) -eq 0 ]; then
    strip+=(-draw "rectangle $x,0 $((x + 1)),22")
    strip+=(-font "$digits" -pointsize 16 -draw "text $((x - 9)),44 '$k'")
  else
    strip+=(-draw "rectangle $x,0 $x,10")
  fi
  k=$((k + 1))
done
png "${strip[@]}" -fill '#EE9B00' -draw 'rectangle 47,0 53,28' -fill '#2A9D8F' -draw 'rectangle 67,0 73,28' \
  meter_strip.png
png -size 1024x768 gradient:'#1D3557'-'#0B1D33' \
  -fill '#0B1D33' -stroke '#A8DADC' -strokewidth 4 -draw 'roundrectangle 354,192 670,288 8,8' \
  -stroke '#457B9D' -strokewidth 6 -draw 'line 362,400 662,400' -draw 'line 362,520 662,520' \
  -stroke none -fill '#A8DADC' -font "$digits" -pointsize 22 -draw "text 490,450 '5'" -draw "text 490,570 '1'" \
  meter_back.png
png -size 6x100 xc:'#E63946' meter_needle.png
png -size 30x40 xc:'#F1FAEE' -fill none -stroke '#1D3557' -strokewidth 3 -draw 'rectangle 1,1 28,38' \
  -draw 'line 15,8 15,32' meter_knob.png
png -size 64x48 xc:'#457B9D' -fill '#F1FAEE' -draw 'polygon 18,24 44,10 44,38' meter_left.png
png -size 64x48 xc:'#457B9D' -fill '#F1FAEE' -draw 'polygon 46,24 20,10 20,38' meter_right.png
png -size 40x40 xc:none -fill '#FFD166' -stroke '#F1FAEE' -strokewidth 3 -draw 'circle 20,20 20,3' meter_lamp.png
png -size 96x72 xc:'#1D3557' -stroke '#F1FAEE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke none -fill '#E9D8A6' -draw 'rectangle 12,18 84,42' -fill '#005F73' \
  -draw 'rectangle 20,18 21,26' -draw 'rectangle 36,18 37,26' -draw 'rectangle 52,18 53,26' -draw 'rectangle 68,18 69,26' \
  -fill '#E63946' -draw 'rectangle 46,12 49,48' -fill '#F1FAEE' -draw 'rectangle 30,54 40,64' \
  meter_thumb.png

# Vending machine: three shelves of four cans behind glass, each can dark until it is chosen,
# a pointer over the chosen one, and arrows on either side of each shelf.
mkdir -p "$out/vending"
cd "$out/vending"
png -size 1024x768 gradient:'#3D0C02'-'#1B0501' \
  -fill '#240801' -stroke '#C9A227' -strokewidth 6 -draw 'roundrectangle 242,100 782,660 16,16' \
  -stroke '#7A5C0F' -strokewidth 4 -draw 'line 252,270 772,270' -draw 'line 252,450 772,450' -draw 'line 252,630 772,630' \
  vending_back.png
png -size 80x100 xc:none -fill '#4A4E69' -stroke '#22223B' -strokewidth 3 -draw 'roundrectangle 12,4 68,96 10,10' \
  vending_can.png
png -size 80x100 xc:none -fill '#F28482' -stroke '#FFE5D9' -strokewidth 3 -draw 'roundrectangle 12,4 68,96 10,10' \
  -stroke none -fill '#FFE5D9' -draw 'rectangle 12,40 68,56' vending_can_lit.png
png -size 80x24 xc:none -fill '#F6BD60' -draw 'polygon 26,0 54,0 40,22' vending_pointer.png
png -size 64x48 xc:'#7A5C0F' -fill '#F6BD60' -draw 'polygon 18,24 44,10 44,38' vending_left.png
png -size 64x48 xc:'#7A5C0F' -fill '#F6BD60' -draw 'polygon 46,24 20,10 20,38' vending_right.png
png -size 96x72 xc:'#3D0C02' -stroke '#C9A227' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' -stroke none \
  -fill '#4A4E69' -draw 'rectangle 14,14 26,30' -draw 'rectangle 42,14 54,30' -draw 'rectangle 70,14 82,30' \
  -draw 'rectangle 14,42 26,58' -draw 'rectangle 70,42 82,58' -fill '#F28482' -draw 'rectangle 42,42 54,58' \
  vending_thumb.png

# Picklock: three padlocks side by side, each with a keyhole under a brass shutter and a
# closed shackle that lifts when it opens; the picklock is a thin steel pick.
mkdir -p "$out/picklock"
cd "$out/picklock"
png -size 1024x768 gradient:'#2F3E46'-'#1B262C' \
  -fill '#354F52' -stroke '#84A98C' -strokewidth 4 -draw 'roundrectangle 172,180 852,520 20,20' \
  picklock_back.png
png -size 160x160 xc:none -fill '#8D99AE' -stroke '#2B2D42' -strokewidth 4 -draw 'roundrectangle 4,4 155,155 18,18' \
  -fill '#2B2D42' -stroke none -draw 'circle 80,64 80,50' -draw 'polygon 72,70 88,70 94,118 66,118' \
  picklock_lock.png
png -size 120x80 xc:none -fill none -stroke '#CED4DA' -strokewidth 14 -draw 'arc 14,14 106,150 180,360' \
  -draw 'line 14,80 14,60' -draw 'line 106,80 106,60' picklock_shackle.png
png -size 60x80 xc:none -fill '#C9A227' -stroke '#7A5C0F' -strokewidth 3 -draw 'roundrectangle 2,2 57,77 8,8' \
  picklock_mask.png
png -size 24x120 xc:none -fill '#E9ECEF' -stroke '#495057' -strokewidth 2 -draw 'rectangle 9,20 15,118' \
  -draw 'polygon 9,20 15,20 22,4 18,2' -fill '#6C757D' -draw 'roundrectangle 4,96 20,118 4,4' picklock_pick.png
png -size 160x48 xc:'#52796F' -fill '#F1FAEE' -draw 'rectangle 20,22 140,26' -draw 'polygon 140,14 156,24 140,34' \
  picklock_take.png
png -size 96x72 xc:'#2F3E46' -stroke '#84A98C' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' -stroke none \
  -fill '#8D99AE' -draw 'roundrectangle 10,30 34,60 4,4' -draw 'roundrectangle 36,30 60,60 4,4' \
  -draw 'roundrectangle 62,30 86,60 4,4' -fill none -stroke '#CED4DA' -strokewidth 3 -draw 'arc 14,16 30,44 180,360' \
  -draw 'arc 40,16 56,44 180,360' -draw 'arc 66,6 82,34 180,360' picklock_thumb.png

# Beams: a dark frame with a red and a blue lamp, three silvered planks that turn by an eighth
# and two target rings, red and blue; the beams themselves are white panels tinted at run time.
mkdir -p "$out/beams"
cd "$out/beams"
png -size 1024x768 gradient:'#1C1F26'-'#0E1014' \
  -fill '#2B2F38' -stroke '#8D99AE' -strokewidth 4 -draw 'roundrectangle 180,132 844,636 14,14' \
  beams_back.png
png -size 640x480 xc:'#14171D' -stroke '#262B35' -strokewidth 1 \
  -draw 'path "M 0,80 L 640,80 M 0,160 L 640,160 M 0,240 L 640,240 M 0,320 L 640,320 M 0,400 L 640,400"' \
  -draw 'path "M 80,0 L 80,480 M 160,0 L 160,480 M 240,0 L 240,480 M 320,0 L 320,480 M 400,0 L 400,480 M 480,0 L 480,480 M 560,0 L 560,480"' \
  beams_frame.png
for lamp in red:'#E63946':'#FFB3B8' blue:'#3A86FF':'#B8D4FF'; do
  IFS=: read -r name body glow <<<"$lamp"
  png -size 40x40 xc:none -fill '#495057' -stroke '#ADB5BD' -strokewidth 2 -draw 'roundrectangle 2,6 27,33 4,4' \
    -fill "$body" -stroke "$glow" -draw 'polygon 26,10 38,4 38,36 26,30' "beams_lamp_$name.png"
  png -size 48x48 xc:none -fill none -stroke "$body" -strokewidth 6 -draw 'circle 24,24 24,5' \
    -stroke "$glow" -strokewidth 2 -draw 'circle 24,24 24,14' "beams_ring_$name.png"
done
png -size 80x10 gradient:'#F8F9FA'-'#6C757D' -stroke '#343A40' -strokewidth 1 -fill none -draw 'rectangle 0,0 79,9' \
  beams_mirror.png
png -size 128x44 xc:'#3A506B' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 126,42' \
  -stroke none -fill '#F4F1DE' -font DejaVu-Sans-Bold -pointsize 18 -gravity center -annotate +0+0 'Start over' \
  beams_reset.png
png -size 96x72 xc:'#14171D' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke '#E63946' -strokewidth 3 -draw 'line 12,20 48,20' -draw 'line 48,20 48,58' \
  -stroke '#3A86FF' -draw 'line 12,44 72,44' \
  -stroke '#E0E0E0' -strokewidth 4 -draw 'line 42,14 54,26' beams_thumb.png

# Jammed gears: two red driving gears at the ends of a chain of four brass gears, the last of
# them green, on pins; a lever frees the right-hand driver. Teeth are spaced alike on every
# size (one tooth for every 4 units of radius), so their counts show the radius ratios.
mkdir -p "$out/jammed_gears"
cd "$out/jammed_gears"
# gear_points radius teeth: the outline's points about the centre (radius, radius).
gear_points() {
  awk -v r="$1" -v n="$2" 'BEGIN {
    pi = atan2(0, -1); out = ""
    for (i = 0; i < n; i++) {
      for (k = 0; k < 4; k++) {
        a = 2 * pi * (i + k / 4.0) / n
        rad = (k == 1 || k == 2) ? r - 1 : r - 8
        out = out sprintf("%.1f,%.1f ", r + rad * sin(a), r - rad * cos(a))
      }
    }
    print out
  }'
}
gear_png() { # radius teeth fill edge file
  local size=$(($1 * 2))
  png -size "${size}x${size}" xc:none -fill "$3" -stroke "$4" -strokewidth 2 -draw "polygon $(gear_points "$1" "$2")" \
    -fill "$4" -stroke none -draw "circle $1,$1 $1,$(($1 - 9))" \
    -fill '#1B1B1B' -draw "circle $1,$1 $1,$(($1 - 4))" \
    -fill "$4" -draw "rectangle $(($1 - 3)),10 $(($1 + 3)),$(($1 - 12))" "$5"
}
png -size 1024x768 gradient:'#2E3440'-'#14171C' \
  -fill '#3B4252' -stroke '#4C566A' -strokewidth 4 -draw 'roundrectangle 150,250 760,520 18,18' \
  jammed_back.png
gear_png 64 16 '#B23A48' '#5C1A22' jammed_driver.png
gear_png 44 11 '#C9A227' '#6B5413' jammed_medium.png
gear_png 32 8 '#C9A227' '#6B5413' jammed_small.png
gear_png 32 8 '#4CAF50' '#1B5E20' jammed_finish.png
png -size 24x24 xc:none -fill '#D8DEE9' -stroke '#4C566A' -strokewidth 2 -draw 'circle 12,12 12,3' jammed_pin.png
png -size 64x112 xc:none -fill '#4C566A' -draw 'roundrectangle 8,84 56,108 6,6' \
  -stroke '#D8DEE9' -strokewidth 8 -draw 'line 32,92 32,20' -stroke none -fill '#B23A48' -draw 'circle 32,18 32,4' \
  jammed_lever.png
png -size 96x40 xc:'#343A40' -fill '#F8F9FA' -font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf -pointsize 20 \
  -gravity center -annotate +0+0 'Reset' jammed_reset.png
png -size 96x72 xc:'#2E3440' -fill '#B23A48' -draw 'circle 22,36 22,16' -fill '#C9A227' -draw 'circle 48,36 48,24' \
  -fill '#4CAF50' -draw 'circle 72,36 72,26' jammed_thumb.png

# Token labyrinth: a 4 x 4 grid of path points 120 apart from (332, 204), the links drawn as
# corridors and the walls left out; the red token's start and end marks at (0, 0) and (2, 2),
# the blue one's at (3, 0) and (1, 3) (row, column); four arrow buttons and a reset.
mkdir -p "$out/token_labyrinth"
cd "$out/token_labyrinth"
labyrinth_at() { echo "$((332 + 120 * $2)),$((204 + 120 * $1))"; }
labyrinth=(-fill '#14213D' -stroke '#778DA9' -strokewidth 4 -draw 'roundrectangle 272,144 752,624 24,24'
  -stroke '#415A77' -strokewidth 20)
# Every link of the grid but the walls (0,0)-(0,1), (0,2)-(0,3), (1,1)-(1,2), (2,0)-(3,0) and (2,2)-(3,2).
for link in 01:02 10:11 12:13 20:21 21:22 22:23 30:31 31:32 32:33 \
  00:10 10:20 01:11 11:21 21:31 02:12 12:22 03:13 13:23 23:33; do
  from=${link%%:*}; to=${link##*:}
  labyrinth+=(-draw "line $(labyrinth_at "${from:0:1}" "${from:1:1}") $(labyrinth_at "${to:0:1}" "${to:1:1}")")
done
labyrinth+=(-stroke none -fill '#778DA9')
for row in 0 1 2 3; do
  for column in 0 1 2 3; do
    xy=$(labyrinth_at "$row" "$column")
    labyrinth+=(-draw "circle $xy ${xy%%,*},$((${xy##*,} + 16))")
  done
done
labyrinth_mark() { # colour, start (row column), end (row column)
  local start end
  start=$(labyrinth_at "$2" "$3"); end=$(labyrinth_at "$4" "$5")
  labyrinth+=(-fill none -stroke "$1" -strokewidth 4 -draw "circle $start ${start%%,*},$((${start##*,} + 28))"
    -strokewidth 5 -draw "rectangle $((${end%%,*} - 26)),$((${end##*,} - 26)) $((${end%%,*} + 26)),$((${end##*,} + 26))")
}
labyrinth_mark '#E63946' 0 0 2 2
labyrinth_mark '#4CC9F0' 3 0 1 3
png -size 1024x768 gradient:'#0D1B2A'-'#1B263B' "${labyrinth[@]}" token_labyrinth_back.png
png -size 48x48 xc:none -fill '#E63946' -stroke '#FFE5E5' -strokewidth 3 -draw 'circle 24,24 24,3' token_labyrinth_red.png
png -size 48x48 xc:none -fill '#4CC9F0' -stroke '#E0FBFC' -strokewidth 3 -draw 'circle 24,24 24,3' token_labyrinth_blue.png
for arrow in up:'32,12 54,50 10,50' right:'52,32 14,10 14,54' down:'32,52 10,14 54,14' left:'12,32 50,10 50,54'; do
  png -size 64x64 xc:none -fill '#415A77' -stroke '#E0E1DD' -strokewidth 3 -draw 'roundrectangle 2,2 61,61 10,10' \
    -stroke none -fill '#E0E1DD' -draw "polygon ${arrow#*:}" "token_labyrinth_${arrow%%:*}.png"
done
png -size 96x48 xc:'#415A77' -fill '#E0E1DD' -font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf -pointsize 20 \
  -gravity center -annotate +0+0 'Reset' token_labyrinth_reset.png
png -size 96x72 xc:'#14213D' -stroke '#778DA9' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke '#415A77' -strokewidth 6 -draw 'line 24,18 72,18' -draw 'line 24,18 24,54' -draw 'line 24,54 72,54' \
  -draw 'line 72,18 72,54' -stroke none -fill '#E63946' -draw 'circle 24,18 24,9' -fill '#4CC9F0' -draw 'circle 72,54 72,45' \
  token_labyrinth_thumb.png

# Textures the engine's pieces start with where a scene gives none: a crossing thread of the
# untangle is black (the white one is made with the pictures).
cd "$out/.."
png -size 4x4 xc:black _blackTex.png

# The match's reset button: a bar on a plum tablet.
mkdir -p "$out/match"
cd "$out/match"
png -size 96x48 xc:'#5E3B56' -fill '#F4F1DE' -draw 'rectangle 16,20 80,28' match_reset.png

# Riddle: a row of six cream letter wheels on a night-blue board, with a slot above them for
# the riddle's text. The letters are the labels' own text.
mkdir -p "$out/riddle"
cd "$out/riddle"
png -size 1024x768 gradient:'#14213D'-'#0B132B' \
  -fill '#1C2541' -stroke '#5BC0BE' -strokewidth 4 -draw 'roundrectangle 112,130 912,200 16,16' \
  -fill '#3A506B' -stroke none -draw 'rectangle 130,440 894,452' \
  riddle_back.png
png -size 96x120 xc:'#F4F1DE' -stroke '#6B705C' -strokewidth 4 -fill none -draw 'roundrectangle 2,2 93,117 12,12' \
  -stroke none -fill '#CB997E' -draw 'polygon 40,10 56,10 48,2' -draw 'polygon 40,110 56,110 48,118' \
  riddle_wheel.png
png -size 96x48 xc:'#8B3A3A' -fill '#F4F1DE' -draw 'rectangle 16,20 80,28' riddle_reset.png
png -size 96x72 xc:'#14213D' -stroke '#5BC0BE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke none -fill '#F4F1DE' -draw 'rectangle 12,22 30,50' -draw 'rectangle 39,22 57,50' -draw 'rectangle 66,22 84,50' \
  -fill '#EE9B00' -draw 'rectangle 16,30 26,42' \
  riddle_thumb.png

# Table: a wooden table with two places (a plate with a bowl on it), two piles beside it, and
# a fork and a knife at each place, each drawn the right way and turned the wrong way. The
# digit before the extension names the place's set.
mkdir -p "$out/table"
cd "$out/table"
png -size 1024x768 xc:'#3E2723' \
  -fill '#8D6E63' -stroke '#5D4037' -strokewidth 6 -draw 'roundrectangle 120,120 904,500 24,24' \
  table_back.png
plate=(-size 140x140 xc:none -fill '#F8F9FA' -stroke '#ADB5BD' -strokewidth 4 -draw 'circle 70,70 70,4'
  -fill none -stroke '#CED4DA' -strokewidth 3 -draw 'circle 70,70 70,30')
png "${plate[@]}" table_plate.png
cp table_plate.png table_plate_1.png
cp table_plate.png table_plate_2.png
bowl=(-size 90x90 xc:none -fill '#4D96FF' -stroke '#1D3557' -strokewidth 4 -draw 'circle 45,45 45,4'
  -fill '#A8DADC' -stroke none -draw 'circle 45,45 45,22')
png "${bowl[@]}" table_bowl.png
cp table_bowl.png table_bowl_1.png
cp table_bowl.png table_bowl_2.png
fork=(-size 24x120 xc:none -fill '#DEE2E6' -stroke '#495057' -strokewidth 2
  -draw 'rectangle 9,40 15,118' -draw 'rectangle 3,2 6,40' -draw 'rectangle 10,2 13,40' -draw 'rectangle 17,2 20,40'
  -draw 'rectangle 3,34 20,44')
knife=(-size 24x120 xc:none -fill '#DEE2E6' -stroke '#495057' -strokewidth 2
  -draw 'roundrectangle 6,2 18,70 6,6' -fill '#6D4C41' -draw 'rectangle 7,70 17,118')
for set in 1 2; do
  png "${fork[@]}" "table_fork_good_$set.png"
  png "${fork[@]}" -rotate 180 "table_fork_wrong_$set.png"
  png "${knife[@]}" "table_knife_good_$set.png"
  png "${knife[@]}" -rotate 180 "table_knife_wrong_$set.png"
done
png -size 140x180 xc:'#6D4C41' -stroke '#3E2723' -strokewidth 3 -fill none -draw 'rectangle 1,1 138,178' table_pile.png
# The mark a laid place earns.
png -size 32x32 xc:none -fill '#FFD166' -stroke '#9C6644' -strokewidth 2 \
  -draw 'polygon 16,1 20,12 31,12 22,19 26,30 16,23 6,30 10,19 1,12 12,12' table_star.png
png -size 96x72 xc:'#3E2723' -fill '#8D6E63' -draw 'rectangle 6,10 90,62' \
  -fill '#F8F9FA' -draw 'circle 34,36 34,18' -fill '#4D96FF' -draw 'circle 34,36 34,27' \
  -fill '#DEE2E6' -draw 'rectangle 60,16 64,56' -draw 'rectangle 72,16 76,56' \
  table_thumb.png

# Gear train and Gear tray: a red driving gear and a green finish gear on pins with two empty
# pins between them, and two loose brass gears to put there (Gear tray keeps them in a tray).
# The gear outlines are the jammed gears' (gear_png above).
mkdir -p "$out/gear_train" "$out/gear_tray"
cd "$out/gear_train"
png -size 1024x768 gradient:'#283618'-'#111A0B' \
  -fill '#3A4A26' -stroke '#606C38' -strokewidth 4 -draw 'roundrectangle 200,260 680,500 18,18' \
  train_back.png
gear_png 64 16 '#B23A48' '#5C1A22' train_driver.png
gear_png 44 11 '#C9A227' '#6B5413' train_gear.png
gear_png 32 8 '#4CAF50' '#1B5E20' train_finish.png
png -size 24x24 xc:none -fill '#FEFAE0' -stroke '#606C38' -strokewidth 2 -draw 'circle 12,12 12,3' train_pin.png
png -size 96x72 xc:'#283618' -fill '#B23A48' -draw 'circle 20,36 20,18' -fill '#C9A227' -draw 'circle 46,36 46,24' \
  -draw 'circle 66,36 66,26' -fill '#4CAF50' -draw 'circle 84,36 84,28' train_thumb.png
cd "$out/gear_tray"
png -size 1024x768 gradient:'#22333B'-'#0A1014' \
  -fill '#33454E' -stroke '#5E6472' -strokewidth 4 -draw 'roundrectangle 200,260 680,500 18,18' \
  -fill '#6F4E37' -stroke '#3E2A1E' -strokewidth 6 -draw 'roundrectangle 260,560 620,700 14,14' \
  tray_back.png
gear_png 64 16 '#B23A48' '#5C1A22' tray_driver.png
gear_png 44 11 '#ADB5BD' '#495057' tray_gear.png
gear_png 32 8 '#4CAF50' '#1B5E20' tray_finish.png
png -size 24x24 xc:none -fill '#E9ECEF' -stroke '#5E6472' -strokewidth 2 -draw 'circle 12,12 12,3' tray_pin.png
png -size 96x72 xc:'#22333B' -fill '#6F4E37' -draw 'rectangle 8,46 88,68' -fill '#B23A48' -draw 'circle 20,26 20,10' \
  -fill '#ADB5BD' -draw 'circle 40,57 40,49' -draw 'circle 60,57 60,49' -fill '#4CAF50' -draw 'circle 80,26 80,16' \
  tray_thumb.png

# Invitation: a cream card with two pin groups of two pins each, every pin ringed in the colour
# of the gear it wants, and a tray of four slots below holding the gears mixed up. The gears
# are big (r 48) and small (r 32); a gear that would overlap another pin's gear is refused.
mkdir -p "$out/invitation"
cd "$out/invitation"
png -size 1024x768 gradient:'#3D2C2E'-'#1A1213' \
  -fill '#FFF8E7' -stroke '#B08D57' -strokewidth 6 -draw 'roundrectangle 192,150 832,490 20,20' \
  -fill none -stroke '#D4B483' -strokewidth 2 -draw 'roundrectangle 212,170 812,470 12,12' \
  -stroke '#B08D57' -strokewidth 3 -draw 'line 512,190 512,450' \
  -fill '#5C4033' -stroke '#2B1D16' -strokewidth 6 -draw 'roundrectangle 232,560 792,680 16,16' \
  invite_back.png
gear_png 48 12 '#C9A227' '#6B5413' invite_gold.png
gear_png 32 8 '#B56576' '#6D2E46' invite_rose.png
gear_png 48 12 '#ADB5BD' '#495057' invite_silver.png
gear_png 32 8 '#2A9D8F' '#1D5C55' invite_teal.png
pin_png() { # ring colour, file
  png -size 64x64 xc:none -fill none -stroke "$1" -strokewidth 4 -draw 'circle 32,32 32,6' \
    -fill '#2B1D16' -stroke none -draw 'circle 32,32 32,26' "$2"
}
pin_png '#C9A227' invite_pin_gold.png
pin_png '#B56576' invite_pin_rose.png
pin_png '#ADB5BD' invite_pin_silver.png
pin_png '#2A9D8F' invite_pin_teal.png
png -size 104x104 xc:none -fill '#3E2A1E' -stroke '#2B1D16' -strokewidth 3 -draw 'circle 52,52 52,4' invite_slot.png
png -size 96x48 xc:'#8B3A3A' -fill '#F4F1DE' -draw 'rectangle 16,20 80,28' invite_reset.png
png -size 96x72 xc:'#3D2C2E' -fill '#FFF8E7' -draw 'rectangle 8,8 88,52' \
  -fill '#C9A227' -draw 'circle 26,30 26,18' -fill '#B56576' -draw 'circle 42,30 42,22' \
  -fill '#2A9D8F' -draw 'circle 58,30 58,22' -fill '#ADB5BD' -draw 'circle 72,30 72,18' \
  -fill '#5C4033' -draw 'rectangle 8,58 88,68' invite_thumb.png

# Cipher lock: a brass lock plate with four symbol windows: two sliding strips and one
# scrolling strip of the digits 0 to 7, and a wheel of four signs. Every tile is 64 x 48, the
# cell the strips and the wheel are laid out by.
mkdir -p "$out/cipher_lock"
cd "$out/cipher_lock"
png -size 1024x768 gradient:'#2E2A24'-'#14110D' \
  -fill '#8C6A2F' -stroke '#4A3413' -strokewidth 6 -draw 'roundrectangle 252,200 772,540 24,24' \
  -fill '#1E1711' -stroke '#C9A45C' -strokewidth 3 -draw 'rectangle 302,280 382,432' \
  -draw 'rectangle 402,280 482,432' -draw 'rectangle 502,280 582,432' -draw 'rectangle 622,332 702,384' \
  -fill '#C9A45C' -stroke none -draw 'circle 512,500 512,486' \
  cipher_lock_back.png
sym=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
for n in 0 1 2 3 4 5 6 7; do
  png -size 64x48 xc:'#2B2118' -fill '#F2D49B' -font "$sym" -pointsize 36 -gravity center -annotate +0+0 "$n" \
    "cipher_sym_$n.png"
done
signs=(☀ ☽ ★ ♦)
for k in 0 1 2 3; do
  png -size 64x48 xc:'#1F2A33' -fill '#9AD1D4' -font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf \
    -pointsize 34 -gravity center -annotate +0+0 "${signs[$k]}" "cipher_sym_$((8 + k)).png"
done
png -size 96x48 xc:'#8B3A3A' -fill '#F4F1DE' -draw 'rectangle 16,20 80,28' cipher_lock_reset.png
png -size 96x72 xc:'#2E2A24' -fill '#8C6A2F' -draw 'roundrectangle 6,8 90,64 8,8' \
  -fill '#1E1711' -draw 'rectangle 14,20 30,52' -draw 'rectangle 36,20 52,52' -draw 'rectangle 58,20 74,52' \
  -fill '#9AD1D4' -draw 'rectangle 78,30 86,42' \
  cipher_lock_thumb.png

# Ball and gears: a Y of tracks with a middle branch up to the goal, barred by a gate; a red
# ball follows the pointer along them. Two gears, each with a pair of turn buttons, have their
# solutions marked by white notches beside them: the left gear's at both sides, the right
# gear's below.
mkdir -p "$out/ball_gears"
cd "$out/ball_gears"
png -size 1024x768 gradient:'#1F2A36'-'#0E141B' \
  -fill none -stroke '#8D99AE' -strokewidth 12 \
  -draw 'line 512,680 512,500' -draw 'line 512,500 272,300' -draw 'line 512,500 752,300' \
  -draw 'line 512,500 512,200' \
  -stroke none -fill '#8D99AE' -draw 'circle 512,680 512,670' -draw 'circle 272,300 272,290' \
  -draw 'circle 752,300 752,290' \
  -fill '#2A9D8F' -stroke '#E9F5DB' -strokewidth 3 -draw 'circle 512,200 512,176' \
  -fill '#E9F5DB' -stroke none -draw 'polygon 124,520 110,512 110,528' -draw 'polygon 276,520 290,512 290,528' \
  -draw 'polygon 824,596 816,610 832,610' \
  ballgears_back.png
gear_png 64 16 '#C9A227' '#6B5413' ballgears_gear_a.png
gear_png 64 16 '#ADB5BD' '#495057' ballgears_gear_b.png
png -size 32x32 xc:none -fill '#E63946' -stroke '#7A1C24' -strokewidth 2 -draw 'circle 16,16 16,2' ballgears_ball.png
png -size 96x14 xc:'#B23A48' -fill '#5C1A22' -draw 'rectangle 0,0 95,2' -draw 'rectangle 0,11 95,13' \
  -draw 'rectangle 30,0 34,13' -draw 'rectangle 62,0 66,13' ballgears_gate.png
png -size 48x48 xc:none -fill '#3B4252' -stroke '#D8DEE9' -strokewidth 2 -draw 'roundrectangle 1,1 46,46 8,8' \
  -fill '#D8DEE9' -stroke none -draw 'polygon 12,24 32,12 32,36' ballgears_left.png
png -size 48x48 xc:none -fill '#3B4252' -stroke '#D8DEE9' -strokewidth 2 -draw 'roundrectangle 1,1 46,46 8,8' \
  -fill '#D8DEE9' -stroke none -draw 'polygon 36,24 16,12 16,36' ballgears_right.png
png -size 96x48 xc:'#8B3A3A' -fill '#F4F1DE' -draw 'rectangle 16,20 80,28' ballgears_reset.png
png -size 96x72 xc:'#1F2A36' -fill none -stroke '#8D99AE' -strokewidth 4 \
  -draw 'line 48,66 48,40' -draw 'line 48,40 24,18' -draw 'line 48,40 72,18' -draw 'line 48,40 48,8' \
  -stroke none -fill '#B23A48' -draw 'rectangle 40,24 56,28' -fill '#E63946' -draw 'circle 48,56 48,50' \
  -fill '#C9A227' -draw 'circle 14,54 14,44' -fill '#ADB5BD' -draw 'circle 82,54 82,44' \
  ballgears_thumb.png

# Maze: a stone floor of 9 x 7 cells of 40 (its walls drawn by the board), the start cell in
# blue and the finish in green, with a GO button below. Each wall image covers a 2 x 2 group of cells and a half cell more (100 x 100), its
# cells drawn 10 in from the top-left, one image per wall pattern: bit 8 the top-left cell, 4
# the top-right, 2 the bottom-left, 1 the bottom-right.
mkdir -p "$out/maze"
cd "$out/maze"
png -size 1024x768 gradient:'#2E3B2F'-'#141C15' \
  -fill '#6B5B45' -stroke '#3B3124' -strokewidth 6 -draw 'roundrectangle 316,184 708,496 14,14' \
  -fill '#D8C7A0' -stroke none -draw 'rectangle 332,200 692,480' \
  -fill '#B9C8D8' -draw 'rectangle 372,240 411,279' \
  -fill '#7FB77E' -draw 'rectangle 452,320 491,359' -fill '#F4F1DE' -draw 'circle 472,340 472,328' \
  -fill '#2E7D32' -draw 'circle 472,340 472,334' \
  maze_back.png
for pattern in $(seq 0 15); do
  draw=()
  for bit in 8 4 2 1; do
    if [ $((pattern & bit)) -ne 0 ]; then
      case $bit in 8) x=10 y=10 ;; 4) x=50 y=10 ;; 2) x=10 y=50 ;; 1) x=50 y=50 ;; esac
      draw+=(-draw "rectangle $x,$y $((x + 39)),$((y + 39))")
    fi
  done
  png -size 100x100 xc:none -fill '#5A6B7A' -stroke '#2F3A44' -strokewidth 2 "${draw[@]}" "maze_wall_$pattern.png"
done
png -size 32x32 xc:none -fill '#C0392B' -stroke '#5E1B14' -strokewidth 2 -draw 'circle 16,16 16,3' \
  -stroke none -fill '#F5D6C6' -draw 'circle 16,12 16,7' maze_hero.png
png -size 28x28 xc:none -fill none -stroke '#B8860B' -strokewidth 4 -draw 'circle 9,14 9,7' \
  -draw 'line 15,14 26,14' -draw 'line 22,14 22,20' -draw 'line 26,14 26,19' maze_key.png
# The arrow points right, its own direction 0.
png -size 32x32 xc:none -fill '#1E6FB8' -stroke '#0B3559' -strokewidth 2 \
  -draw 'polygon 4,12 18,12 18,5 29,16 18,27 18,20 4,20' maze_arrow.png
png -size 100x48 xc:'#2E7D32' -fill '#F4F1DE' -draw 'rectangle 4,4 95,43' -fill '#2E7D32' \
  -draw 'polygon 38,12 38,36 62,24' maze_go.png
png -size 96x48 xc:'#8B3A3A' -fill '#F4F1DE' -draw 'rectangle 16,20 80,28' maze_reset.png
png -size 96x72 xc:'#2E3B2F' -fill '#D8C7A0' -draw 'rectangle 8,8 88,64' -fill '#5A6B7A' \
  -draw 'rectangle 8,8 88,16' -draw 'rectangle 8,56 88,64' -draw 'rectangle 40,16 48,44' \
  -fill '#C0392B' -draw 'circle 20,26 20,20' -fill '#1E6FB8' -draw 'polygon 56,22 68,28 56,34' maze_thumb.png

# Fish rings: four rings round one centre, each a band of water with a fish swimming at its
# top; every ring turns one way only, a step at a time, and the fish line up at twelve o'clock
# when the puzzle is solved. A button for each ring, in the ring's colour, turns it a step.
mkdir -p "$out/fish_rings"
cd "$out/fish_rings"
png -size 1024x768 gradient:'#0B2545'-'#13315C' \
  -fill '#0A1F38' -stroke '#8DA9C4' -strokewidth 4 -draw 'circle 512,350 512,60' \
  fish_back.png
ring_png() { # size, inner radius, band colour, rim colour, fish y, file
  local c=$(($1 / 2))
  png -size "$1x$1" xc:none -fill "$3" -stroke "$4" -strokewidth 3 -draw "circle $c,$c $c,2" \
    -fill none -stroke none -draw "point 0,0" \
    \( -size "$1x$1" xc:none -fill white -draw "circle $c,$c $c,$(($c - $2))" \) \
    -compose DstOut -composite -compose Over \
    -fill '#F4A259' -stroke '#7F4A1C' -strokewidth 2 -draw "ellipse $c,$5 26,12 0,360" \
    -draw "polygon $(($c + 24)),$5 $(($c + 42)),$(($5 - 12)) $(($c + 42)),$(($5 + 12))" \
    -fill '#1B1B1B' -stroke none -draw "circle $(($c - 14)),$(($5 - 2)) $(($c - 11)),$(($5 - 2))" \
    "$6"
}
ring_png 560 216 '#1D6FA3' '#A9D6E5' 32 fish_ring_outmost.png
ring_png 432 156 '#2A9D8F' '#B7E4C7' 30 fish_ring_outer.png
ring_png 312 100 '#6A4C93' '#D0BDF4' 28 fish_ring_inner.png
ring_png 200 0 '#E9C46A' '#FFF3B0' 50 fish_ring_inmost.png
button_png() { # ring colour, file
  png -size 160x48 xc:'#0A1F38' -fill "$1" -stroke '#F4F1DE' -strokewidth 3 -draw 'roundrectangle 2,2 157,45 10,10' \
    -fill '#F4F1DE' -stroke none -draw 'polygon 112,12 136,24 112,36' "$2"
}
button_png '#1D6FA3' fish_button_outmost.png
button_png '#2A9D8F' fish_button_outer.png
button_png '#6A4C93' fish_button_inner.png
button_png '#E9C46A' fish_button_inmost.png
png -size 96x48 xc:'#8B3A3A' -fill '#F4F1DE' -draw 'rectangle 16,20 80,28' fish_reset.png
png -size 96x72 xc:'#0B2545' -fill '#1D6FA3' -draw 'circle 48,36 48,4' -fill '#2A9D8F' -draw 'circle 48,36 48,12' \
  -fill '#6A4C93' -draw 'circle 48,36 48,20' -fill '#E9C46A' -draw 'circle 48,36 48,28' \
  -fill '#F4A259' -draw 'ellipse 48,8 8,4 0,360' -draw 'ellipse 48,16 7,3 0,360' fish_thumb.png

# Adder: four numbered tiles, three in a row and one below the middle, each with a number on
# every side; the number at a tile's top counts. A tile's picture holds its "right" number on
# the left side and its "left" number on the right, each drawn turned, so that a quarter turn
# clockwise brings the next number upright to the top. The row and the column name their sums.
mkdir -p "$out/adder"
cd "$out/adder"
digits=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
png -size 1024x768 gradient:'#2D1E2F'-'#0F0A10' \
  -fill '#3B2A3D' -stroke '#C9A227' -strokewidth 4 -draw 'roundrectangle 240,188 960,560 24,24' \
  adder_back.png
adder_tile() { # up, right, down, left, file
  # The centre dot before the numbers: a turned annotation leaves its turn on later drawing.
  png -size 144x144 xc:none -fill '#F4F1DE' -stroke '#5C4033' -strokewidth 6 -draw 'roundrectangle 4,4 139,139 14,14' \
    -stroke none -fill '#B23A48' -draw 'circle 72,72 72,62' \
    -fill '#3A2F25' -font "$digits" -pointsize 34 -gravity center \
    -annotate 0x0+0-42 "$1" -annotate 270x270-42+0 "$2" -annotate 180x180+0+42 "$3" -annotate 90x90+42+0 "$4" "$5"
}
adder_tile 1 4 2 3 adder_tile_left.png
adder_tile 2 1 5 3 adder_tile_middle.png
adder_tile 3 5 1 2 adder_tile_right.png
adder_tile 3 2 4 1 adder_tile_bottom.png
adder_sum() { # text, file
  png -size 112x72 xc:'#0F0A10' -fill none -stroke '#C9A227' -strokewidth 3 -draw 'roundrectangle 2,2 109,69 10,10' \
    -stroke none -fill '#F4F1DE' -font "$digits" -pointsize 36 -gravity center -annotate +0+0 "$1" "$2"
}
adder_sum '= 11' adder_sum_row.png
adder_sum '= 8' adder_sum_column.png
png -size 96x48 xc:'#8B3A3A' -fill '#F4F1DE' -draw 'rectangle 16,20 80,28' adder_reset.png
png -size 96x72 xc:'#2D1E2F' -fill '#F4F1DE' -draw 'rectangle 8,10 30,32' -draw 'rectangle 37,10 59,32' \
  -draw 'rectangle 66,10 88,32' -draw 'rectangle 37,40 59,62' -fill '#C9A227' -draw 'rectangle 66,40 88,62' \
  adder_thumb.png

# Starfish: three five-armed starfish, each with a gem on every arm, and beside each of the
# three meeting points a pair of small notifiers showing the gems that face each other there.
# Gem k of a starfish sits on arm k, counted clockwise from the top; a click turns it a fifth
# back. The gems are one picture a colour, shared by the starfish and the notifiers.
mkdir -p "$out/starfish"
cd "$out/starfish"
png -size 1024x768 gradient:'#FFE8C2'-'#C9A66B' \
  -fill '#6FB7C9' -draw 'rectangle 0,0 1024,150' -fill '#4F9AAE' -draw 'rectangle 0,130 1024,150' \
  star_back.png
gem_png() { # colour, light, file
  png -size 40x40 xc:none -fill "$1" -stroke '#2B1D16' -strokewidth 2 -draw 'circle 20,20 20,3' \
    -stroke none -fill "$2" -draw 'circle 14,14 14,9' "$3"
}
gem_png '#D62828' '#FF9B9B' star_gem_red.png
gem_png '#2A9D8F' '#A8E6CF' star_gem_green.png
gem_png '#1D4E89' '#8EC5FF' star_gem_blue.png
gem_png '#E9C46A' '#FFF3B0' star_gem_gold.png
gem_png '#7B2CBF' '#D7B5FF' star_gem_violet.png
# Arms at 0, 72, 144, 216 and 288 degrees; the gems 74 from the centre, listed from arm 0.
star_png() { # five gem colours, file
  png -size 240x240 xc:none -fill '#F08A4B' -stroke '#8C4A24' -strokewidth 4 \
    -draw 'polygon 120,8 147,83 227,85 164,134 186,211 120,166 54,211 76,134 13,85 93,83' \
    -stroke '#2B1D16' -strokewidth 2 \
    -fill "$1" -draw 'circle 120,46 120,32' -fill "$2" -draw 'circle 190,97 190,83' \
    -fill "$3" -draw 'circle 163,180 163,166' -fill "$4" -draw 'circle 77,180 77,166' \
    -fill "$5" -draw 'circle 50,97 50,83' -fill '#FFD6A5' -stroke none -draw 'circle 120,120 120,104' "$6"
}
star_png '#7B2CBF' '#D62828' '#2A9D8F' '#1D4E89' '#E9C46A' star_left.png
star_png '#2A9D8F' '#1D4E89' '#E9C46A' '#7B2CBF' '#D62828' star_right.png
star_png '#D62828' '#1D4E89' '#2A9D8F' '#7B2CBF' '#E9C46A' star_top.png
png -size 96x48 xc:'#8B3A3A' -fill '#F4F1DE' -draw 'rectangle 16,20 80,28' star_reset.png
png -size 96x72 xc:'#6FB7C9' -fill '#E6C99A' -draw 'rectangle 0,44 96,72' -fill '#F08A4B' \
  -draw 'polygon 30,12 35,28 52,28 38,37 43,54 30,44 17,54 22,37 8,28 25,28' \
  -draw 'polygon 68,22 72,34 85,34 74,41 78,54 68,46 58,54 62,41 51,34 64,34' star_thumb.png

# Snow-dome: two isometric cubes under a glass dome, each with a top, a left and a right face.
# A piece is a texture set: one pattern drawn in the shape of each face; the sky belongs on the
# tops, the hedge on the left faces and the wall on the right ones.
mkdir -p "$out/snowdome"
cd "$out/snowdome"
png -size 1024x768 gradient:'#1B263B'-'#0D1B2A' \
  -fill '#E0E1DD' -draw 'rectangle 160,600 864,640' \
  -fill none -stroke '#A9C1D9' -strokewidth 6 -draw 'arc 192,120 832,760 180,360' \
  -draw 'line 192,440 192,600' -draw 'line 832,440 832,600' \
  dome_back.png
face_set() { # name, fill, pattern colour
  png -size 174x100 xc:none -fill "$2" -stroke "$3" -strokewidth 3 -draw 'polygon 87,1 173,50 87,99 1,50' \
    -fill "$3" -stroke none -draw 'circle 87,50 87,38' "dome_$1_top.png"
  png -size 87x150 xc:none -fill "$2" -stroke "$3" -strokewidth 3 -draw 'polygon 1,1 86,50 86,149 1,100' \
    -fill "$3" -stroke none -draw 'rectangle 30,55 56,95' "dome_$1_left.png"
  png -size 87x150 xc:none -fill "$2" -stroke "$3" -strokewidth 3 -draw 'polygon 1,50 86,1 86,100 1,149' \
    -fill "$3" -stroke none -draw 'polygon 43,50 63,90 23,90' "dome_$1_right.png"
}
face_set sky '#8ECAE6' '#F1FAEE'
face_set hedge '#52B788' '#1B4332'
face_set wall '#BC4749' '#6A040F'
png -size 96x48 xc:'#8B3A3A' -fill '#F4F1DE' -draw 'rectangle 16,20 80,28' dome_reset.png
png -size 96x72 xc:'#1B263B' -fill '#8ECAE6' -draw 'polygon 48,8 76,24 48,40 20,24' \
  -fill '#52B788' -draw 'polygon 20,24 48,40 48,68 20,52' -fill '#BC4749' -draw 'polygon 48,40 76,24 76,52 48,68' \
  dome_thumb.png

# Turntable: a three by three lattice of grooves whose middle is the turntable, its four stops
# marked, the goals of the two crates ringed in their colours (east red, west green), the crates
# (an arrow shows which way each is turned), the "Start over" button and the Extras tile.
mkdir -p "$out/turntable"
cd "$out/turntable"
png -size 1024x768 gradient:'#283618'-'#1B2612' \
  -fill none -stroke '#141C0D' -strokewidth 22 -draw 'rectangle 312,184 712,584' \
  -draw 'line 512,184 512,324' -draw 'line 712,384 572,384' -draw 'line 512,584 512,444' -draw 'line 312,384 452,384' \
  -stroke '#A3A380' -strokewidth 12 -fill none -draw 'rectangle 312,184 712,584' \
  -draw 'line 512,184 512,324' -draw 'line 712,384 572,384' -draw 'line 512,584 512,444' -draw 'line 312,384 452,384' \
  -stroke none -fill '#A3A380' -draw 'circle 312,184 312,172' -draw 'circle 512,184 512,172' -draw 'circle 712,184 712,172' \
  -draw 'circle 712,584 712,572' -draw 'circle 512,584 512,572' -draw 'circle 312,584 312,572' \
  -fill none -stroke '#C8553D' -strokewidth 5 -draw 'rectangle 678,350 746,418' \
  -stroke '#6FB3B8' -draw 'rectangle 278,350 346,418' \
  turntable_back.png
png -size 160x160 xc:none -fill '#6B705C' -stroke '#F0EAD2' -strokewidth 4 -draw 'circle 80,80 80,4' \
  -stroke '#3F4238' -strokewidth 12 -draw 'line 80,20 80,140' -draw 'line 20,80 140,80' \
  -stroke none -fill '#F0EAD2' -draw 'circle 80,80 80,70' -draw 'circle 80,20 80,13' \
  -draw 'circle 140,80 147,80' -draw 'circle 80,140 80,147' -draw 'circle 20,80 13,80' \
  turntable_table.png
crate_png() { # face, edge, file
  png -size 48x48 xc:"$1" -stroke "$2" -strokewidth 4 -fill none -draw 'rectangle 2,2 45,45' \
    -strokewidth 2 -draw 'line 4,4 44,44' \
    -stroke none -fill '#F0EAD2' -draw 'polygon 24,6 38,22 29,22 29,34 19,34 19,22 10,22' "$3"
}
crate_png '#C8553D' '#6A2A1F' turntable_red.png
crate_png '#6FB3B8' '#2E5E61' turntable_green.png
png -size 128x44 xc:'#8B3A3A' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 126,42' \
  -stroke none -fill '#F4F1DE' -font DejaVu-Sans-Bold -pointsize 18 -gravity center -annotate +0+0 'Start over' \
  turntable_reset.png
png -size 96x72 xc:'#283618' -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke '#A3A380' -strokewidth 3 -draw 'rectangle 18,12 78,60' -draw 'line 48,12 48,60' -draw 'line 18,36 78,36' \
  -stroke none -fill '#6B705C' -draw 'circle 48,36 48,24' -fill '#C8553D' -draw 'rectangle 10,4 26,20' \
  -fill '#6FB3B8' -draw 'rectangle 70,52 86,68' \
  turntable_thumb.png

# Sliding blocks: a warm-up tray of 4 x 3 cells (80 each) whose corner cell, ringed in gold,
# the red block must reach past a tall blue block, and the 5 x 3 board (96 each) with two
# fixed cells and the two gold-ringed cells the blue bar must cover, once the green L is back
# in its corner and the orange block beside the bar. Four white arrows show the sides.
mkdir -p "$out/sliding_blocks"
cd "$out/sliding_blocks"
png -size 1024x768 gradient:'#3E2F23'-'#1C1510' \
  -fill '#5A4330' -stroke '#2A1E15' -strokewidth 6 -draw 'roundrectangle 40,216 952,552 18,18' \
  slide_back.png
png -size 320x240 xc:'#D9C7A7' -stroke '#A68A64' -strokewidth 2 \
  -draw 'line 80,0 80,240' -draw 'line 160,0 160,240' -draw 'line 240,0 240,240' \
  -draw 'line 0,80 320,80' -draw 'line 0,160 320,160' \
  -fill none -stroke '#C9A227' -strokewidth 5 -draw 'rectangle 246,166 313,233' \
  slide_warmup.png
png -size 480x288 xc:'#D9C7A7' -stroke '#A68A64' -strokewidth 2 \
  -draw 'line 96,0 96,288' -draw 'line 192,0 192,288' -draw 'line 288,0 288,288' -draw 'line 384,0 384,288' \
  -draw 'line 0,96 480,96' -draw 'line 0,192 480,192' \
  -fill '#4A3B2E' -stroke '#2A1E15' -strokewidth 3 -draw 'rectangle 290,98 382,286' \
  -fill none -stroke '#C9A227' -strokewidth 5 -draw 'rectangle 392,104 472,184' -draw 'rectangle 392,200 472,280' \
  slide_main.png
block_png() { # width, height, fill, edge, file
  png -size "$1x$2" xc:none -fill "$3" -stroke "$4" -strokewidth 4 \
    -draw "roundrectangle 4,4 $(($1 - 5)),$(($2 - 5)) 10,10" "$5"
}
block_png 80 80 '#C62828' '#7F1D1D' slide_red.png
block_png 80 160 '#1565C0' '#0D3B73' slide_tall.png
block_png 96 192 '#1565C0' '#0D3B73' slide_bar.png
block_png 96 96 '#EF6C00' '#8A3E00' slide_single.png
png -size 192x288 xc:none -fill '#2E7D32' -stroke '#1B4D1E' -strokewidth 4 \
  -draw 'polygon 4,4 91,4 91,196 187,196 187,283 4,283' slide_l.png
png -size 24x24 xc:none -fill '#FFFFFF' -stroke '#2A1E15' -strokewidth 2 -draw 'polygon 3,12 20,3 20,21' slide_arrow_left.png
png -size 24x24 xc:none -fill '#FFFFFF' -stroke '#2A1E15' -strokewidth 2 -draw 'polygon 21,12 4,3 4,21' slide_arrow_right.png
png -size 24x24 xc:none -fill '#FFFFFF' -stroke '#2A1E15' -strokewidth 2 -draw 'polygon 12,3 3,20 21,20' slide_arrow_up.png
png -size 24x24 xc:none -fill '#FFFFFF' -stroke '#2A1E15' -strokewidth 2 -draw 'polygon 12,21 3,4 21,4' slide_arrow_down.png
png -size 96x48 xc:'#8B3A3A' -fill '#F4F1DE' -draw 'rectangle 16,20 80,28' slide_reset.png
png -size 96x72 xc:'#3E2F23' -fill '#D9C7A7' -draw 'rectangle 8,8 88,64' \
  -fill '#2E7D32' -draw 'rectangle 12,12 30,60' -draw 'rectangle 30,44 46,60' \
  -fill '#EF6C00' -draw 'rectangle 50,12 66,28' -fill '#1565C0' -draw 'rectangle 70,12 84,44' slide_thumb.png

# Sokoban: a board of 7 x 6 squares of 80 pixels, laid out by the scene's "Board Layout" text
# (walls, floor, two block goals, the player's goal and the final cell at the top), a player
# and a crate. The board's picture is put together from one picture per kind of square.
mkdir -p "$out/sokoban"
cd "$out/sokoban"
png -size 1024x768 gradient:'#2F3E46'-'#141C20' \
  -fill '#52796F' -stroke '#1B2B2F' -strokewidth 6 -draw 'roundrectangle 212,124 812,644 18,18' \
  sokoban_back.png
floor_png() { png -size 80x80 xc:'#CAD2C5' -fill none -stroke '#A3B18A' -strokewidth 2 -draw 'rectangle 1,1 78,78' "$@"; }
# sokoban_board <file> <row>...: one picture of the rows' squares, '#' a wall, '.' a goal, '@'
# the player's start on a goal, '$' the final square, 'x' a square a trap watches, any other
# a floor.
sokoban_board() {
  local file=$1
  shift
  local columns=${#1} rows=$# row c
  floor_png sok_floor.png
  png -size 80x80 xc:'#354F52' -fill '#2F3E46' -draw 'rectangle 0,0 39,19' -draw 'rectangle 40,20 79,39' \
    -draw 'rectangle 0,40 39,59' -draw 'rectangle 40,60 79,79' sok_wall.png
  floor_png -stroke '#BC4749' -strokewidth 5 -draw 'rectangle 14,14 66,66' sok_goal.png
  floor_png -stroke '#386641' -strokewidth 5 -draw 'circle 40,40 40,14' sok_player_goal.png
  floor_png -stroke none -fill '#6A994E' -draw 'polygon 40,10 68,44 52,44 52,70 28,70 28,44 12,44' \
    sok_final.png
  floor_png -stroke '#E76F51' -strokewidth 4 -draw 'line 10,70 70,10' -draw 'line 10,40 40,10' \
    -draw 'line 40,70 70,40' sok_watched.png
  local squares=()
  for row in "$@"; do
    for ((c = 0; c < ${#row}; ++c)); do
      case "${row:c:1}" in
        '#') squares+=(sok_wall.png) ;;
        '.') squares+=(sok_goal.png) ;;
        '@') squares+=(sok_player_goal.png) ;;
        '$') squares+=(sok_final.png) ;;
        'x') squares+=(sok_watched.png) ;;
        *) squares+=(sok_floor.png) ;;
      esac
    done
  done
  montage "${squares[@]}" -tile "${columns}x${rows}" -geometry 80x80+0+0 -depth 8 -strip \
    -define png:exclude-chunks=date,time "$file"
  rm sok_floor.png sok_wall.png sok_goal.png sok_player_goal.png sok_final.png sok_watched.png
}
sokoban_board sokoban_board.png '###$###' '#.   .#' '#     #' '#  @  #' '#     #' '#######'
# The player seen from above, facing up (its nose at the top), and a wooden crate.
png -size 80x80 xc:none -fill '#F2CC8F' -stroke '#6D4C3D' -strokewidth 3 -draw 'circle 40,44 40,18' \
  -fill '#3D405B' -stroke none -draw 'polygon 40,8 50,24 30,24' sokoban_player.png
png -size 80x80 xc:none -fill '#BC6C25' -stroke '#6F3B12' -strokewidth 4 -draw 'rectangle 8,8 72,72' \
  -draw 'line 8,8 72,72' -draw 'line 72,8 8,72' -fill none -draw 'rectangle 16,16 64,64' sokoban_crate.png
png -size 96x72 xc:'#2F3E46' -fill '#CAD2C5' -draw 'rectangle 8,8 88,64' \
  -fill '#354F52' -draw 'rectangle 8,8 88,18' -draw 'rectangle 8,54 88,64' \
  -fill none -stroke '#BC4749' -strokewidth 2 -draw 'rectangle 16,26 28,38' \
  -stroke none -fill '#BC6C25' -draw 'rectangle 40,26 52,38' -fill '#F2CC8F' -draw 'circle 70,40 70,33' \
  sokoban_thumb.png

# Sokoban with a trap: the same squares, the trap's two watched squares in the middle column
# hatched in orange, the trap in the bottom wall below them, the spark its attack flies with,
# and a Reset button.
mkdir -p "$out/sokoban_trap"
cd "$out/sokoban_trap"
sokoban_board sokoban_trap_board.png '###$###' '#.   .#' '#     #' '#  x  #' '#  x  #' '#######'
# The trap: a dark vent in the wall with a red eye looking up.
png -size 80x80 xc:none -fill '#1B1B1E' -stroke '#E76F51' -strokewidth 3 -draw 'roundrectangle 10,14 70,66 10,10' \
  -fill '#E63946' -stroke none -draw 'circle 40,34 40,24' sokoban_trap.png
png -size 32x32 xc:none -fill '#FFB703' -stroke '#FFF3B0' -strokewidth 2 -draw 'circle 16,16 16,5' sokoban_spark.png
png -size 96x48 xc:'#8B3A3A' -fill '#F4F1DE' -draw 'rectangle 16,20 80,28' sokoban_reset.png
png -size 96x72 xc:'#2F3E46' -fill '#CAD2C5' -draw 'rectangle 8,8 88,64' \
  -fill '#354F52' -draw 'rectangle 8,8 88,18' -draw 'rectangle 8,54 88,64' \
  -fill '#E76F51' -draw 'rectangle 44,36 52,54' -fill '#E63946' -draw 'circle 48,59 48,56' \
  -fill '#BC6C25' -draw 'rectangle 20,26 32,38' -draw 'rectangle 64,26 76,38' sokoban_trap_thumb.png

# Circuit: a dark board with a battery, three fixed wire tiles and a lamp, and four tiles that
# turn (a straight track, two corners and a tee) drawn in their unturned orientation; the lamp
# has an off and a lit look. Tiles are 96 x 96 and meet edge to edge.
mkdir -p "$out/circuit"
cd "$out/circuit"
png -size 1024x768 gradient:'#1F2A30'-'#0B1013' \
  -fill '#2C3E45' -stroke '#52737D' -strokewidth 4 -draw 'roundrectangle 200,264 824,600 18,18' \
  circuit_back.png
tile=(-size 96x96 xc:'#13322B' -fill none -stroke '#2E5E52' -strokewidth 2 -draw 'rectangle 1,1 94,94')
track=(-stroke '#D08C34' -strokewidth 14)
png "${tile[@]}" "${track[@]}" -draw 'line 0,48 96,48' circuit_straight.png
png "${tile[@]}" "${track[@]}" -draw 'line 48,0 48,48' -draw 'line 48,48 96,48' circuit_corner.png
png "${tile[@]}" "${track[@]}" -draw 'line 48,0 48,96' -draw 'line 48,48 96,48' circuit_tee.png
wire=(-size 96x96 xc:'#22313A' -fill none -stroke '#3B5563' -strokewidth 2 -draw 'rectangle 1,1 94,94'
  -stroke '#B87333' -strokewidth 10)
png "${wire[@]}" -draw 'line 0,48 96,48' circuit_wire_across.png
png "${wire[@]}" -draw 'line 48,0 48,96' circuit_wire_down.png
png "${wire[@]}" -draw 'line 56,48 96,48' -stroke none -fill '#3A3A3A' -draw 'roundrectangle 10,22 62,74 6,6' \
  -fill '#C0392B' -draw 'rectangle 62,38 70,58' -fill '#F4F1DE' -draw 'rectangle 18,44 30,52' \
  -draw 'rectangle 40,44 52,52' -draw 'rectangle 44,40 48,56' circuit_battery.png
lamp() { # glass, glow, file
  png "${wire[@]}" -draw 'line 48,66 48,96' -stroke none -fill '#7A7A7A' -draw 'rectangle 38,56 58,70' \
    -fill "$2" -draw 'circle 48,38 48,4' -fill "$1" -stroke '#E9ECEF' -strokewidth 2 -draw 'circle 48,38 48,18' "$3"
}
lamp '#4A5560' '#22313A' circuit_lamp_off.png
lamp '#FFE066' '#7A6A1E' circuit_lamp_on.png
png -size 96x72 xc:'#1F2A30' -stroke '#D08C34' -strokewidth 6 -draw 'line 10,52 60,52' -draw 'line 60,52 60,24' \
  -stroke none -fill '#3A3A3A' -draw 'rectangle 6,40 26,64' -fill '#FFE066' -draw 'circle 72,22 72,10' \
  circuit_thumb.png

# Pipes: a 3 x 3 board of 128 x 128 pipe pieces drawn unturned (a straight one up and down, a
# corner up and right, a tee up, right and down), a tank the water leaves to the right, a
# drain it enters from the left; each has a look filled with water.
mkdir -p "$out/pipes"
cd "$out/pipes"
png -size 1024x768 gradient:'#2B2D42'-'#111219' \
  -fill '#3D405B' -stroke '#8D99AE' -strokewidth 4 -draw 'roundrectangle 296,168 728,600 18,18' \
  pipes_back.png
pipe() { # water colour, file suffix
  local cell=(-size 128x128 xc:'#4A4E69' -fill none -stroke '#22223B' -strokewidth 2 -draw 'rectangle 1,1 126,126')
  local metal=(-stroke '#9A8C98' -strokewidth 34)
  local inner=(-stroke "$1" -strokewidth 18)
  png "${cell[@]}" "${metal[@]}" -draw 'line 64,0 64,128' "${inner[@]}" -draw 'line 64,0 64,128' "pipe_straight$2.png"
  png "${cell[@]}" "${metal[@]}" -draw 'line 64,0 64,64' -draw 'line 64,64 128,64' \
    "${inner[@]}" -draw 'line 64,0 64,64' -draw 'line 64,64 128,64' "pipe_corner$2.png"
  png "${cell[@]}" "${metal[@]}" -draw 'line 64,0 64,128' -draw 'line 64,64 128,64' \
    "${inner[@]}" -draw 'line 64,0 64,128' -draw 'line 64,64 128,64' "pipe_tee$2.png"
  png "${cell[@]}" "${metal[@]}" -draw 'line 64,64 128,64' "${inner[@]}" -draw 'line 64,64 128,64' \
    -stroke '#22223B' -strokewidth 4 -fill '#5C677D' -draw 'circle 56,64 56,28' -fill "$1" -stroke none \
    -draw 'circle 56,64 56,40' "pipe_tank$2.png"
  png "${cell[@]}" "${metal[@]}" -draw 'line 0,64 64,64' "${inner[@]}" -draw 'line 0,64 64,64' \
    -stroke '#22223B' -strokewidth 4 -fill '#5C677D' -draw 'roundrectangle 52,28 104,100 10,10' -fill "$1" \
    -stroke none -draw 'rectangle 62,40 94,88' "pipe_drain$2.png"
}
pipe '#2B2D42' ''
pipe '#3FA7D6' '_water'
png -size 96x48 xc:'#8B3A3A' -fill '#F4F1DE' -draw 'rectangle 16,20 80,28' pipes_reset.png
png -size 96x72 xc:'#2B2D42' -stroke '#9A8C98' -strokewidth 10 -draw 'line 10,20 48,20' -draw 'line 48,20 48,54' \
  -draw 'line 48,54 86,54' -stroke '#3FA7D6' -strokewidth 4 -draw 'line 10,20 48,20' -draw 'line 48,20 48,54' \
  -draw 'line 48,54 86,54' pipes_thumb.png

# Lamp grid: a board of 4 x 4 tiles of 80 (centres 392 + 80 c, 240 + 80 r), the wall at
# column 1, row 2 in brick, a tray of three lanterns on the right. A lit tile is the opaque
# warm overlay drawn over its dark tile.
mkdir -p "$out/lamp_grid"
cd "$out/lamp_grid"
png -size 1024x768 gradient:'#141B2D'-'#232F4A' \
  -fill '#3A2F25' -stroke '#8FA3B8' -strokewidth 4 -draw 'roundrectangle 338,186 686,534 12,12' \
  -fill '#1E2633' -stroke '#3C4A5E' -strokewidth 2 \
  -draw 'rectangle 354,202 430,278' -draw 'rectangle 434,202 510,278' -draw 'rectangle 514,202 590,278' -draw 'rectangle 594,202 670,278' \
  -draw 'rectangle 354,282 430,358' -draw 'rectangle 434,282 510,358' -draw 'rectangle 514,282 590,358' -draw 'rectangle 594,282 670,358' \
  -draw 'rectangle 354,362 430,438' -draw 'rectangle 514,362 590,438' -draw 'rectangle 594,362 670,438' \
  -draw 'rectangle 354,442 430,518' -draw 'rectangle 434,442 510,518' -draw 'rectangle 514,442 590,518' -draw 'rectangle 594,442 670,518' \
  -fill '#8C3B2E' -stroke '#4A1F18' -draw 'rectangle 434,362 510,438' \
  -stroke '#4A1F18' -strokewidth 3 -draw 'line 434,388 510,388' -draw 'line 434,413 510,413' \
  -draw 'line 472,362 472,388' -draw 'line 452,388 452,413' -draw 'line 492,388 492,413' -draw 'line 472,413 472,438' \
  -fill '#2B2118' -stroke '#8FA3B8' -strokewidth 4 -draw 'roundrectangle 780,196 900,524 12,12' \
  lamp_back.png
png -size 80x80 xc:'#F2C94C' -fill none -stroke '#FFF3B0' -strokewidth 4 -draw 'rectangle 3,3 76,76' lamp_lit.png
png -size 56x56 xc:none -fill '#5A4A3A' -draw 'rectangle 20,2 36,8' \
  -fill '#3C3C3C' -stroke '#1E1E1E' -strokewidth 2 -draw 'roundrectangle 10,8 46,52 6,6' \
  -stroke none -fill '#FFB703' -draw 'roundrectangle 16,14 40,46 4,4' -fill '#FFF1C1' -draw 'ellipse 28,32 5,9 0,360' \
  lamp_lantern.png
png -size 24x24 xc:none -fill '#FFB703' -draw 'circle 12,12 12,2' lamp_ember.png
# The Extras tile: a dark grid with one lit cross and a lantern at its middle.
png -size 96x72 xc:'#1E2633' -fill '#F2C94C' -draw 'rectangle 8,28 88,44' -draw 'rectangle 40,4 56,68' \
  -fill '#3C3C3C' -draw 'rectangle 42,30 54,42' lamp_thumb.png
png -size 96x48 xc:'#8B3A3A' -fill '#F4F1DE' -draw 'rectangle 16,20 80,28' lamp_reset.png

# Shape tracing: a zig-zag and a loop, each a dim mask stroke cut into four checkpoints that
# light in gold when the ladle passes them in order, the ladle with its cursor picture. The
# checkpoints overlap by a few pixels, so no seam between two of them shows the mask.
mkdir -p "$out/shapetracing"
cd "$out/shapetracing"
png -size 1024x768 gradient:'#2E2A24'-'#14110D' \
  -fill '#3B3A36' -stroke '#8C7B5A' -strokewidth 6 -draw 'roundrectangle 192,150 832,530 24,24' \
  shape_back.png
zigzag='polyline 20,45 120,135 200,45 300,135'
png -size 320x180 xc:none -fill none -stroke '#6B5E86' -strokewidth 28 -draw "stroke-linejoin round stroke-linecap round $zigzag" \
  shape_zigzag_mask.png
png -size 320x180 xc:none -fill none -stroke '#F4D35E' -strokewidth 28 -draw "stroke-linejoin round stroke-linecap round $zigzag" \
  shape_zigzag_lit.png
png shape_zigzag_lit.png -crop 82x120+0+0 +repage shape_zigzag_0.png
png shape_zigzag_lit.png -crop 84x120+78+60 +repage shape_zigzag_1.png
png shape_zigzag_lit.png -crop 84x120+158+0 +repage shape_zigzag_2.png
png shape_zigzag_lit.png -crop 82x120+238+60 +repage shape_zigzag_3.png
rm shape_zigzag_lit.png
png -size 240x240 xc:none -fill none -stroke '#6B5E86' -strokewidth 28 -draw 'circle 120,120 120,36' shape_loop_mask.png
png -size 240x240 xc:none -fill none -stroke '#F4D35E' -strokewidth 28 -draw 'circle 120,120 120,36' shape_loop_lit.png
png shape_loop_lit.png -crop 122x122+0+0 +repage shape_loop_0.png
png shape_loop_lit.png -crop 122x122+118+0 +repage shape_loop_1.png
png shape_loop_lit.png -crop 122x122+118+118 +repage shape_loop_2.png
png shape_loop_lit.png -crop 122x122+0+118 +repage shape_loop_3.png
rm shape_loop_lit.png
# The bowl sits in the top left corner, the ladle's origin: the point that traces.
png -size 72x72 xc:none -stroke '#4A4E52' -strokewidth 8 -draw 'line 24,24 68,68' \
  -fill '#C0C4C8' -strokewidth 3 -draw 'circle 16,16 16,2' shape_ladle.png
png shape_ladle.png -resize 36x36 shape_ladle_cursor.png
png -size 96x48 xc:'#8B3A3A' -fill '#F4F1DE' -draw 'rectangle 16,20 80,28' shape_reset.png
png -size 96x72 xc:'#2E2A24' -fill none -stroke '#F4D35E' -strokewidth 6 \
  -draw 'polyline 10,22 32,52 52,22 74,52' -stroke '#6B5E86' -draw 'circle 82,20 82,10' shape_thumb.png

# Safe: a steel safe door with a numbered dial of ten digits under a red mark; digit k stands
# k tenths of a turn clockwise from the top, so a dial turned by -k tenths shows k at the mark.
# Five plates below it show the entries.
mkdir -p "$out/safe"
cd "$out/safe"
dial_png() { # face colour, rim colour, digit colour, teeth (0 or 1), file
  local args=(-size 320x320 xc:none -fill "$2" -draw 'circle 160,160 160,4' -fill "$1" -draw 'circle 160,160 160,22')
  if [ "$4" = 1 ]; then
    for t in $(seq 0 29); do
      args+=(-fill "$2" -draw "translate 160,160 rotate $((t * 12)) polygon -6,-158 6,-158 0,-146")
    done
  fi
  for d in 0 1 2 3 4 5 6 7 8 9; do
    local a
    a=$(awk -v d="$d" 'BEGIN { printf "%.3f %.3f", 160 + 112 * sin(d * 0.6283185), 160 - 112 * cos(d * 0.6283185) }')
    args+=(-fill "$3" -font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf -pointsize 40 -gravity NorthWest
           -annotate "+$(awk -v p="${a% *}" 'BEGIN { printf "%d", p - 12 }')+$(awk -v p="${a#* }" 'BEGIN { printf "%d", p - 24 }')" "$d")
    args+=(-fill "$3" -draw "translate 160,160 rotate $((d * 36)) rectangle -3,-150 3,-136")
  done
  args+=(-fill "$2" -draw 'circle 160,160 160,120' -fill "$3" -draw 'circle 160,160 160,146')
  png "${args[@]}" "$5"
}
png -size 1024x768 gradient:'#2B2F36'-'#15181D' \
  -fill '#4A525E' -stroke '#23272E' -strokewidth 8 -draw 'roundrectangle 272,60 752,700 28,28' \
  -fill '#C0392B' -stroke none -draw 'polygon 500,126 524,126 512,150' \
  -fill '#1B1E24' -draw 'roundrectangle 298,540 726,610 10,10' \
  steel_safe_back.png
dial_png '#D9D4C7' '#7D858F' '#1F2328' 0 steel_safe_dial.png
png -size 96x48 xc:'#8B3A3A' -fill '#F4F1DE' -draw 'rectangle 16,20 80,28' steel_safe_reset.png
png -size 96x72 xc:'#2B2F36' -fill '#4A525E' -draw 'roundrectangle 8,4 88,68 6,6' \
  -fill '#D9D4C7' -draw 'circle 48,34 48,12' -fill '#7D858F' -draw 'circle 48,34 48,26' \
  -fill '#C0392B' -draw 'polygon 44,6 52,6 48,12' \
  steel_safe_thumb.png

# Old safe: a green safe door with a brass ratchet dial of ten digits laid out as the safe's.
mkdir -p "$out/old_safe"
cd "$out/old_safe"
png -size 1024x768 gradient:'#24352B'-'#111A14' \
  -fill '#2F4A3A' -stroke '#16241B' -strokewidth 8 -draw 'roundrectangle 272,60 752,700 20,20' \
  -fill '#E9C46A' -stroke none -draw 'polygon 500,126 524,126 512,150' \
  -fill '#16241B' -draw 'roundrectangle 298,540 726,610 10,10' \
  old_safe_back.png
dial_png '#C9A45C' '#6B4E16' '#2B1D0E' 1 old_safe_dial.png
png -size 96x72 xc:'#24352B' -fill '#2F4A3A' -draw 'roundrectangle 8,4 88,68 6,6' \
  -fill '#C9A45C' -draw 'circle 48,34 48,12' -fill '#6B4E16' -draw 'circle 48,34 48,26' \
  -fill '#E9C46A' -draw 'polygon 44,6 52,6 48,12' \
  old_safe_thumb.png

# Lantern: three rings of 4, 6 and 8 segments round one centre, each with one lit window; the
# lantern shines when every window stands at the top.
mkdir -p "$out/lantern"
cd "$out/lantern"
png -size 1024x768 gradient:'#1A1423'-'#0B0910' \
  -fill '#3B2F4A' -draw 'circle 512,360 512,100' \
  -fill '#E9C46A' -draw 'polygon 500,86 524,86 512,104' \
  lantern_back.png
lantern_ring() { # size, inner radius, segments, band colour, line colour, file
  local s=$1 c=$(($1 / 2)) r=$((($1 / 2) - 4)) i=$2 n=$3
  local args=(-size "${s}x${s}" xc:none -fill "$4" -stroke "$5" -strokewidth 3 -draw "circle $c,$c $c,4")
  if [ "$i" -gt 0 ]; then args+=(-fill none -stroke none -draw "circle $c,$c $c,$((c - i))"); fi
  for k in $(seq 0 $((n - 1))); do
    args+=(-stroke "$5" -strokewidth 3 -draw "translate $c,$c rotate $((k * 360 / n + 180 / n)) line 0,-$r 0,-$i")
  done
  args+=(-stroke none -fill '#FFE08A' -draw "translate $c,$c roundrectangle -16,-$((r - 6)) 16,-$((i + 6)) 6,6")
  png "${args[@]}" "$6"
  if [ "$i" -gt 0 ]; then
    convert "$6" \( -size "${s}x${s}" xc:white -fill black -draw "circle $c,$c $c,$((c - i))" \) \
      -alpha off -compose CopyOpacity -composite -depth 8 -strip -define png:exclude-chunks=date,time "$6"
    convert "$6" \( -size "${s}x${s}" xc:black -fill white -draw "circle $c,$c $c,4" -fill black -draw "circle $c,$c $c,$((c - i))" \) \
      -alpha off -compose CopyOpacity -composite -depth 8 -strip -define png:exclude-chunks=date,time "$6"
  fi
}
lantern_ring 480 164 4 '#7B2D26' '#E9C46A' lantern_ring4.png
lantern_ring 320 84 6 '#1D6F6A' '#B7E4C7' lantern_ring6.png
lantern_ring 160 0 8 '#4C3A6B' '#D0BDF4' lantern_ring8.png
png -size 96x72 xc:'#1A1423' -fill '#7B2D26' -draw 'circle 48,36 48,6' -fill '#1D6F6A' -draw 'circle 48,36 48,16' \
  -fill '#4C3A6B' -draw 'circle 48,36 48,26' -fill '#FFE08A' -draw 'rectangle 45,7 51,30' \
  lantern_thumb.png

# Mahjong: ivory tiles of 60 x 80 with a DejaVu glyph each, their hit maps (the tile's alpha at
# half size, 1 bit) beside them, a green cloth and the Extras tile.
mkdir -p "$out/mahjong"
cd "$out/mahjong"
glyphs=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
letters=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
png -size 1024x768 gradient:'#1F4D3A'-'#14372A' \
  -fill '#2A5C47' -stroke '#C9B37E' -strokewidth 4 -draw 'roundrectangle 292,160 732,640 18,18' \
  mahjong_back.png
mj_face() { # name font glyph colour
  png -size 60x80 xc:none -fill '#7A6A4F' -draw 'roundrectangle 0,0 59,79 8,8' \
    -fill '#F4EBD0' -stroke '#5C4B33' -strokewidth 2 -draw 'roundrectangle 2,2 56,75 7,7' \
    -stroke none -fill "$4" -font "$2" -pointsize 34 -gravity center -annotate +0+4 "$3" "mj_$1.png"
  convert "mj_$1.png" -alpha extract -filter point -resize 30x40 -threshold 50% -type bilevel "BMP3:mj_$1_hitmap.bmp"
}
mj_face spade "$glyphs" '♠' '#1E1E1E'
mj_face heart "$glyphs" '♥' '#B5283A'
mj_face diamond "$glyphs" '♦' '#C0392B'
mj_face club "$glyphs" '♣' '#1F5C3A'
mj_face star "$glyphs" '★' '#C98B14'
mj_face sun "$glyphs" '☀' '#D9791E'
mj_face north "$letters" 'N' '#27408B'
mj_face east "$letters" 'E' '#27408B'
mj_face south "$letters" 'S' '#27408B'
mj_face west "$letters" 'W' '#27408B'
# The flowers, whose pairs find the hidden-object game's items, and the three items.
mj_face flower "$glyphs" '✿' '#8E3FA8'
png -size 56x40 xc:none -fill '#B5283A' -stroke '#5C1A22' -strokewidth 2 -draw 'path "M 28,38 L 4,18 A 28,28 0 0,1 52,18 Z"' \
  -stroke '#F4EBD0' -strokewidth 1 -draw 'line 28,38 14,8' -draw 'line 28,38 28,4' -draw 'line 28,38 42,8' \
  mj_item_fan.png
png -size 40x40 xc:none -fill '#E8F0F2' -stroke '#2F6F8F' -strokewidth 2 -draw 'roundrectangle 6,8 30,36 6,6' \
  -fill none -draw 'ellipse 32,20 6,7 -90,90' -stroke none -fill '#2F6F8F' -draw 'rectangle 10,16 26,19' \
  mj_item_cup.png
png -size 40x40 xc:none -fill '#D9A72B' -stroke '#6B4E16' -strokewidth 2 -draw 'path "M 8,32 Q 8,8 20,6 Q 32,8 32,32 Z"' \
  -fill '#6B4E16' -stroke none -draw 'circle 20,35 20,31' \
  mj_item_bell.png
# The Extras tile: three tiles stacked on the cloth.
png -size 96x72 xc:'#1F4D3A' -fill '#7A6A4F' -draw 'roundrectangle 14,14 44,58 4,4' -draw 'roundrectangle 50,14 80,58 4,4' \
  -fill '#F4EBD0' -draw 'roundrectangle 15,15 42,56 4,4' -draw 'roundrectangle 51,15 78,56 4,4' \
  -fill '#7A6A4F' -draw 'roundrectangle 30,6 62,50 4,4' -fill '#F4EBD0' -draw 'roundrectangle 31,7 60,48 4,4' \
  -fill '#B5283A' -font "$glyphs" -pointsize 26 -gravity center -annotate +0-8 '♥' \
  mahjong_thumb.png
# The shuffle button: two crossing arrows on a brass disc.
png -size 64x64 xc:none -fill '#7A5C1E' -draw 'circle 32,32 32,2' -fill '#C9B37E' -draw 'circle 32,32 32,5' \
  -fill '#3A2A10' -font "$glyphs" -pointsize 36 -gravity center -annotate +0+2 '⇄' \
  mj_shuffle.png

# Pair matching: a green card table, card backs of two templates (blue and red, each with its
# inactive grey), eight symbols in four pairs (sun and moon, heart and diamond, leaf and acorn,
# bell and key) and a spare, the hidden-object mark, three items to find and the Extras tile.
mkdir -p "$out/pair_matching"
cd "$out/pair_matching"
png -size 1024x768 xc:'#1E4D2B' -fill '#2A6B3C' -stroke '#5C3A1E' -strokewidth 12 \
  -draw 'roundrectangle 104,40 920,632 24,24' -fill '#3B2A1A' -stroke none -draw 'rectangle 0,668 1024,768' \
  pair_back.png
card_back() { # fill, pattern, file
  png -size 72x96 xc:none -fill "$1" -stroke '#F4F1DE' -strokewidth 3 -draw 'roundrectangle 2,2 69,93 8,8' \
    -fill none -stroke "$2" -strokewidth 2 -draw 'roundrectangle 10,10 61,85 4,4' -draw 'line 10,10 61,85' \
    -draw 'line 61,10 10,85' "$3"
}
card_back '#2B59C3' '#9DB4F0' pair_back_blue.png
card_back '#8E7F9C' '#C9C2D0' pair_back_blue_off.png
card_back '#B23A48' '#F0A5AE' pair_back_red.png
card_back '#9C8588' '#D0C4C6' pair_back_red_off.png
png -size 72x96 xc:none -fill '#F4F1DE' -stroke '#3D405B' -strokewidth 3 -draw 'roundrectangle 2,2 69,93 8,8' \
  pair_face.png
symbol() { # draw, fill, file
  png -size 56x56 xc:none -fill "$2" -stroke '#1B1B1B' -strokewidth 2 -draw "$1" "$3"
}
symbol 'circle 28,28 28,10' '#F2C744' pair_sym_0.png
symbol 'polygon 38,45 33,47 28,48 23,47 18,45 14,42 11,38 9,33 8,28 9,23 11,18 14,14 18,11 23,9 28,8 33,9 38,11 40,14 36,13 32,14 28,15 25,17 23,20 22,24 21,28 22,32 23,36 25,39 29,41 32,42 36,43 40,42' '#8D99AE' pair_sym_1.png
symbol 'path "M 28,48 L 8,26 A 10,10 0 0,1 28,16 A 10,10 0 0,1 48,26 Z"' '#D62839' pair_sym_2.png
symbol 'polygon 28,6 48,28 28,50 8,28' '#E63946' pair_sym_3.png
symbol 'ellipse 28,28 12,22 0,360' '#52B788' pair_sym_4.png
symbol 'path "M 14,26 A 14,10 0 0,1 42,26 L 36,48 L 20,48 Z"' '#8B5E34' pair_sym_5.png
symbol 'path "M 14,44 L 18,20 A 10,10 0 0,1 38,20 L 42,44 Z"' '#E9C46A' pair_sym_6.png
symbol 'path "M 10,24 A 10,10 0 1,1 26,30 L 48,30 L 48,36 L 42,36 L 42,42 L 36,42 L 36,30 L 26,30 Z"' '#C9A45C' pair_sym_7.png
symbol 'rectangle 14,14 42,42' '#6C757D' pair_sym_8.png
png -size 20x20 xc:none -fill '#FFD166' -stroke '#7A4E00' -strokewidth 1 \
  -draw 'polygon 10,1 12,7 19,7 13,11 16,18 10,14 4,18 7,11 1,7 8,7' pair_ho.png
png -size 40x40 xc:none -fill '#C9A45C' -stroke '#5C3A1E' -strokewidth 2 -draw 'circle 20,20 20,6' pair_coin.png
png -size 48x24 xc:none -fill '#ADB5BD' -stroke '#343A40' -strokewidth 2 -draw 'circle 10,12 10,4' \
  -draw 'rectangle 18,10 44,14' -draw 'rectangle 36,14 40,20' pair_key.png
png -size 40x40 xc:none -fill none -stroke '#E9C46A' -strokewidth 5 -draw 'circle 20,22 20,10' \
  -fill '#4CC9F0' -stroke '#1B1B1B' -strokewidth 1 -draw 'polygon 14,6 26,6 20,14' pair_ring.png
png -size 96x72 xc:'#1E4D2B' -fill '#2B59C3' -stroke '#F4F1DE' -strokewidth 2 -draw 'roundrectangle 14,10 44,58 4,4' \
  -fill '#B23A48' -draw 'roundrectangle 38,16 68,64 4,4' -fill '#F4F1DE' -draw 'roundrectangle 58,8 88,56 4,4' \
  -fill '#F2C744' -stroke '#1B1B1B' -strokewidth 1 -draw 'circle 73,32 73,22' \
  pair_thumb.png
# The buttons that leave the card table for the room and go back: a door, and two cards.
png -size 64x48 xc:none -fill '#3B2A1A' -stroke '#F4F1DE' -strokewidth 2 -draw 'roundrectangle 2,2 61,45 8,8' \
  -fill '#8B5E34' -stroke '#F4F1DE' -strokewidth 2 -draw 'rectangle 22,10 42,40' -fill '#F2C744' -stroke none \
  -draw 'circle 38,26 38,24' pair_to_room.png
png -size 64x48 xc:none -fill '#3B2A1A' -stroke '#F4F1DE' -strokewidth 2 -draw 'roundrectangle 2,2 61,45 8,8' \
  -fill '#2B59C3' -stroke '#F4F1DE' -strokewidth 2 -draw 'roundrectangle 16,10 34,38 3,3' \
  -fill '#B23A48' -draw 'roundrectangle 30,12 48,40 3,3' pair_to_table.png

# Spoke gears: eight path points joined by corridors, a gear of radius 100 at (512, 340)
# whose two spokes form one bar through its hub, and the goal above it. The handle starts at
# the left; the corridor from A (312, 600) to B (512, 600) turns the gear a quarter.
mkdir -p "$out/spoke_gears"
cd "$out/spoke_gears"
spoke=(-fill '#1E2A24' -stroke '#8A9A5B' -strokewidth 4 -draw 'roundrectangle 96,48 860,664 24,24'
  -stroke '#4F6D5A' -strokewidth 22)
for link in 152,600:312,600 312,600:512,600 312,600:312,440 512,600:512,460 512,600:712,600 512,220:512,100; do
  spoke+=(-draw "line ${link%%:*} ${link##*:}")
done
spoke+=(-stroke '#C9A227' -strokewidth 6 -draw 'line 332,600 492,600' -stroke none -fill '#4F6D5A')
for xy in 152,600 312,600 512,600 512,460 312,440 712,600 512,220; do
  spoke+=(-draw "circle $xy ${xy%%,*},$((${xy##*,} + 16))")
done
spoke+=(-fill none -stroke '#E9C46A' -strokewidth 5 -draw 'rectangle 486,74 538,126'
  -stroke '#3B4A40' -strokewidth 10 -draw 'circle 512,340 512,452')
png -size 1024x768 gradient:'#10201A'-'#24382E' "${spoke[@]}" spoke_gears_back.png
png -size 200x200 xc:none -fill '#6C584C' -stroke '#2D2A26' -strokewidth 4 -draw 'circle 100,100 100,4' \
  -stroke none -fill '#A98467' -draw 'circle 100,100 100,24' \
  -fill '#F2E8CF' -draw 'rectangle 88,2 112,198' -fill '#2D2A26' -draw 'circle 100,100 100,88' \
  spoke_gears_gear.png
png -size 40x40 xc:none -fill '#E76F51' -stroke '#FFE8D6' -strokewidth 3 -draw 'circle 20,20 20,3' spoke_gears_handle.png
png -size 96x48 xc:'#4F6D5A' -fill '#F2E8CF' -font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf -pointsize 20 \
  -gravity center -annotate +0+0 'Reset' spoke_gears_reset.png
png -size 96x72 xc:'#1E2A24' -stroke '#8A9A5B' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' \
  -stroke none -fill '#6C584C' -draw 'circle 48,36 48,12' -fill '#F2E8CF' -draw 'rectangle 45,12 51,60' \
  -fill '#E76F51' -draw 'circle 18,60 18,54' spoke_gears_thumb.png

# Side by side: two boards at once on two panels, the triangles' row on the left and two of the
# fields on the right, with a mark under each board once it is solved.
mkdir -p "$out/side_by_side"
cd "$out/side_by_side"
png -size 1024x768 gradient:'#16213E'-'#0F3460' \
  -fill '#1B2A49' -stroke '#8FA3B8' -strokewidth 4 -draw 'roundrectangle 82,170 442,540 20,20' \
  -draw 'roundrectangle 622,170 922,540 20,20' \
  sbs_back.png
png -size 48x48 xc:none -fill '#2A9D8F' -draw 'circle 24,24 24,2' \
  -fill none -stroke '#F4F1DE' -strokewidth 5 -draw 'polyline 14,24 21,32 34,16' \
  sbs_done.png
# The Extras tile: the two landscapes side by side.
png \( ../switch_triangles/triangles_landscape.png -crop 150x208+75+0 +repage -resize 48x72! \) \
  \( ../rotating_fields/fields_landscape.png -crop 120x120+0+0 +repage -resize 48x72! \) +append \
  -stroke '#F4F1DE' -strokewidth 2 -fill none -draw 'rectangle 1,1 94,70' -draw 'line 48,1 48,70' \
  sbs_thumb.png

# Tilt labyrinth: a sandstone disc of three ring corridors 50 wide round a hub of radius 50
# in a dark rim the drag takes hold of, turned about its middle; walls across the corridors, gaps that open a circle between two
# rings, a steel ball and the gold home mark at the bottom of the innermost ring.
mkdir -p "$out/tilt_labyrinth"
cd "$out/tilt_labyrinth"
png -size 1024x768 gradient:'#1E2A24'-'#0E1512' -fill '#2F3E36' -stroke '#4A5D52' -strokewidth 4 \
  -draw 'circle 512,384 512,152' tilt_labyrinth_back.png
png -size 480x480 xc:none -fill '#3A2A1C' -draw 'circle 240,240 240,4' \
  -fill '#C8B68E' -stroke '#5C4326' -strokewidth 6 -draw 'circle 240,240 240,40' \
  -fill none -draw 'circle 240,240 240,90' -draw 'circle 240,240 240,140' \
  -stroke none -fill '#5C4326' -draw 'circle 240,240 240,190' tilt_labyrinth_board.png
png -size 12x50 xc:'#5C4326' tilt_labyrinth_wall.png
png -size 50x50 xc:none -fill '#C8B68E' -draw 'rectangle 0,18 49,31' -fill '#8A6A42' -draw 'rectangle 0,18 3,31' \
  -draw 'rectangle 46,18 49,31' tilt_labyrinth_gap.png
png -size 36x36 xc:none -fill '#D9DEE3' -stroke '#6C757D' -strokewidth 3 -draw 'circle 18,18 18,2' \
  -stroke none -fill '#FFFFFF' -draw 'circle 13,12 13,8' tilt_labyrinth_ball.png
png -size 44x44 xc:none -fill none -stroke '#E9C46A' -strokewidth 5 -draw 'circle 22,22 22,3' tilt_labyrinth_home.png
png -size 96x48 xc:'#4A5D52' -fill '#E9E4D4' -font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf -pointsize 20 \
  -gravity center -annotate +0+0 'Reset' tilt_labyrinth_reset.png
png -size 96x72 xc:'#1E2A24' -fill '#C8B68E' -stroke '#5C4326' -strokewidth 3 -draw 'circle 48,36 48,4' \
  -fill none -draw 'circle 48,36 48,15' -draw 'circle 48,36 48,26' -stroke none -fill '#5C4326' \
  -draw 'rectangle 60,22 64,32' -fill '#D9DEE3' -draw 'circle 48,62 48,57' tilt_labyrinth_thumb.png

# Match-many: a dark room with a board of eight by six tiles, four gems (red, green, blue,
# yellow, each a round stone of one flat colour), an ice shield that rims a tile, the editor's
# tile, two items to find and the Extras tile.
mkdir -p "$out/match_many"
cd "$out/match_many"
png -size 1024x768 xc:'#2B2D42' -fill '#1B1B2F' -stroke '#8D99AE' -strokewidth 4 \
  -draw 'roundrectangle 244,138 780,546 12,12' -fill '#3B2A1A' -stroke none -draw 'rectangle 0,668 1024,768' \
  mm_back.png
mm_gem() { # fill, rim, file
  png -size 64x64 xc:none -fill "$1" -stroke "$2" -strokewidth 4 -draw 'circle 32,32 32,8' \
    -fill "$1" -stroke none -draw 'circle 32,32 32,20' "$3"
}
mm_gem '#D62839' '#7A0F1C' mm_gem_red.png
mm_gem '#2A9D8F' '#125149' mm_gem_green.png
mm_gem '#3A86FF' '#12408C' mm_gem_blue.png
mm_gem '#FFBE0B' '#8A6300' mm_gem_yellow.png
png -size 64x64 xc:none -fill none -stroke '#CDEFFF' -strokewidth 6 -draw 'roundrectangle 3,3 60,60 10,10' \
  mm_shield.png
# A rock that takes two hits: whole, then cracked.
png -size 64x64 xc:none -fill '#6C584C' -stroke '#2F241D' -strokewidth 3 -draw 'roundrectangle 6,6 58,58 8,8' mm_rock.png
png -size 64x64 xc:none -fill '#6C584C' -stroke '#2F241D' -strokewidth 3 -draw 'roundrectangle 6,6 58,58 8,8' \
  -fill none -stroke '#1A120D' -strokewidth 3 -draw 'polyline 14,12 28,30 22,44 34,54' mm_rock_cracked.png
# The picture the editor gives the tiles it generates.
png -size 64x64 xc:'#1B1B2F' -fill none -stroke '#8D99AE' -strokewidth 2 -draw 'rectangle 1,1 62,62' mm_tile.png
png -size 40x40 xc:none -fill '#E9C46A' -stroke '#5C3A1E' -strokewidth 2 \
  -draw 'path "M 8,32 L 12,14 A 8,8 0 0,1 28,14 L 32,32 Z"' -draw 'circle 20,35 20,31' mm_bell.png
png -size 48x24 xc:none -fill '#F4F1DE' -stroke '#6C757D' -strokewidth 2 -draw 'ellipse 26,12 20,7 0,360' \
  -draw 'line 4,20 44,6' mm_feather.png
png -size 96x72 xc:'#1B1B2F' -stroke none -fill '#D62839' -draw 'circle 24,24 24,12' -fill '#2A9D8F' \
  -draw 'circle 48,24 48,12' -fill '#3A86FF' -draw 'circle 72,24 72,12' -fill '#FFBE0B' -draw 'circle 24,48 24,36' \
  -fill '#D62839' -draw 'circle 48,48 48,36' -fill '#2A9D8F' -draw 'circle 72,48 72,36' mm_thumb.png
# A chest that holds one of the items to find, the item bar's back and fill, the shuffle button
# and the hidden-object scene's button that opens the board.
png -size 64x64 xc:none -fill '#8B5A2B' -stroke '#3E2410' -strokewidth 3 -draw 'roundrectangle 8,18 56,54 6,6' \
  -fill '#E9C46A' -stroke none -draw 'rectangle 8,32 56,37' -draw 'rectangle 28,28 36,42' mm_chest.png
png -size 512x20 xc:'#14142A' -fill none -stroke '#8D99AE' -strokewidth 2 -draw 'rectangle 1,1 510,18' mm_bar_back.png
png -size 512x20 xc:'#E9C46A' mm_bar_fill.png
png -size 96x48 xc:'#3A86FF' -fill none -stroke '#F4F1DE' -strokewidth 3 \
  -draw 'polyline 22,16 48,16 48,32 74,32' -draw 'polyline 66,26 74,32 66,38' mm_shuffle.png
png -size 64x64 xc:'#2A9D8F' -fill '#F4F1DE' -stroke none -draw 'circle 20,22 20,14' -draw 'circle 44,22 44,14' \
  -draw 'circle 20,44 20,36' -draw 'circle 44,44 44,36' mm_launch.png
# Two explosives, black bombs marked with their blast: a cross, and a square of the tiles around.
mm_bomb() { # mark, file
  png -size 64x64 xc:none -fill '#2B2B2B' -stroke '#F4A261' -strokewidth 3 -draw 'circle 32,34 32,12' \
    -stroke '#F4A261' -strokewidth 3 -draw 'line 40,14 48,6' -fill none -stroke '#FFFFFF' -strokewidth 4 "${@:1:$#-1}" "${@: -1}"
}
mm_bomb -draw 'line 32,22 32,46' -draw 'line 20,34 44,34' mm_bomb_cross.png
mm_bomb -draw 'rectangle 23,25 41,43' mm_bomb_square.png
# The power explosion: a dark socket that fills with fire from the top, under a ring.
png -size 64x64 xc:none -fill '#14213D' -stroke none -draw 'roundrectangle 0,0 63,63 10,10' mm_power_back.png
png -size 64x64 xc:'#E76F51' -fill '#F4A261' -draw 'rectangle 0,40 63,63' mm_power_bar.png
png -size 64x64 xc:none -fill none -stroke '#FFD166' -strokewidth 4 -draw 'roundrectangle 2,2 61,61 10,10' \
  -strokewidth 3 -draw 'circle 32,32 32,16' mm_power_front.png
