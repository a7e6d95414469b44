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

# The HUD's comment bubble, 420 x 64: a cream speech bubble with a brown border; its middle
# is the plain cream the text sits on.
convert -size 420x64 xc:none \
  -fill '#FFF8E7' -stroke '#5C4033' -strokewidth 3 -draw 'roundrectangle 2,2 417,61 16,16' \
  -depth 8 -strip -define png:exclude-chunks=date,time comment_bubble.png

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
# The main menu's buttons, 200 x 56: up, over (lit, gold edge) and down (pressed darker).
convert -size 200x56 xc:none -fill '#2E3B63' -stroke '#C9A227' -strokewidth 2 \
  -draw 'roundrectangle 1,1 198,54 14,14' \
  -depth 8 -strip -define png:exclude-chunks=date,time button_up.png
convert -size 200x56 xc:none -fill '#4A5F9E' -stroke '#F2CC8F' -strokewidth 3 \
  -draw 'roundrectangle 2,2 197,53 14,14' \
  -depth 8 -strip -define png:exclude-chunks=date,time button_over.png
convert -size 200x56 xc:none -fill '#1B2440' -stroke '#C9A227' -strokewidth 3 \
  -draw 'roundrectangle 2,2 197,53 14,14' \
  -depth 8 -strip -define png:exclude-chunks=date,time button_pressed.png

# The two toggle buttons of the difficulty group, 110 x 44.
convert -size 110x44 xc:none -fill '#2E3B63' -stroke '#8C7A4A' -strokewidth 2 \
  -draw 'roundrectangle 1,1 108,42 10,10' \
  -depth 8 -strip -define png:exclude-chunks=date,time toggle_up.png
convert -size 110x44 xc:none -fill '#3F5188' -stroke '#F2CC8F' -strokewidth 2 \
  -draw 'roundrectangle 1,1 108,42 10,10' \
  -depth 8 -strip -define png:exclude-chunks=date,time toggle_over.png
convert -size 110x44 xc:none -fill '#81B29A' -stroke '#F2CC8F' -strokewidth 3 \
  -draw 'roundrectangle 2,2 107,41 10,10' \
  -depth 8 -strip -define png:exclude-chunks=date,time toggle_down.png

# The music check box, 32 x 32: its box enabled and disabled, the hover ring and the mark.
convert -size 32x32 xc:none -fill '#F4F1DE' -stroke '#C9A227' -strokewidth 2 -draw 'rectangle 2,2 29,29' \
  -depth 8 -strip -define png:exclude-chunks=date,time checkbox_box.png
convert -size 32x32 xc:none -fill '#8A8A8A' -stroke '#5A5A5A' -strokewidth 2 -draw 'rectangle 2,2 29,29' \
  -depth 8 -strip -define png:exclude-chunks=date,time checkbox_box_disabled.png
convert -size 32x32 xc:none -fill none -stroke '#F2CC8F' -strokewidth 3 -draw 'rectangle 1,1 30,30' \
  -depth 8 -strip -define png:exclude-chunks=date,time checkbox_over.png
convert -size 32x32 xc:none -fill none -stroke '#2E7D32' -strokewidth 5 -draw 'polyline 7,16 14,24 26,8' \
  -depth 8 -strip -define png:exclude-chunks=date,time checkbox_mark.png
convert -size 32x32 xc:none -fill none -stroke '#4A4A4A' -strokewidth 5 -draw 'polyline 7,16 14,24 26,8' \
  -depth 8 -strip -define png:exclude-chunks=date,time checkbox_mark_disabled.png
# The credits' scroll bar, 17 units wide: an arrow pointing up (the bar flips it for the
# bottom end), the slider and the track stretched behind them.
convert -size 17x17 xc:'#3A2618' \
  -fill '#C9A227' -draw 'polygon 8,3 14,13 2,13' \
  -depth 8 -strip -define png:exclude-chunks=date,time scroll_arrow.png
convert -size 17x17 xc:'#C9A227' \
  -fill '#F2CC8F' -draw 'rectangle 3,3 13,13' \
  -depth 8 -strip -define png:exclude-chunks=date,time scroll_slider.png
convert -size 17x8 xc:'#1C2541' \
  -fill '#3A2618' -draw 'rectangle 0,0 1,7' -draw 'rectangle 15,0 16,7' \
  -depth 8 -strip -define png:exclude-chunks=date,time scroll_track.png

# The credits have no clipping of their own: two copies of the main menu's background, from
# above and below the credits' area, are drawn over the text that scrolls out of it.
convert main_menu.png -crop 270x120+655+300 +repage \
  -depth 8 -strip -define png:exclude-chunks=date,time credits_mask_top.png
convert main_menu.png -crop 270x128+655+640 +repage \
  -depth 8 -strip -define png:exclude-chunks=date,time credits_mask_bottom.png
# The Extras box of the main menu, 600 x 400: a translucent panel with a thin border.
convert -size 600x400 xc:none \
  -fill '#10162CB0' -stroke '#C9A227' -strokewidth 3 -draw 'roundrectangle 2,2 597,397 16,16' \
  -depth 8 -strip -define png:exclude-chunks=date,time extras_box.png

# The three chapter cards of the Extras rotor, 140 x 210: a coloured card with a frame, a
# window of sky and as many gold marks as the chapter's number.
chapter_card() {
  local number=$1 colour=$2 marks=''
  for ((i = 0; i < number; i++)); do
    local x=$((70 - (number - 1) * 14 + i * 28))
    marks+="circle $x,170 $((x + 9)),170 "
  done
  convert -size 140x210 xc:"$colour" \
    -fill none -stroke '#F4F1DE' -strokewidth 6 -draw 'rectangle 3,3 136,206' \
    -stroke none -fill '#6FA8DC' -draw 'rectangle 18,18 121,130' \
    -fill '#3B5E24' -draw 'rectangle 18,104 121,130' \
    -fill '#F6D55C' -draw 'circle 96,44 96,32' \
    -fill '#C9A227' -draw "$marks" \
    -depth 8 -strip -define png:exclude-chunks=date,time "chapter_$number.png"
}
chapter_card 1 '#8E3B46'
chapter_card 2 '#2E5E8C'
chapter_card 3 '#3C7A4A'

# The rotor's two arrow buttons, 48 x 48.
convert -size 48x48 xc:none -fill '#F2CC8F' -stroke '#3A2618' -strokewidth 2 \
  -draw 'polygon 34,6 10,24 34,42' -depth 8 -strip -define png:exclude-chunks=date,time arrow_left.png
convert -size 48x48 xc:none -fill '#F2CC8F' -stroke '#3A2618' -strokewidth 2 \
  -draw 'polygon 14,6 38,24 14,42' -depth 8 -strip -define png:exclude-chunks=date,time arrow_right.png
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

# The start scene's dock logos, 64 x 64: a gold badge with a star for three docks, and a soft
# glow the fourth adds to what lies under it; the 48 x 48 logo that flies between two docks.
convert -size 64x64 xc:none -fill '#3D405B' -stroke '#F2CC8F' -strokewidth 4 -draw 'circle 32,32 32,4' \
  -stroke none -fill '#F2CC8F' -draw 'polygon 32,12 37,27 52,27 40,36 45,51 32,42 19,51 24,36 12,27 27,27' \
  -depth 8 -strip -define png:exclude-chunks=date,time dock_logo.png
convert -size 64x64 radial-gradient:'#C08040'-'#000000' \
  -depth 8 -strip -define png:exclude-chunks=date,time dock_glow.png
convert -size 48x48 xc:none -fill '#E07A5F' -stroke '#F4F1DE' -strokewidth 3 -draw 'roundrectangle 2,2 45,45 10,10' \
  -stroke none -fill '#F4F1DE' -draw 'polygon 16,12 36,24 16,36' \
  -depth 8 -strip -define png:exclude-chunks=date,time fly_logo.png

# The main menu's frame around the menu box: four 24 x 24 corners with a gold knot, two
# 8-pixel edges (across and down, stretched by the frame) and a translucent background.
convert -size 24x24 xc:none -fill '#3A2618' -stroke '#C9A227' -strokewidth 2 -draw 'roundrectangle 1,1 22,22 6,6' \
  -stroke none -fill '#F2CC8F' -draw 'circle 12,12 12,7' \
  -depth 8 -strip -define png:exclude-chunks=date,time menu_frame_corner.png
convert -size 8x8 xc:'#3A2618' -fill '#C9A227' -draw 'rectangle 0,3 7,4' \
  -depth 8 -strip -define png:exclude-chunks=date,time menu_frame_edge_across.png
convert -size 8x8 xc:'#3A2618' -fill '#C9A227' -draw 'rectangle 3,0 4,7' \
  -depth 8 -strip -define png:exclude-chunks=date,time menu_frame_edge_down.png
convert -size 8x8 xc:'#10162C90' \
  -depth 8 -strip -define png:exclude-chunks=date,time menu_frame_back.png
# The dialogs' frames in the menu frame's style: a dark translucent back, a gold edge with a
# gold knot at each corner; the quit question's 440 x 240 and the notices' 440 x 200.
dialog_frame() {
  local width=$1 height=$2 name=$3
  local right=$((width - 1)) bottom=$((height - 1))
  convert -size "${width}x${height}" xc:none \
    -fill '#10162CE8' -stroke '#C9A227' -strokewidth 4 -draw "roundrectangle 2,2 $((right - 2)),$((bottom - 2)) 14,14" \
    -stroke '#3A2618' -strokewidth 2 -fill '#3A2618' \
    -draw "circle 14,14 14,5" -draw "circle $((right - 14)),14 $((right - 14)),5" \
    -draw "circle 14,$((bottom - 14)) 14,$((bottom - 5))" -draw "circle $((right - 14)),$((bottom - 14)) $((right - 14)),$((bottom - 5))" \
    -stroke none -fill '#F2CC8F' \
    -draw "circle 14,14 14,9" -draw "circle $((right - 14)),14 $((right - 14)),9" \
    -draw "circle 14,$((bottom - 14)) 14,$((bottom - 9))" -draw "circle $((right - 14)),$((bottom - 14)) $((right - 14)),$((bottom - 9))" \
    -depth 8 -strip -define png:exclude-chunks=date,time "$name"
}
dialog_frame 440 240 question_frame.png
dialog_frame 440 200 info_frame.png
# The glow behind the main menu's title, 480 x 96: a warm ellipse fading out to its edges.
convert -size 480x96 xc:none -fill '#F2CC8F' -draw 'ellipse 240,48 200,30 0,360' -blur 0x14 \
  -depth 8 -strip -define png:exclude-chunks=date,time title_glow.png

# The Options box of the main menu, 300 x 220, like the Extras box; the Sound slider's track,
# 24 x 150, with a notch at each of its three states, and its 40 x 24 knob.
convert -size 300x220 xc:none \
  -fill '#10162CB0' -stroke '#C9A227' -strokewidth 3 -draw 'roundrectangle 2,2 297,217 16,16' \
  -depth 8 -strip -define png:exclude-chunks=date,time options_box.png
convert -size 24x150 xc:none -fill '#1C2541' -stroke '#C9A227' -strokewidth 2 -draw 'roundrectangle 8,1 15,148 3,3' \
  -stroke none -fill '#F2CC8F' -draw 'rectangle 2,11 21,13' -draw 'rectangle 2,74 21,76' -draw 'rectangle 2,137 21,139' \
  -depth 8 -strip -define png:exclude-chunks=date,time slider_track.png
convert -size 40x24 xc:none -fill '#C9A227' -stroke '#3A2618' -strokewidth 2 -draw 'roundrectangle 1,1 38,22 8,8' \
  -stroke '#3A2618' -strokewidth 2 -draw 'line 12,12 28,12' \
  -depth 8 -strip -define png:exclude-chunks=date,time slider_knob.png

# The start-up splash: a white 8 x 8 texture its background panel tints with each entry's
# colour, and two 512 x 256 logos (the engine's and the demo's) drawn over it. The splash
# draws its logos without blending, so they are painted on the white of their entries.
convert -size 8x8 xc:white -depth 8 -strip -define png:exclude-chunks=date,time splash_white.png
# The white 4 x 4 texture that a dialog's screen background tints over the whole screen.
convert -size 4x4 xc:white -depth 8 -strip -define png:exclude-chunks=date,time _whiteTex.png
convert -size 512x256 xc:white -fill '#1C2541' -draw 'circle 128,128 128,40' \
  -fill '#F2CC8F' -draw 'polygon 128,64 168,176 88,176' \
  -fill '#1C2541' -font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf -pointsize 64 \
  -annotate +236+152 'VELTO' \
  -depth 8 -strip -define png:exclude-chunks=date,time splash_engine.png
convert -size 512x256 xc:white -fill '#E07A5F' -draw 'roundrectangle 16,48 496,208 30,30' \
  -fill '#F4F1DE' -font /usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf -pointsize 52 \
  -gravity center -annotate +0+0 'Velto Demo' \
  -depth 8 -strip -define png:exclude-chunks=date,time splash_demo.png

# The coin lying in the hall, 48 x 48: a gold disc with a rim and a raised star, the icon the
# inventory shows in its slot.
convert -size 48x48 xc:none -fill '#C9A227' -stroke '#7A5C12' -strokewidth 3 -draw 'circle 24,24 24,3' \
  -stroke none -fill '#F2CC8F' -draw 'polygon 24,11 27,20 36,20 29,26 32,35 24,29 16,35 19,26 12,20 21,20' \
  -depth 8 -strip -define png:exclude-chunks=date,time coin.png

# The garden's lamp, 80 x 160: a brass post under a pale shade; its 240 x 240 radial glow,
# warm at the middle and clear at the edge; the lamp switch's two faces, 64 x 64 (lever down
# and off, lever up and lit); and the door, 120 x 200.
convert -size 80x160 xc:none -fill '#3A2618' -draw 'rectangle 34,60 45,150' \
  -draw 'roundrectangle 18,146 61,157 4,4' \
  -fill '#F4F1DE' -stroke '#C9A227' -strokewidth 3 -draw 'polygon 12,62 68,62 56,6 24,6' \
  -depth 8 -strip -define png:exclude-chunks=date,time lamp.png
convert -size 240x240 radial-gradient:'#FFE9A8'-none \
  -depth 8 -strip -define png:exclude-chunks=date,time lamp_glow.png
convert -size 64x64 xc:none -fill '#2B2D42' -stroke '#8D99AE' -strokewidth 3 -draw 'roundrectangle 2,2 61,61 10,10' \
  -stroke none -fill '#8D99AE' -draw 'rectangle 28,30 35,52' -fill '#E07A5F' -draw 'circle 32,52 32,44' \
  -depth 8 -strip -define png:exclude-chunks=date,time switch_off.png
convert -size 64x64 xc:none -fill '#2B2D42' -stroke '#F2CC8F' -strokewidth 3 -draw 'roundrectangle 2,2 61,61 10,10' \
  -stroke none -fill '#F2CC8F' -draw 'rectangle 28,12 35,34' -fill '#81B29A' -draw 'circle 32,12 32,4' \
  -depth 8 -strip -define png:exclude-chunks=date,time switch_on.png
convert -size 120x200 xc:none -fill '#6B4226' -stroke '#3A2618' -strokewidth 4 \
  -draw 'roundrectangle 2,2 117,197 30,30' -stroke '#3A2618' -strokewidth 2 \
  -draw 'line 60,10 60,190' -stroke none -fill '#C9A227' -draw 'circle 92,110 92,102' \
  -depth 8 -strip -define png:exclude-chunks=date,time door.png

# The garden's drawer, 120 x 80: a wooden chest with one drawer and a brass knob; its close-up,
# 480 x 320: the drawer pulled open, dark inside, with a folded cloth; the item lying in it,
# 112 x 48: a brass key; and the close-up's close button, 48 x 48, dim and lit.
convert -size 120x80 xc:none -fill '#6B4226' -stroke '#3A2618' -strokewidth 3 \
  -draw 'roundrectangle 2,2 117,77 8,8' -fill '#8B5A2B' -draw 'rectangle 14,20 105,60' \
  -stroke none -fill '#C9A227' -draw 'circle 60,40 60,34' \
  -depth 8 -strip -define png:exclude-chunks=date,time drawer.png
convert -size 480x320 xc:'#6B4226' -fill '#8B5A2B' -stroke '#3A2618' -strokewidth 6 \
  -draw 'rectangle 20,20 459,299' -fill '#2A1A10' -strokewidth 4 -draw 'rectangle 50,50 429,269' \
  -stroke none -fill '#81B29A' -draw 'polygon 70,240 200,200 260,250 120,262' \
  -fill '#C9A227' -draw 'circle 240,290 240,282' \
  -depth 8 -strip -define png:exclude-chunks=date,time drawer_closeup.png
convert -size 112x48 xc:none -fill '#C9A227' -stroke '#7A5C12' -strokewidth 3 -draw 'circle 24,24 24,6' \
  -draw 'rectangle 40,20 104,28' -draw 'rectangle 84,28 92,40' -draw 'rectangle 96,28 104,36' \
  -stroke none -fill none -stroke '#7A5C12' -strokewidth 3 -draw 'circle 24,24 24,16' \
  -depth 8 -strip -define png:exclude-chunks=date,time closeup_key.png
convert -size 48x48 xc:none -fill '#2B2D42' -stroke '#8D99AE' -strokewidth 3 -draw 'circle 24,24 24,3' \
  -stroke '#EDF2F4' -strokewidth 5 -draw 'line 15,15 33,33' -draw 'line 33,15 15,33' \
  -depth 8 -strip -define png:exclude-chunks=date,time close_button.png
convert -size 48x48 xc:none -fill '#E07A5F' -stroke '#F2CC8F' -strokewidth 3 -draw 'circle 24,24 24,3' \
  -stroke '#FFFFFF' -strokewidth 5 -draw 'line 15,15 33,33' -draw 'line 33,15 15,33' \
  -depth 8 -strip -define png:exclude-chunks=date,time close_button_lit.png

# The garden's map: its thumbnail, 96 x 72, and the map it pops up, 480 x 360: parchment with
# the garden's path leading to the hall.
convert -size 480x360 xc:'#F2E2B6' -fill none -stroke '#8C6A3A' -strokewidth 8 -draw 'rectangle 4,4 475,355' \
  -stroke '#3B5E24' -strokewidth 6 -draw 'ellipse 140,220 80,60 0,360' \
  -stroke '#8B5A2B' -strokewidth 10 -draw 'line 140,220 360,120' \
  -stroke none -fill '#6B4226' -draw 'rectangle 340,90 400,150' \
  -fill '#E07A5F' -draw 'circle 140,220 140,206' \
  -depth 8 -strip -define png:exclude-chunks=date,time map.png
convert map.png -resize 96x72 -depth 8 -strip -define png:exclude-chunks=date,time map_thumb.png
# The thumbnail's over look for the map button: the same, brightened.
convert map_thumb.png -modulate 125 -depth 8 -strip -define png:exclude-chunks=date,time map_thumb_over.png

# The travel map's pieces, drawn over the map: the garden, 120 x 90, and the hall, 80 x 80, in
# each state (normal, grey while out of reach, available once reachable, locked) with their
# hover pictures; the you-are-here pin, 24 x 32; the action marker, 24 x 24; the available
# marker of the road, 20 x 20; and the road from the garden to the hall, over the whole map.
convert -size 120x90 xc:none -fill '#5B8C3A' -stroke '#2E4A1C' -strokewidth 4 -draw 'ellipse 60,45 56,41 0,360' \
  -depth 8 -strip -define png:exclude-chunks=date,time map_garden.png
convert -size 120x90 xc:none -fill '#FFF4C2A0' -draw 'ellipse 60,45 58,43 0,360' \
  -depth 8 -strip -define png:exclude-chunks=date,time map_garden_over.png
convert -size 80x80 xc:none -fill '#6B4226' -stroke '#3A2414' -strokewidth 3 \
  -draw 'rectangle 12,36 68,76' -draw 'polygon 4,38 40,6 76,38' \
  -depth 8 -strip -define png:exclude-chunks=date,time map_hall.png
convert -size 80x80 xc:none -fill '#9A9A9A' -stroke '#5A5A5A' -strokewidth 3 \
  -draw 'rectangle 12,36 68,76' -draw 'polygon 4,38 40,6 76,38' \
  -depth 8 -strip -define png:exclude-chunks=date,time map_hall_grey.png
convert -size 80x80 xc:none -fill '#C99A5B' -stroke '#F2CC8F' -strokewidth 3 \
  -draw 'rectangle 12,36 68,76' -draw 'polygon 4,38 40,6 76,38' \
  -depth 8 -strip -define png:exclude-chunks=date,time map_hall_available.png
convert -size 80x80 xc:none -fill '#3A2A1E' -stroke '#1E140C' -strokewidth 3 \
  -draw 'rectangle 12,36 68,76' -draw 'polygon 4,38 40,6 76,38' \
  -stroke '#C0392B' -strokewidth 6 -draw 'line 24,44 56,72' -draw 'line 56,44 24,72' \
  -depth 8 -strip -define png:exclude-chunks=date,time map_hall_locked.png
convert -size 80x80 xc:none -fill '#FFF4C2A0' -draw 'rectangle 10,34 70,78' -draw 'polygon 2,38 40,4 78,38' \
  -depth 8 -strip -define png:exclude-chunks=date,time map_hall_over.png
convert -size 24x32 xc:none -fill '#D62828' -stroke '#6A040F' -strokewidth 2 \
  -draw 'polygon 3,12 12,31 21,12' -draw 'circle 12,11 12,2' -fill '#FFFFFF' -stroke none -draw 'circle 12,11 12,7' \
  -depth 8 -strip -define png:exclude-chunks=date,time map_here.png
convert -size 24x24 xc:none -fill '#F6D55C' -stroke '#8C6A00' -strokewidth 2 -draw 'circle 12,12 12,2' \
  -fill '#2B2D42' -stroke none -draw 'rectangle 10,5 14,14' -draw 'rectangle 10,17 14,20' \
  -depth 8 -strip -define png:exclude-chunks=date,time map_action.png
convert -size 20x20 xc:none -fill '#FFFFFF' -stroke '#2E4A1C' -strokewidth 2 -draw 'circle 10,10 10,2' \
  -fill '#3FA34D' -stroke none -draw 'circle 10,10 10,6' \
  -depth 8 -strip -define png:exclude-chunks=date,time map_available.png
convert -size 480x360 xc:none -stroke '#5C3B12' -strokewidth 16 -draw 'line 190,200 336,136' \
  -stroke '#D9A441' -strokewidth 10 -draw 'line 190,200 336,136' \
  -depth 8 -strip -define png:exclude-chunks=date,time road.png
# The map's objective flag over the hall, 20 x 28, shown while the hall holds something to do.
convert -size 20x28 xc:none -stroke '#3A2414' -strokewidth 2 -draw 'line 3,2 3,27' \
  -stroke none -fill '#2E86AB' -draw 'polygon 4,3 19,8 4,14' \
  -depth 8 -strip -define png:exclude-chunks=date,time map_objective.png

# The hall's two item boxes: a stone pedestal, 96 x 64, that takes the coin on its top, and a
# brass keyhole plate, 48 x 64, that takes only a key.
convert -size 96x64 xc:none -fill '#8D8D8D' -stroke '#4A4A4A' -strokewidth 3 \
  -draw 'rectangle 4,8 91,20' -draw 'rectangle 20,20 75,52' -draw 'rectangle 10,52 85,61' \
  -depth 8 -strip -define png:exclude-chunks=date,time pedestal.png
convert -size 48x64 xc:none -fill '#C9A227' -stroke '#7A5C12' -strokewidth 3 \
  -draw 'roundrectangle 2,2 45,61 10,10' -stroke none -fill '#2B2D42' -draw 'circle 24,24 24,16' \
  -draw 'polygon 20,28 28,28 31,50 17,50' \
  -depth 8 -strip -define png:exclude-chunks=date,time keyhole.png

# The hall's chest puzzle. The chest, 160 x 100, closed and open (the lid raised, dark
# inside); the hall's door, 160 x 340, closed and swung open onto the dark doorway; and the
# painting, 160 x 120: a framed portrait.
convert -size 160x100 xc:none -fill '#7A4A24' -stroke '#3A2618' -strokewidth 4 \
  -draw 'roundrectangle 3,30 156,97 8,8' -fill '#8B5A2B' -draw 'roundrectangle 3,6 156,36 14,14' \
  -stroke none -fill '#C9A227' -draw 'rectangle 70,28 89,48' -fill '#2B2D42' -draw 'circle 80,38 80,34' \
  -fill '#C9A227' -draw 'rectangle 14,40 22,92' -draw 'rectangle 137,40 145,92' \
  -depth 8 -strip -define png:exclude-chunks=date,time chest.png
convert -size 160x100 xc:none -fill '#5A3418' -stroke '#3A2618' -strokewidth 4 \
  -draw 'polygon 12,4 148,4 156,30 3,30' -fill '#7A4A24' -draw 'roundrectangle 3,30 156,97 8,8' \
  -stroke none -fill '#1E120A' -draw 'rectangle 12,34 147,54' \
  -fill '#C9A227' -draw 'rectangle 14,56 22,92' -draw 'rectangle 137,56 145,92' \
  -depth 8 -strip -define png:exclude-chunks=date,time chest_open.png
convert -size 160x340 xc:none -fill '#6B4226' -stroke '#3A2618' -strokewidth 4 \
  -draw 'rectangle 2,2 157,337' -strokewidth 3 -draw 'rectangle 20,24 139,150' -draw 'rectangle 20,180 139,316' \
  -stroke none -fill '#C9A227' -draw 'circle 130,170 130,161' \
  -depth 8 -strip -define png:exclude-chunks=date,time hall_door.png
convert -size 160x340 xc:none -fill '#6B4226' -stroke '#3A2618' -strokewidth 4 \
  -draw 'polygon 2,2 34,26 34,314 2,337' -stroke none -fill '#C9A227' -draw 'circle 26,170 26,164' \
  -depth 8 -strip -define png:exclude-chunks=date,time hall_door_open.png
convert -size 160x120 xc:'#C9A227' -fill '#7A5C12' -draw 'rectangle 6,6 153,113' \
  -fill '#1C2541' -draw 'rectangle 14,14 145,105' \
  -fill '#F2CC8F' -draw 'ellipse 80,52 22,28 0,360' -fill '#81B29A' -draw 'ellipse 80,110 46,34 180,360' \
  -depth 8 -strip -define png:exclude-chunks=date,time painting.png
# The garden's gardener, 100 x 170: straw hat, green smock and a rake. Beside him his talk
# button, 100 x 36; the talk's panel, 440 x 230, and its option button, 400 x 40.
convert -size 100x170 xc:none \
  -fill '#8B5A2B' -draw 'rectangle 84,20 89,168' -draw 'rectangle 72,14 100,20' \
  -fill '#F1C27D' -draw 'circle 44,40 44,20' \
  -fill '#E9C46A' -stroke '#A07C2C' -strokewidth 2 -draw 'ellipse 44,24 34,8 0,360' -draw 'ellipse 44,16 16,10 180,360' \
  -stroke none -fill '#2A9D8F' -draw 'polygon 20,64 68,64 76,140 12,140' \
  -fill '#F1C27D' -draw 'circle 80,96 80,88' \
  -fill '#264653' -draw 'rectangle 20,140 38,166' -draw 'rectangle 50,140 68,166' \
  -depth 8 -strip -define png:exclude-chunks=date,time gardener.png
convert -size 100x36 xc:none -fill '#2E3B63' -stroke '#C9A227' -strokewidth 2 \
  -draw 'roundrectangle 1,1 98,34 10,10' \
  -depth 8 -strip -define png:exclude-chunks=date,time talk_button.png
# The talk button's looks under the pointer and pressed.
convert -size 100x36 xc:none -fill '#46588F' -stroke '#F2D16B' -strokewidth 2 \
  -draw 'roundrectangle 1,1 98,34 10,10' \
  -depth 8 -strip -define png:exclude-chunks=date,time talk_button_over.png
convert -size 100x36 xc:none -fill '#1B2440' -stroke '#F2D16B' -strokewidth 2 \
  -draw 'roundrectangle 2,3 97,34 10,10' \
  -depth 8 -strip -define png:exclude-chunks=date,time talk_button_press.png
convert -size 440x230 xc:none -fill '#1C2541D8' -stroke '#F4F1DE' -strokewidth 3 \
  -draw 'roundrectangle 2,2 437,227 16,16' \
  -depth 8 -strip -define png:exclude-chunks=date,time dialog_panel.png
convert -size 400x40 xc:none -fill '#3A506B' -stroke '#8D99AE' -strokewidth 2 \
  -draw 'roundrectangle 1,1 398,38 8,8' \
  -depth 8 -strip -define png:exclude-chunks=date,time dialog_option.png

# The garden wall's stone plate, 256 x 144, for charcoal rubbing: the bare stone (the back),
# the same stone rubbed dark with its carved number "47" standing out light (the front), and
# the 1-bit BMP hit map of the plate's face, where rubbing counts; the gold frame that shows
# once it is rubbed, 272 x 160; the charcoal stick, 72 x 18; its dust, 32 x 32; and the
# plate's lamp, 32 x 48, dark and lit.
plate_font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
convert -size 256x144 xc:none -fill '#8D8D8D' -stroke '#4A4A4A' -strokewidth 4 \
  -draw 'roundrectangle 2,2 253,141 14,14' -fill '#A8A49C' -stroke '#6E6A62' -strokewidth 2 \
  -draw 'roundrectangle 12,12 243,131 10,10' \
  -depth 8 -strip -define png:exclude-chunks=date,time plate_stone.png
convert -size 256x144 xc:none -fill '#8D8D8D' -stroke '#4A4A4A' -strokewidth 4 \
  -draw 'roundrectangle 2,2 253,141 14,14' -fill '#2B2B2B' -stroke '#6E6A62' -strokewidth 2 \
  -draw 'roundrectangle 12,12 243,131 10,10' -stroke none -fill '#E4DFD2' -font "$plate_font" -pointsize 104 \
  -annotate +52+110 '4' -annotate +136+110 '7' \
  -depth 8 -strip -define png:exclude-chunks=date,time plate_number.png
convert -size 256x144 xc:black -fill white -draw 'roundrectangle 12,12 243,131 10,10' \
  -type bilevel BMP3:plate_hitmap.bmp
convert -size 272x160 xc:none -fill none -stroke '#F2CC8F' -strokewidth 6 -draw 'roundrectangle 3,3 268,156 18,18' \
  -depth 8 -strip -define png:exclude-chunks=date,time plate_done.png
convert -size 72x18 xc:none -fill '#1A1A1A' -stroke '#050505' -strokewidth 2 -draw 'roundrectangle 1,1 70,16 7,7' \
  -stroke none -fill '#4A4A4A' -draw 'rectangle 8,4 60,6' \
  -depth 8 -strip -define png:exclude-chunks=date,time charcoal_stick.png
convert -size 32x32 xc:none -fill '#3A3A3A99' -draw 'circle 10,12 10,8' -draw 'circle 20,18 20,15' \
  -draw 'circle 14,24 14,22' -draw 'circle 24,8 24,6' \
  -depth 8 -strip -define png:exclude-chunks=date,time charcoal_dust.png
# The garden's dusk: a blue veil of a third, stretched over the scene.
convert -size 8x8 xc:'#1A1A4D55' -depth 8 -strip -define png:exclude-chunks=date,time dusk.png
convert -size 32x48 xc:none -fill '#7A5C12' -draw 'rectangle 10,34 21,46' \
  -fill '#3A3F4A' -stroke '#1C2541' -strokewidth 2 -draw 'circle 16,18 16,3' \
  -depth 8 -strip -define png:exclude-chunks=date,time digit_lamp.png
convert -size 32x48 xc:none -fill '#7A5C12' -draw 'rectangle 10,34 21,46' \
  -fill '#FFE08A' -stroke '#F2CC8F' -strokewidth 2 -draw 'circle 16,18 16,3' \
  -stroke none -fill '#FFFFFF' -draw 'circle 12,13 12,10' \
  -depth 8 -strip -define png:exclude-chunks=date,time digit_lamp_lit.png

# The garden's tap, 56 x 72: a pipe out of the ground with its spout to the right and a red
# wheel on top; the hose's nozzle, 48 x 28, its hose end at the left; the hose itself, a
# strip texture 64 x 16 (along the hose, then across it); the bucket, 80 x 80, empty and full.
convert -size 56x72 xc:none -fill '#8D99AE' -stroke '#4A4E69' -strokewidth 2 \
  -draw 'rectangle 10,20 26,71' -draw 'rectangle 10,14 52,30' \
  -fill '#C0392B' -stroke '#7B241C' -draw 'circle 18,8 18,2' \
  -depth 8 -strip -define png:exclude-chunks=date,time tap.png
convert -size 48x28 xc:none -fill '#C9A227' -stroke '#7A5C12' -strokewidth 2 \
  -draw 'rectangle 1,7 16,20' -draw 'polygon 16,4 46,10 46,17 16,23' \
  -depth 8 -strip -define png:exclude-chunks=date,time nozzle.png
convert -size 64x8 gradient:'#1E5128'-'#6BBF59' \( -size 64x8 gradient:'#6BBF59'-'#1E5128' \) -append \
  -fill '#2F6B2F' -draw 'rectangle 30,0 33,15' \
  -depth 8 -strip -define png:exclude-chunks=date,time hose.png
convert -size 80x80 xc:none -fill '#A8B2BD' -stroke '#4A4E69' -strokewidth 3 \
  -draw 'polygon 6,14 74,14 66,77 14,77' -fill none -draw 'ellipse 40,14 34,8 0,360' \
  -depth 8 -strip -define png:exclude-chunks=date,time bucket.png
convert -size 80x80 xc:none -fill '#A8B2BD' -stroke '#4A4E69' -strokewidth 3 \
  -draw 'polygon 6,14 74,14 66,77 14,77' -fill '#3D85C6' -draw 'ellipse 40,14 34,8 0,360' \
  -stroke none -fill '#9FC5E8' -draw 'ellipse 30,12 10,3 0,360' \
  -depth 8 -strip -define png:exclude-chunks=date,time bucket_full.png

# The background of the HUD's cursor text, 64 x 32: a dark rounded box with a light edge,
# stretched behind the text.
convert -size 64x32 xc:none -fill '#14182B' -stroke '#8D99AE' -strokewidth 2 \
  -draw 'roundrectangle 1,1 62,30 10,10' \
  -depth 8 -strip -define png:exclude-chunks=date,time PNG32:cursor_text_back.png

# The garden's two hedge trees: a trunk, 24 x 120, and a crown of foliage, 160 x 128, that
# sways on its own above the trunk; and the hall's lantern, 64 x 176, hanging by its chain
# from the ceiling, which swings about the chain's top.
convert -size 24x120 xc:none -fill '#6B4226' -stroke '#3A2618' -strokewidth 2 \
  -draw 'polygon 6,0 18,0 21,119 3,119' \
  -depth 8 -strip -define png:exclude-chunks=date,time tree_trunk.png
convert -size 160x128 xc:none -fill '#2E6B2E' -stroke '#1E4620' -strokewidth 3 \
  -draw 'circle 52,76 52,30' -draw 'circle 108,76 108,30' -draw 'circle 80,50 80,4' \
  -stroke none -fill '#3F8A3A' -draw 'circle 70,44 70,24' -draw 'circle 112,70 112,54' \
  -depth 8 -strip -define png:exclude-chunks=date,time tree_foliage.png
convert -size 64x176 xc:none -fill none -stroke '#3A2618' -strokewidth 3 -draw 'line 32,0 32,70' \
  -fill '#3A2618' -stroke none -draw 'polygon 18,70 46,70 52,82 12,82' \
  -fill '#FFE08A' -stroke '#3A2618' -strokewidth 3 -draw 'polygon 14,82 50,82 46,156 18,156' \
  -stroke '#3A2618' -strokewidth 2 -draw 'line 32,82 32,156' \
  -fill '#3A2618' -stroke none -draw 'rectangle 10,156 54,168' \
  -depth 8 -strip -define png:exclude-chunks=date,time lantern.png

# The hall's mantelpiece, 260 x 24, a stone shelf on the right wall; and the candle that stands
# on it, 100 x 100 in both its states: a cream candle in a brass holder, unlit, then lit with a
# flame and a glow.
convert -size 260x24 xc:none -fill '#9A8F84' -stroke '#4A4038' -strokewidth 3 \
  -draw 'rectangle 1,1 258,14' -draw 'rectangle 14,14 245,22' \
  -depth 8 -strip -define png:exclude-chunks=date,time mantel.png
convert -size 100x100 xc:none -fill '#F4EBD0' -stroke '#8C7A5B' -strokewidth 2 \
  -draw 'rectangle 40,30 59,86' -stroke '#3A2618' -strokewidth 2 -draw 'line 50,30 50,22' \
  -fill '#C9A227' -stroke '#7A5C12' -strokewidth 2 -draw 'ellipse 50,90 26,7 0,360' \
  -depth 8 -strip -define png:exclude-chunks=date,time candle.png
convert -size 100x100 xc:none -fill '#FFE08A60' -stroke none -draw 'circle 50,16 50,0' \
  -fill '#F4EBD0' -stroke '#8C7A5B' -strokewidth 2 -draw 'rectangle 40,30 59,86' \
  -stroke '#3A2618' -strokewidth 2 -draw 'line 50,30 50,22' \
  -fill '#F6A623' -stroke '#E07A1F' -strokewidth 1 -draw 'ellipse 50,16 6,10 0,360' \
  -fill '#C9A227' -stroke '#7A5C12' -strokewidth 2 -draw 'ellipse 50,90 26,7 0,360' \
  -depth 8 -strip -define png:exclude-chunks=date,time candle_lit.png
# The hall's window on the left wall, 72 x 108, that the candle flies in through: a dark frame
# and a cross of glazing bars around clear panes; the evening sky behind them, 60 x 96, with the
# clouds that drift across it, 40 x 16.
convert -size 72x108 xc:none -fill '#4A3424' -draw 'rectangle 0,0 71,5' -draw 'rectangle 0,102 71,107' \
  -draw 'rectangle 0,0 5,107' -draw 'rectangle 66,0 71,107' \
  -draw 'rectangle 33,6 38,101' -draw 'rectangle 6,50 65,55' \
  -depth 8 -strip -define png:exclude-chunks=date,time PNG32:hall_window.png
convert -size 60x96 xc:'#7FA7C9' -depth 8 -strip -define png:exclude-chunks=date,time hall_sky.png
convert -size 40x16 xc:none -fill '#F4F6F8' -draw 'ellipse 20,9 19,6 0,360' -draw 'ellipse 14,6 9,5 0,360' \
  -draw 'ellipse 26,5 8,5 0,360' -depth 8 -strip -define png:exclude-chunks=date,time PNG32:cloud.png
# The hall window's curtain, 88 x 64: red cloth in folds under a rail.
convert -size 88x64 xc:'#9B2335' -fill '#7A1A29' -draw 'rectangle 14,0 20,63' -draw 'rectangle 36,0 42,63' \
  -draw 'rectangle 58,0 64,63' -draw 'rectangle 80,0 86,63' -fill '#5A3A1A' -draw 'rectangle 0,0 87,5' \
  -depth 8 -strip -define png:exclude-chunks=date,time hall_curtain.png
# The hall's banner, 90 x 60: blue with a gold band and a star.
convert -size 90x60 xc:'#23407A' -fill '#E0B040' -draw 'rectangle 0,24 89,34' -draw 'circle 45,29 45,20' \
  -depth 8 -strip -define png:exclude-chunks=date,time banner.png
# The garden's flag, 72 x 44: green over white, a red band between.
convert -size 72x44 xc:'#2E7D32' -fill white -draw 'rectangle 0,22 71,43' -fill '#C62828' -draw 'rectangle 0,18 71,25' \
  -depth 8 -strip -define png:exclude-chunks=date,time flag.png
# The flag's pole, 6 x 120.
convert -size 6x120 xc:'#6D4C41' -depth 8 -strip -define png:exclude-chunks=date,time flag_pole.png
# The attic, a hidden-object room at the design size: plank walls under a roof whose rafters
# and tie beam cross the picture, a round gable window and a floor of boards. Its ten items,
# each with a 1-bit BMP hit map made from its alpha (white where it is opaque): a key, 48 x 24;
# a candle, 24 x 64, its wax as wide as the picture; a cup, 40 x 36; a book, 56 x 40; a bell,
# 44 x 48; a feather, 24 x 56; spectacles, 64 x 24; an apple, 36 x 40; and a clock, 48 x 56.
# The hall's ceiling hatch into the attic, 112 x 56.
convert -size 1024x768 xc:'#5A3E2B' \
  -fill '#4A3222' -draw 'rectangle 0,0 1023,40' \
  -stroke '#3E2A1C' -strokewidth 2 \
  -draw 'line 128,0 128,560' -draw 'line 256,0 256,560' -draw 'line 384,0 384,560' \
  -draw 'line 640,0 640,560' -draw 'line 768,0 768,560' -draw 'line 896,0 896,560' \
  -stroke none -fill '#2E1F14' -draw 'polygon 0,0 512,0 0,300' -draw 'polygon 1023,0 512,0 1023,300' \
  -fill '#6E4A2E' -stroke '#2E1F14' -strokewidth 3 \
  -draw 'polygon 0,300 512,0 540,0 0,330' -draw 'polygon 1023,300 512,0 484,0 1023,330' \
  -draw 'rectangle 0,236 1023,258' -draw 'rectangle 150,258 170,560' -draw 'rectangle 854,258 874,560' \
  -fill '#9FC5E8' -stroke '#3E2A1C' -strokewidth 6 -draw 'circle 512,150 512,92' \
  -stroke '#3E2A1C' -strokewidth 4 -draw 'line 512,92 512,208' -draw 'line 454,150 570,150' \
  -stroke none -fill '#7A5230' -draw 'rectangle 0,560 1023,767' \
  -stroke '#4A3222' -strokewidth 2 \
  -draw 'line 0,600 1023,600' -draw 'line 0,650 1023,650' -draw 'line 0,710 1023,710' \
  -draw 'line 300,560 300,600' -draw 'line 700,600 700,650' -draw 'line 420,650 420,710' \
  -depth 8 -strip -define png:exclude-chunks=date,time attic.png
convert -size 48x24 xc:none -fill '#C9A227' -stroke '#7A5C12' -strokewidth 2 \
  -draw 'circle 11,12 11,3' -draw 'rectangle 19,10 46,14' -draw 'rectangle 36,14 40,21' -draw 'rectangle 42,14 46,19' \
  -fill none -draw 'circle 11,12 11,7' \
  -depth 8 -strip -define png:exclude-chunks=date,time PNG32:attic_key.png
convert -size 24x64 xc:none -fill '#F4F1DE' -stroke '#B8B08D' -strokewidth 2 -draw 'rectangle 1,18 22,63' \
  -stroke none -fill '#3A2618' -draw 'rectangle 11,12 12,18' \
  -fill '#FFB703' -draw 'ellipse 12,8 5,8 0,360' -fill '#FFF3B0' -draw 'ellipse 12,10 2,4 0,360' \
  -depth 8 -strip -define png:exclude-chunks=date,time PNG32:attic_candle.png
convert -size 40x36 xc:none -fill '#E07A5F' -stroke '#7B2D26' -strokewidth 2 \
  -draw 'polygon 2,4 30,4 27,34 5,34' -fill none -strokewidth 4 -draw 'ellipse 31,18 7,8 270,90' \
  -depth 8 -strip -define png:exclude-chunks=date,time PNG32:attic_cup.png
convert -size 56x40 xc:none -fill '#1E5128' -stroke '#0B2713' -strokewidth 2 -draw 'rectangle 1,4 54,38' \
  -fill '#F4F1DE' -stroke none -draw 'rectangle 6,30 54,35' -fill '#C9A227' -draw 'rectangle 12,12 40,16' \
  -depth 8 -strip -define png:exclude-chunks=date,time PNG32:attic_book.png
convert -size 44x48 xc:none -fill '#C9A227' -stroke '#7A5C12' -strokewidth 2 \
  -draw 'rectangle 19,1 24,8' -draw 'polygon 10,10 34,10 40,40 4,40' -draw 'rectangle 2,38 41,43' \
  -fill '#7A5C12' -draw 'circle 22,44 22,41' \
  -depth 8 -strip -define png:exclude-chunks=date,time PNG32:attic_bell.png
convert -size 24x56 xc:none -fill '#EDF2F4' -stroke '#8D99AE' -strokewidth 1 \
  -draw 'ellipse 12,22 9,21 0,360' -stroke '#5C677D' -strokewidth 2 -draw 'line 12,4 12,55' \
  -depth 8 -strip -define png:exclude-chunks=date,time PNG32:attic_feather.png
convert -size 64x24 xc:none -fill '#9FC5E880' -stroke '#1C2541' -strokewidth 3 \
  -draw 'circle 16,14 16,4' -draw 'circle 48,14 48,4' -fill none -draw 'line 26,12 38,12' \
  -draw 'line 6,12 1,6' -draw 'line 58,12 63,6' \
  -depth 8 -strip -define png:exclude-chunks=date,time PNG32:attic_spectacles.png
convert -size 36x40 xc:none -fill '#C0392B' -stroke '#7B241C' -strokewidth 2 -draw 'circle 18,23 18,6' \
  -stroke '#3A2618' -strokewidth 3 -draw 'line 18,8 21,1' -stroke none -fill '#5B8C3A' -draw 'ellipse 26,5 6,3 0,360' \
  -depth 8 -strip -define png:exclude-chunks=date,time PNG32:attic_apple.png
convert -size 48x56 xc:none -fill '#6B4226' -stroke '#3A2618' -strokewidth 2 -draw 'roundrectangle 1,1 46,54 6,6' \
  -fill '#F4F1DE' -draw 'circle 24,22 24,6' -stroke '#1C2541' -strokewidth 2 \
  -draw 'line 24,22 24,11' -draw 'line 24,22 32,25' -fill '#C9A227' -stroke none -draw 'circle 24,45 24,41' \
  -depth 8 -strip -define png:exclude-chunks=date,time PNG32:attic_clock.png
# The attic's cupboard in its top right corner, 128 x 160: a frame round a dark inside with a
# shelf, and its two sliding doors, 64 x 160 each, with a sunk panel and a knob.
convert -size 128x160 xc:'#6B4226' -fill '#1E130B' -draw 'rectangle 8,8 119,151' \
  -fill '#4A2E1A' -draw 'rectangle 8,78 119,83' \
  -depth 8 -strip -define png:exclude-chunks=date,time attic_cupboard.png
convert -size 64x160 xc:'#8B5A2B' -stroke '#5A3A1C' -strokewidth 3 -fill '#7A4E24' -draw 'rectangle 10,12 53,147' \
  -stroke none -fill '#C9A227' -draw 'circle 32,80 32,75' \
  -depth 8 -strip -define png:exclude-chunks=date,time attic_cupboard_door.png
for item in key candle cup book bell feather spectacles apple clock; do
  convert attic_$item.png -alpha extract -threshold 50% -type bilevel BMP3:attic_${item}_hitmap.bmp
done
# The silhouettes the list's sonar shows while the pointer rests on a name: each listed item's
# picture in one dark ink, its alpha kept.
for item in key candle cup book bell apple; do
  convert attic_$item.png -fill '#10141C' -colorize 100 \
    -depth 8 -strip -define png:exclude-chunks=date,time PNG32:attic_${item}_hint.png
done
convert -size 112x56 xc:none -fill '#3A2618' -stroke '#2E1F14' -strokewidth 3 -draw 'rectangle 1,1 110,54' \
  -fill '#6E4A2E' -draw 'rectangle 8,8 103,47' -stroke '#4A3222' -strokewidth 2 \
  -draw 'line 40,8 40,47' -draw 'line 72,8 72,47' -fill '#C9A227' -stroke '#7A5C12' -draw 'circle 56,40 56,36' \
  -depth 8 -strip -define png:exclude-chunks=date,time PNG32:attic_hatch.png
# The attic's item list along the bottom, 1024 x 100: a dark shelf board under a brass rim,
# tall enough for three lines of names below the rim.
convert -size 1024x100 xc:'#2B1D14' -fill '#C9A227' -draw 'rectangle 0,0 1023,3' \
  -fill '#3A2618' -draw 'rectangle 0,94 1023,99' \
  -depth 8 -strip -define png:exclude-chunks=date,time attic_list.png
# The stroke that crosses a found name out in the attic's list: red ink, stretched to the name.
convert -size 8x2 xc:'#B8402E' -depth 8 -strip -define png:exclude-chunks=date,time attic_stroke.png
# The HUD's hint button, 40 x 40: an oil lamp on a dark disc, up, over (lit flame, gold edge)
# and down (pressed darker); and the 48 x 48 ring around it that fills while it recharges.
hint_lamp() {
  local disc=$1 edge=$2 flame=$3 name=$4
  convert -size 40x40 xc:none -fill "$disc" -stroke "$edge" -strokewidth 2 -draw 'circle 20,20 20,2' \
    -stroke none -fill '#C9A227' -draw 'ellipse 20,27 10,5 0,360' -draw 'rectangle 17,30 23,33' \
    -fill "$flame" -draw 'polygon 20,8 24,18 20,22 16,18' \
    -depth 8 -strip -define png:exclude-chunks=date,time "$name"
}
hint_lamp '#2B2D42' '#8D99AE' '#F2CC8F' hint_up.png
hint_lamp '#3D405B' '#F2CC8F' '#FFE08A' hint_over.png
hint_lamp '#14182B' '#C9A227' '#E07A5F' hint_pressed.png
convert -size 48x48 xc:none -fill none -stroke '#F2CC8F' -strokewidth 3 -draw 'circle 24,24 24,3' \
  -depth 8 -strip -define png:exclude-chunks=date,time hint_ring.png
# The hint's gold ring, 64 x 64, that flies from the lamp and pulses on what to do next.
convert -size 64x64 xc:none -fill none -stroke '#C9A227' -strokewidth 6 -draw 'circle 32,32 32,6' \
  -stroke '#FFE08A' -strokewidth 2 -draw 'circle 32,32 32,6' \
  -depth 8 -strip -define png:exclude-chunks=date,time hint_gold_ring.png
# The HUD's lantern, 24 x 40: a dark frame with its glass unlit, and the glass aglow laid over it.
convert -size 24x40 xc:none -fill '#3A2618' -draw 'rectangle 9,0 15,3' -draw 'rectangle 2,4 21,7' \
  -draw 'rectangle 2,34 21,39' -fill '#1E2433' -stroke '#8D99AE' -strokewidth 1 -draw 'rectangle 4,8 19,33' \
  -depth 8 -strip -define png:exclude-chunks=date,time hud_lantern.png
convert -size 24x40 xc:none -fill '#FFD166' -draw 'rectangle 5,9 18,32' -fill '#FFF3B0' -draw 'ellipse 11.5,22 3,6 0,360' \
  -depth 8 -strip -define png:exclude-chunks=date,time hud_lantern_lit.png
# The hint compass beside the lamp: a round frame, 48 x 48, and its arrow, 12 x 36, pointing
# up from its middle; and the glimmer's sparkle, a four-pointed star of 32 x 32.
convert -size 48x48 xc:none -fill '#2B2D42' -stroke '#C9A227' -strokewidth 3 -draw 'circle 24,24 24,3' \
  -depth 8 -strip -define png:exclude-chunks=date,time compass_frame.png
convert -size 12x36 xc:none -fill '#E07A5F' -stroke none -draw 'polygon 6,0 12,18 0,18' \
  -fill '#F4F1DE' -draw 'polygon 0,18 12,18 6,36' \
  -depth 8 -strip -define png:exclude-chunks=date,time compass_arrow.png
convert -size 32x32 xc:none -fill '#FFF3B0' -stroke none \
  -draw 'polygon 16,0 19,13 32,16 19,19 16,32 13,19 0,16 13,13' \
  -depth 8 -strip -define png:exclude-chunks=date,time hint_sparkle.png
# A minigame's skip button in the HUD, 120 x 44, up and lit: two arrows pointing on; and the
# bar below it, 120 x 6, that fills while the skip waits.
convert -size 120x44 xc:none -fill '#2E3B63' -stroke '#C9A227' -strokewidth 2 \
  -draw 'roundrectangle 1,1 118,42 12,12' \
  -stroke none -fill '#F4F1DE' -draw 'polygon 40,10 60,22 40,34' -draw 'polygon 62,10 82,22 62,34' \
  -depth 8 -strip -define png:exclude-chunks=date,time mg_skip.png
convert -size 120x44 xc:none -fill '#4A5F9E' -stroke '#F2CC8F' -strokewidth 3 \
  -draw 'roundrectangle 2,2 117,41 12,12' \
  -stroke none -fill '#FFFFFF' -draw 'polygon 40,10 60,22 40,34' -draw 'polygon 62,10 82,22 62,34' \
  -depth 8 -strip -define png:exclude-chunks=date,time mg_skip_over.png
convert -size 120x6 xc:'#F2CC8F' -depth 8 -strip -define png:exclude-chunks=date,time mg_skip_progress.png
# The guidelines button left of it, 44 x 44, up and lit: an open book.
convert -size 44x44 xc:none -fill '#2E3B63' -stroke '#C9A227' -strokewidth 2 \
  -draw 'roundrectangle 1,1 42,42 10,10' \
  -stroke none -fill '#F4F1DE' -draw 'polygon 8,13 21,15 21,33 8,31' -draw 'polygon 23,15 36,13 36,31 23,33' \
  -depth 8 -strip -define png:exclude-chunks=date,time mg_guidelines.png
convert -size 44x44 xc:none -fill '#4A5F9E' -stroke '#F2CC8F' -strokewidth 3 \
  -draw 'roundrectangle 2,2 41,41 10,10' \
  -stroke none -fill '#FFFFFF' -draw 'polygon 8,13 21,15 21,33 8,31' -draw 'polygon 23,15 36,13 36,31 23,33' \
  -depth 8 -strip -define png:exclude-chunks=date,time mg_guidelines_over.png

# The window that presents a newly found item, 300 x 220, in the dialogs' frame; and the
# gardener's letter, 72 x 52: an envelope with its flap and a red seal.
dialog_frame 300 220 item_window.png
convert -size 72x52 xc:none -fill '#F4F1DE' -stroke '#8C7A4A' -strokewidth 2 \
  -draw 'rectangle 1,1 70,50' -fill none -draw 'polyline 1,1 36,30 70,1' \
  -stroke none -fill '#B23A48' -draw 'circle 36,30 36,23' \
  -depth 8 -strip -define png:exclude-chunks=date,time letter.png

# The diary: an open book over the whole screen, and three sketches for the notes' pages.
convert -size 1024x768 xc:'#00000000' \
  -fill '#5A3A22' -draw 'roundrectangle 80,90 944,690 16,16' \
  -fill '#F4ECD8' -draw 'rectangle 100,108 508,672' -draw 'rectangle 516,108 924,672' \
  -stroke '#8C7A4A' -strokewidth 2 -draw 'line 512,108 512,672' \
  -depth 8 -strip -define png:exclude-chunks=date,time diary_book.png
convert -size 300x220 xc:'#F4ECD8' -fill none -stroke '#3B5E24' -strokewidth 4 \
  -draw 'ellipse 90,170 70,40 180,360' -draw 'ellipse 220,175 70,35 180,360' \
  -stroke '#6B4E2E' -draw 'rectangle 120,60 180,170' -draw 'line 150,60 150,170' \
  -depth 8 -strip -define png:exclude-chunks=date,time note_garden.png
convert -size 300x220 xc:'#F4ECD8' -fill none -stroke '#6B4E2E' -strokewidth 4 \
  -draw 'rectangle 40,40 260,200' -draw 'line 40,120 260,120' -draw 'line 150,40 150,200' \
  -stroke '#C9A227' -draw 'circle 150,80 150,66' \
  -depth 8 -strip -define png:exclude-chunks=date,time note_hall.png
convert -size 300x220 xc:'#F4ECD8' -fill none -stroke '#555555' -strokewidth 4 \
  -draw 'roundrectangle 50,50 250,170 10,10' -stroke '#222222' -strokewidth 6 \
  -draw 'line 110,80 110,140' -draw 'line 150,80 190,80' -draw 'line 190,80 150,140' \
  -depth 8 -strip -define png:exclude-chunks=date,time note_stone.png
# The diary's button, 48 x 48: a closed brown book with a clasp, lighter under the pointer and
# darker while pressed; the gold glow behind it, 64 x 64, and the red dot of unread content.
for look in up:'#7A4B2A':'#C9A26B' over:'#94603A':'#E8C88A' pressed:'#5A3A22':'#A8874F'; do
  name=${look%%:*}; rest=${look#*:}; cover=${rest%%:*}; edge=${rest#*:}
  convert -size 48x48 xc:none -fill "$cover" -stroke '#2A180C' -strokewidth 2 \
    -draw 'roundrectangle 8,4 40,44 4,4' -fill '#F4ECD8' -stroke none -draw 'rectangle 38,8 41,40' \
    -fill none -stroke "$edge" -strokewidth 2 -draw 'line 14,12 34,12' -draw 'line 14,36 34,36' \
    -fill "$edge" -stroke none -draw 'rectangle 36,20 44,28' \
    -depth 8 -strip -define png:exclude-chunks=date,time "diary_$name.png"
done
convert -size 64x64 radial-gradient:'#F6D55CFF'-'#F6D55C00' -depth 8 -strip -define png:exclude-chunks=date,time diary_glow.png
convert -size 16x16 xc:none -fill '#D62828' -stroke '#F4F1DE' -strokewidth 2 -draw 'circle 8,8 8,2' \
  -depth 8 -strip -define png:exclude-chunks=date,time diary_notice.png

# The satchel in the HUD's top right corner, 300 x 120: brown leather with a stitched edge and
# three sunken frames where its slots lie, and a tab hanging below its right end, all that shows
# while it waits above the screen; a slot's frame alone, 80 x 80, for slots a layout builds.
convert -size 300x120 xc:none -fill '#6B4226' -stroke '#3A2414' -strokewidth 3 \
  -draw 'roundrectangle 200,80 259,118 8,8' -draw 'roundrectangle 1,1 298,98 14,14' \
  -fill none -stroke '#C9A26B' -strokewidth 1 -draw 'roundrectangle 6,6 293,93 10,10' \
  -draw 'line 212,104 247,104' -fill '#4A2C18' -stroke '#2A180C' -strokewidth 2 \
  -draw 'rectangle 14,10 93,89' -draw 'rectangle 110,10 189,89' -draw 'rectangle 206,10 285,89' \
  -depth 8 -strip -define png:exclude-chunks=date,time satchel.png
convert -size 80x80 xc:'#4A2C18' -fill none -stroke '#2A180C' -strokewidth 2 -draw 'rectangle 1,1 78,78' \
  -depth 8 -strip -define png:exclude-chunks=date,time satchel_slot.png
# The hall's little table, 120 x 80, and the box of matches on it, 100 x 100 (red box, a
# striking strip and three matches with red heads).
convert -size 120x80 xc:none -fill '#7A4B2A' -stroke '#3A2414' -strokewidth 2 \
  -draw 'rectangle 2,2 117,14' -draw 'rectangle 12,14 22,78' -draw 'rectangle 97,14 107,78' \
  -depth 8 -strip -define png:exclude-chunks=date,time hall_table.png
convert -size 100x100 xc:none -fill '#C0392B' -stroke '#6E1F17' -strokewidth 2 \
  -draw 'rectangle 14,50 86,86' -fill '#5A3A22' -stroke none -draw 'rectangle 16,80 84,84' \
  -stroke '#E8C88A' -strokewidth 4 -draw 'line 30,48 36,18' -draw 'line 50,48 50,14' -draw 'line 70,48 64,18' \
  -fill '#B0281E' -stroke none -draw 'circle 36,17 36,11' -draw 'circle 50,13 50,7' -draw 'circle 64,17 64,11' \
  -depth 8 -strip -define png:exclude-chunks=date,time matches.png
# The hall's fireplace under the mantel, 220 x 100: a stone surround around a dark hearth with
# logs, cold; and lit, with flames over the logs.
convert -size 220x100 xc:none -fill '#9A8F84' -stroke '#4A4038' -strokewidth 3 \
  -draw 'rectangle 1,1 218,98' -fill '#1E1410' -draw 'rectangle 30,20 189,98' \
  -fill '#5A3A22' -stroke '#2A180C' -strokewidth 2 -draw 'rectangle 60,82 160,92' -draw 'rectangle 70,72 150,82' \
  -depth 8 -strip -define png:exclude-chunks=date,time fireplace.png
convert -size 220x100 xc:none -fill '#9A8F84' -stroke '#4A4038' -strokewidth 3 \
  -draw 'rectangle 1,1 218,98' -fill '#3A1E10' -draw 'rectangle 30,20 189,98' \
  -fill '#E07A1F' -stroke none -draw 'ellipse 110,56 44,30 0,360' \
  -fill '#F6D55C' -draw 'ellipse 110,62 26,20 0,360' \
  -fill '#5A3A22' -stroke '#2A180C' -strokewidth 2 -draw 'rectangle 60,82 160,92' -draw 'rectangle 70,72 150,82' \
  -depth 8 -strip -define png:exclude-chunks=date,time fireplace_lit.png
# The garden's cat, 48 x 40 frames: walking left in four frames (the legs swinging), walking
# right (the same flopped), sitting with its tail flicking in two, and sitting down after a
# walk to the left in two; each with its animation at 8 frames a second.
mkdir -p "$out/cat"
cat_frame() { # <front legs dx> <back legs dx> <tail y> <crouch> <file>
  convert -size 48x40 xc:none -fill '#4A4A4A' -stroke '#2A2A2A' -strokewidth 1 \
    -draw "ellipse 26,$((24 + $4)) 14,8 0,360" -draw "circle 12,$((18 + $4)) 12,$((11 + $4))" \
    -draw "polygon 6,$((12 + $4)) 8,$((5 + $4)) 12,$((11 + $4))" \
    -draw "polygon 14,$((11 + $4)) 17,$((5 + $4)) 18,$((13 + $4))" \
    -stroke '#2A2A2A' -strokewidth 3 \
    -draw "line $((16 + $1)),$((30 + $4)) $((16 - $1)),38" -draw "line $((34 + $2)),$((30 + $4)) $((34 - $2)),38" \
    -fill none -draw "line 39,$((22 + $4)) 46,$3" \
    -stroke none -fill '#C9E265' -draw "circle 9,$((17 + $4)) 9,$((15 + $4))" \
    -depth 8 -strip -define png:exclude-chunks=date,time "$out/cat/$5"
}
animation() { # <name> <frames...>
  local name=$1 frames=""
  shift
  for f in "$@"; do frames="$frames  <frame source=\"$f\"/>
"; done
  printf '<?xml version="1.0" encoding="utf-8"?>\n<AnimatedImage fps="8" width="48" height="40">\n%s</AnimatedImage>\n' \
    "$frames" > "$out/cat/$name.kyveimage"
}
cat_frame 3 -3 12 0 cat_walk_left_0.png
cat_frame 0 0 14 0 cat_walk_left_1.png
cat_frame -3 3 12 0 cat_walk_left_2.png
cat_frame 0 0 10 0 cat_walk_left_3.png
for i in 0 1 2 3; do
  convert "$out/cat/cat_walk_left_$i.png" -flop -depth 8 -strip -define png:exclude-chunks=date,time \
    "$out/cat/cat_walk_right_$i.png"
done
cat_frame 0 0 6 2 cat_idle_0.png
cat_frame 0 0 10 2 cat_idle_1.png
cat_frame 0 0 12 1 cat_walk_left_to_cat_idle_0.png
cat_frame 0 0 8 2 cat_walk_left_to_cat_idle_1.png
animation cat_walk_left cat_walk_left_0.png cat_walk_left_1.png cat_walk_left_2.png cat_walk_left_3.png
animation cat_walk_right cat_walk_right_0.png cat_walk_right_1.png cat_walk_right_2.png cat_walk_right_3.png
animation cat_idle cat_idle_0.png cat_idle_1.png
animation cat_walk_left_to_cat_idle cat_walk_left_to_cat_idle_0.png cat_walk_left_to_cat_idle_1.png

# The achievements' icons, 48 x 48 on a dark round badge: a compass star (Explorer), a lamp
# flame (Lamplighter), an eye (Sharp eyes) and a leaf (Green thumb); the locked badge is grey.
convert -size 48x48 xc:none -fill '#3D405B' -draw 'circle 24,24 24,2' \
  -fill '#F2CC8F' -draw 'polygon 24,6 28,20 42,24 28,28 24,42 20,28 6,24 20,20' \
  -depth 8 -strip -define png:exclude-chunks=date,time ach_explorer.png
convert -size 48x48 xc:none -fill '#3D405B' -draw 'circle 24,24 24,2' \
  -fill '#F6D55C' -draw 'ellipse 24,26 9,15 0,360' -fill '#E07A1F' -draw 'ellipse 24,30 5,8 0,360' \
  -depth 8 -strip -define png:exclude-chunks=date,time ach_lamplighter.png
convert -size 48x48 xc:none -fill '#3D405B' -draw 'circle 24,24 24,2' \
  -fill '#F4F1DE' -draw 'ellipse 24,24 17,10 0,360' -fill '#3A86FF' -draw 'circle 24,24 24,17' \
  -fill '#101010' -draw 'circle 24,24 24,20' \
  -depth 8 -strip -define png:exclude-chunks=date,time ach_sharp_eyes.png
convert -size 48x48 xc:none -fill '#3D405B' -draw 'circle 24,24 24,2' \
  -fill '#81B29A' -draw 'ellipse 24,24 10,17 30,360' -stroke '#2D6A4F' -strokewidth 2 -draw 'line 16,36 32,12' \
  -depth 8 -strip -define png:exclude-chunks=date,time ach_green_thumb.png
convert -size 48x48 xc:none -fill '#6C6C6C' -draw 'circle 24,24 24,2' \
  -fill '#9A9A9A' -draw 'roundrectangle 15,22 33,36 3,3' -fill none -stroke '#9A9A9A' -strokewidth 3 \
  -draw 'arc 17,10 31,30 180,360' \
  -depth 8 -strip -define png:exclude-chunks=date,time ach_locked.png

# The achievements page's progress bar: a dark groove, 400 x 24, behind a gold bar, 100 x 24,
# stretched over the share of achievements collected.
convert -size 400x24 xc:none -fill '#2B2D42' -draw 'rectangle 0,0 399,23' \
  -depth 8 -strip -define png:exclude-chunks=date,time ach_bar_back.png
convert -size 100x24 xc:none -fill '#E9C46A' -draw 'rectangle 0,0 99,23' \
  -depth 8 -strip -define png:exclude-chunks=date,time ach_bar.png
# The highlight's spot, 128 x 128: opaque black around a soft round hole in the middle
# (the shade draws the border outside the spot and the middle inside it); and its
# background, a plain dusk blue the dark part of the screen takes.
convert -size 128x128 xc:black \( -size 128x128 radial-gradient:black-white -level 40%,70% \) \
  -alpha off -compose CopyOpacity -composite \
  -depth 8 -strip -define png:exclude-chunks=date,time PNG32:hl_spot.png
convert -size 64x48 xc:'#141E3C' -depth 8 -strip -define png:exclude-chunks=date,time hl_dusk.png
# The workshop's darkness around the flashlight, nearly black; and the lamp switch on the wall,
# 40 x 60, its lever down (off) and up (on).
convert -size 64x48 xc:'#06080E' -depth 8 -strip -define png:exclude-chunks=date,time hl_night.png
convert -size 40x60 xc:none -fill '#D8D0C0' -stroke '#5A5048' -strokewidth 2 -draw 'roundrectangle 1,1 38,58 6,6' \
  -fill '#3A3430' -stroke none -draw 'rectangle 16,30 23,50' \
  -depth 8 -strip -define png:exclude-chunks=date,time PNG32:lamp_switch.png
convert -size 40x60 xc:none -fill '#D8D0C0' -stroke '#5A5048' -strokewidth 2 -draw 'roundrectangle 1,1 38,58 6,6' \
  -fill '#F6D55C' -stroke none -draw 'rectangle 16,10 23,30' \
  -depth 8 -strip -define png:exclude-chunks=date,time PNG32:lamp_switch_on.png
# The shed off the garden: its small door in the garden, 64 x 96; the dim room, 1024 x 768,
# with a bench, shelves and a window; and the note pinned to its wall, 80 x 60.
convert -size 64x96 xc:none -fill '#6B4A2B' -stroke '#2E1E10' -strokewidth 3 \
  -draw 'roundrectangle 2,2 61,93 8,8' -stroke '#4A3018' -strokewidth 2 \
  -draw 'line 4,32 60,32' -draw 'line 4,64 60,64' -fill '#C9A227' -stroke none -draw 'circle 50,50 50,45' \
  -depth 8 -strip -define png:exclude-chunks=date,time shed_door.png
convert -size 1024x768 xc:'#2E2A26' \
  -fill '#3A342E' -draw 'rectangle 0,520 1023,767' \
  -fill '#4A4238' -draw 'rectangle 0,516 1023,524' \
  -fill '#58708A' -stroke '#1E1A16' -strokewidth 8 -draw 'rectangle 420,90 604,250' \
  -stroke '#1E1A16' -strokewidth 6 -draw 'line 512,90 512,250' -draw 'line 420,170 604,170' \
  -stroke none -fill '#5A4632' -draw 'rectangle 80,330 360,344' -draw 'rectangle 80,230 360,244' \
  -fill '#6A5238' -draw 'rectangle 640,420 960,444' -draw 'rectangle 660,444 680,600' -draw 'rectangle 920,444 940,600' \
  -depth 8 -strip -define png:exclude-chunks=date,time shed.png
convert -size 80x60 xc:'#E8DFC8' -fill none -stroke '#7A6A50' -strokewidth 2 -draw 'rectangle 1,1 78,58' \
  -stroke '#5A4A38' -strokewidth 2 -draw 'line 12,18 68,18' -draw 'line 12,30 60,30' -draw 'line 12,42 52,42' \
  -stroke none -fill '#B0281E' -draw 'circle 40,6 40,2' \
  -depth 8 -strip -define png:exclude-chunks=date,time shed_note.png
# The shed's four findable objects, 64 x 64 each, in three states: lying in the room (1), in a
# slot of the list (2), and the list's help picture before it is found (3): a pale silhouette.
shed_item() {
  local name=$1
  shift
  convert -size 64x64 xc:none "$@" -depth 8 -strip -define png:exclude-chunks=date,time "shed_${name}.png"
  cp "shed_${name}.png" "shed_${name}_list.png"
  convert "shed_${name}.png" -channel RGB -fill '#D8D0C0' -colorize 100 +channel \
    -channel A -evaluate multiply 0.6 +channel -depth 8 -strip -define png:exclude-chunks=date,time "shed_${name}_help.png"
}
shed_item trowel -fill '#8A8F96' -draw 'polygon 8,8 34,20 28,34 6,30' -fill '#6B4A2B' -draw 'rectangle 28,30 58,40'
shed_item can -fill '#4F7F5A' -draw 'rectangle 14,24 46,56' -draw 'polygon 46,30 60,18 62,22 48,38' \
  -fill none -stroke '#3A5E42' -strokewidth 4 -draw 'arc 14,8 46,40 180,360'
shed_item glove -fill '#C98A4A' -draw 'roundrectangle 16,24 48,60 8,8' -draw 'roundrectangle 14,8 22,32 4,4' \
  -draw 'roundrectangle 24,4 32,28 4,4' -draw 'roundrectangle 34,6 42,30 4,4' -draw 'roundrectangle 44,18 54,38 4,4'
shed_item seeds -fill '#E8C86A' -draw 'rectangle 14,8 50,58' -fill '#4F9A4A' -draw 'circle 32,34 32,24' \
  -fill '#B0281E' -draw 'rectangle 14,8 50,16'
# The garden hedge's piece the shears trim, 120 x 90, in the hedge's own green; and trimmed, with
# a gap through to the lawn. The shears themselves, 64 x 64: two grey blades on red handles.
convert -size 120x90 xc:'#2E5E2A' -depth 8 -strip -define png:exclude-chunks=date,time hedge_piece.png
convert -size 120x90 xc:'#2E5E2A' -fill '#3F7D3A' -draw 'roundrectangle 40,18 80,89 12,12' \
  -fill '#24491F' -draw 'rectangle 36,86 84,89' \
  -depth 8 -strip -define png:exclude-chunks=date,time hedge_trimmed.png
convert -size 64x64 xc:none -fill '#A8AEB6' -stroke '#5A6068' -strokewidth 2 \
  -draw 'polygon 30,30 58,4 62,8 36,34' -draw 'polygon 34,30 6,4 2,8 28,34' \
  -stroke none -fill '#B0281E' -draw 'circle 20,46 20,36' -draw 'circle 44,46 44,36' \
  -fill '#2E2A26' -draw 'circle 20,46 20,41' -draw 'circle 44,46 44,41' -draw 'circle 32,32 32,29' \
  -depth 8 -strip -define png:exclude-chunks=date,time shears.png

# The picross: a tile, 64 x 64, white with a grey rim (the scenarios tint it); the cross shown
# on a locked tile; the three stages' help pictures, 100 x 100, their 5 x 5 solutions in dark
# squares of 20; the Extras' thumbnail and the backdrop.
convert -size 64x64 xc:'#FFFFFF' -fill none -stroke '#9AA5B1' -strokewidth 2 -draw 'rectangle 1,1 62,62' \
  -depth 8 -strip -define png:exclude-chunks=date,time picross_tile.png
convert -size 64x64 xc:none -stroke '#C0392B' -strokewidth 8 -draw 'line 12,12 51,51' -draw 'line 51,12 12,51' \
  -depth 8 -strip -define png:exclude-chunks=date,time picross_cross.png
picross_help() {
  local name="$1" rows="$2" draw="" r c
  for r in 0 1 2 3 4; do
    for c in 0 1 2 3 4; do
      if [ "${rows:$((r * 6 + c)):1}" = "X" ]; then
        draw="$draw rectangle $((c * 20)),$((r * 20)) $((c * 20 + 19)),$((r * 20 + 19))"
      fi
    done
  done
  convert -size 100x100 xc:'#F4F1DE' -fill '#1C2541' -draw "$draw" \
    -depth 8 -strip -define png:exclude-chunks=date,time "picross_$name.png"
}
picross_help heart '.X.X.#XXXXX#XXXXX#.XXX.#..X..'
picross_help star '..X..#XXXXX#.XXX.#.X.X.#X...X'
picross_help arrow '..X..#.XXX.#X.X.X#..X..#..X..'
convert -size 96x72 xc:'#F4F1DE' -fill '#1C2541' \
  -draw 'rectangle 28,8 39,19 rectangle 52,8 63,19 rectangle 16,20 75,43 rectangle 28,44 63,55 rectangle 40,56 51,67' \
  -depth 8 -strip -define png:exclude-chunks=date,time picross_thumb.png
convert -size 1024x768 gradient:'#3D5A80'-'#293241' \
  -depth 8 -strip -define png:exclude-chunks=date,time picross_back.png

# The cipher machine: a key per symbol, 48 x 60, letters on ivory and digits on brass; the
# machine's body, the lever, the paper the labels print on, and the Extras' thumbnail.
cipher_key() {
  convert -size 48x60 xc:"$2" -fill none -stroke '#5C4A32' -strokewidth 3 -draw 'roundrectangle 2,2 45,57 8,8' \
    -stroke none -fill '#2B2D42' -font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf -pointsize 32 \
    -gravity center -annotate +0+0 "$1" -depth 8 -strip -define png:exclude-chunks=date,time "key_$1.png"
}
for letter in o n z g l x a c e k; do cipher_key "$letter" '#F4EBD0'; done
for digit in 1 2 3 4 5 6 7 8 9; do cipher_key "$digit" '#D9A441'; done
convert -size 560x340 xc:'#4A3B2A' -fill '#6B5640' -draw 'roundrectangle 8,8 551,331 16,16' \
  -fill '#1C2541' -draw 'rectangle 40,24 519,84' \
  -depth 8 -strip -define png:exclude-chunks=date,time cipher_body.png
convert -size 40x120 xc:none -fill '#8A8F96' -draw 'rectangle 16,20 23,119' -fill '#B0281E' -draw 'circle 20,20 20,4' \
  -depth 8 -strip -define png:exclude-chunks=date,time cipher_lever.png
convert -size 96x72 xc:'#4A3B2A' -fill '#F4F1DE' -draw 'rectangle 8,8 87,24' \
  -fill '#F4EBD0' -draw 'rectangle 8,32 22,50 rectangle 26,32 40,50 rectangle 44,32 58,50 rectangle 62,32 76,50' \
  -fill '#D9A441' -draw 'rectangle 8,54 22,66 rectangle 26,54 40,66 rectangle 44,54 58,66 rectangle 62,54 76,66' \
  -fill '#B0281E' -draw 'circle 86,44 86,38' \
  -depth 8 -strip -define png:exclude-chunks=date,time cipher_thumb.png

# The strategy guide's step pictures, 320 x 240, and their thumbnails, 96 x 72: the gardener
# at the gate, the garden door, the clock in the hall.
guide_thumb() {
  convert "$1.png" -resize 96x72 -depth 8 -strip -define png:exclude-chunks=date,time "$1_thumb.png"
}
convert -size 320x240 xc:'#6FA8DC' -fill '#3B5E24' -draw 'rectangle 0,180 319,239' \
  -fill '#8B5A2B' -draw 'rectangle 40,60 70,180' -draw 'rectangle 250,60 280,180' \
  -fill '#E07A5F' -draw 'circle 160,130 160,100' -fill '#1C2541' -draw 'rectangle 140,160 180,220' \
  -depth 8 -strip -define png:exclude-chunks=date,time GUIDE_GARDEN_1.png
guide_thumb GUIDE_GARDEN_1
convert -size 320x240 xc:'#4A7A2E' -fill '#8B5A2B' -draw 'rectangle 100,40 220,239' \
  -fill '#F2CC8F' -draw 'circle 200,140 200,132' -fill '#3A2618' -draw 'rectangle 100,40 220,52' \
  -depth 8 -strip -define png:exclude-chunks=date,time GUIDE_GARDEN_3.png
guide_thumb GUIDE_GARDEN_3
convert -size 320x240 xc:'#5C3D6E' -fill '#3A2618' -draw 'rectangle 120,30 200,210' \
  -fill '#F4F1DE' -draw 'circle 160,90 160,60' -stroke '#1C2541' -strokewidth 4 -draw 'line 160,90 160,68' \
  -draw 'line 160,90 176,98' -stroke none -fill '#D9A441' -draw 'rectangle 150,150 170,190' \
  -depth 8 -strip -define png:exclude-chunks=date,time GUIDE_HALL_1.png
guide_thumb GUIDE_HALL_1
# The guide's button back to its contents, 48 x 48: a page with three lines.
convert -size 48x48 xc:none -fill '#F4F1DE' -stroke '#3A2618' -strokewidth 2 -draw 'roundrectangle 6,4 41,43 4,4' \
  -stroke none -fill '#3A2618' -draw 'rectangle 13,13 34,16' -draw 'rectangle 13,22 34,25' -draw 'rectangle 13,31 28,34' \
  -depth 8 -strip -define png:exclude-chunks=date,time guide_contents.png

# The hall's notice board: the switcher on the wall, 120 x 90, cork in a dark frame with three
# notes; its close-up, 640 x 480, the same cork; the deductions' paper cards, 200 x 150, with
# their titles; the evidence pieces, 60 x 40 (the footprint and the letter's two halves) and
# the red pin, 12 x 12, that holds them.
convert -size 120x90 xc:'#5C3D22' -fill '#B5835A' -draw 'rectangle 6,6 113,83' \
  -fill '#F4EBD0' -draw 'rectangle 16,16 52,44 rectangle 64,22 104,50 rectangle 30,54 70,76' \
  -fill '#B0281E' -draw 'circle 34,18 34,15 circle 84,24 84,21 circle 50,56 50,53' \
  -depth 8 -strip -define png:exclude-chunks=date,time notice_board.png
convert -size 640x480 xc:'#5C3D22' -fill '#B5835A' -draw 'rectangle 12,12 627,467' \
  -depth 8 -strip -define png:exclude-chunks=date,time notice_board_closeup.png
deduction_card() {
  convert -size 200x150 xc:'#F4EBD0' -fill none -stroke '#8C7B5E' -strokewidth 4 -draw 'rectangle 2,2 197,147' \
    -stroke none -fill '#3A2618' -font /usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf -pointsize 18 \
    -gravity north -annotate +0+8 "$1" -depth 8 -strip -define png:exclude-chunks=date,time "$2"
}
deduction_card 'The boots' card_boots.png
deduction_card 'The letter' card_letter.png
# The board's wax seal, 64 x 64, a red disc with a darker rim and a pressed cross; the band of
# the progress ring around it, 64 x 16, gold from its outer edge to a darker inner one.
convert -size 64x64 xc:none -fill '#7A1410' -draw 'circle 32,32 32,2' -fill '#B0281E' -draw 'circle 32,32 32,8' \
  -fill '#7A1410' -draw 'rectangle 29,16 34,47 rectangle 16,29 47,34' \
  -depth 8 -strip -define png:exclude-chunks=date,time wax_seal.png
convert -size 64x16 gradient:'#F2D06B-#8A6420' \
  -depth 8 -strip -define png:exclude-chunks=date,time seal_ring.png
convert -size 60x40 xc:'#E9E4D4' -fill '#3A2618' -draw 'ellipse 22,20 9,14 0,360 ellipse 42,22 7,10 0,360' \
  -depth 8 -strip -define png:exclude-chunks=date,time evidence_footprint.png
convert -size 60x40 xc:'#FFFDF4' -fill '#1C2541' -draw 'rectangle 6,8 53,10 rectangle 6,16 53,18 rectangle 6,24 40,26' \
  -fill '#E9E4D4' -draw 'polygon 0,34 10,39 20,33 30,39 40,33 50,39 59,34 59,39 0,39' \
  -depth 8 -strip -define png:exclude-chunks=date,time evidence_letter_top.png
convert -size 60x40 xc:'#FFFDF4' -fill '#1C2541' -draw 'rectangle 6,12 53,14 rectangle 6,20 30,22' \
  -fill '#1C2541' -draw 'rectangle 36,28 53,30' \
  -depth 8 -strip -define png:exclude-chunks=date,time evidence_letter_bottom.png
convert -size 12x12 xc:none -fill '#B0281E' -draw 'circle 6,6 6,1' \
  -depth 8 -strip -define png:exclude-chunks=date,time evidence_pin.png
# The clues found in the scenes: a muddy footprint by the garden hedge, 56 x 40, and its
# close-up, 320 x 240, the print large on a pale card; the torn letter on the hall's floor,
# 64 x 44, paper with ink lines and a torn right edge, and its close-up, 320 x 240. The
# notice board's lit frame, 132 x 102, a gold ring around the board while a deduction waits.
convert -size 56x40 xc:none -fill '#5A3B1E' -draw 'ellipse 20,20 8,13 0,360 ellipse 38,22 6,9 0,360' \
  -fill '#7A5530' -draw 'ellipse 20,18 4,7 0,360' \
  -depth 8 -strip -define png:exclude-chunks=date,time PNG32:clue_footprint.png
convert -size 320x240 xc:'#E9E4D4' -fill none -stroke '#8C7B5E' -strokewidth 6 -draw 'rectangle 3,3 316,236' \
  -stroke none -fill '#3A2618' -draw 'ellipse 130,120 40,70 0,360 ellipse 210,130 30,46 0,360' \
  -fill '#6B4A2A' -draw 'ellipse 130,108 18,30 0,360' \
  -depth 8 -strip -define png:exclude-chunks=date,time footprint_closeup.png
convert -size 64x44 xc:none -fill '#FFFDF4' -stroke '#B8AE94' -strokewidth 1 \
  -draw 'polygon 1,1 52,1 58,8 54,15 62,22 55,30 60,37 52,42 1,42' \
  -stroke none -fill '#1C2541' -draw 'rectangle 6,9 44,11 rectangle 6,17 48,19 rectangle 6,25 40,27 rectangle 6,33 30,35' \
  -depth 8 -strip -define png:exclude-chunks=date,time PNG32:torn_letter.png
convert -size 320x240 xc:'#FFFDF4' -fill none -stroke '#8C7B5E' -strokewidth 6 -draw 'rectangle 3,3 316,236' \
  -stroke none -fill '#1C2541' -draw 'rectangle 30,40 250,46 rectangle 30,76 270,82 rectangle 30,112 230,118 rectangle 30,148 200,154' \
  -fill '#E9E4D4' -draw 'polygon 270,6 290,40 276,80 296,120 278,160 294,200 280,233 313,233 313,6' \
  -depth 8 -strip -define png:exclude-chunks=date,time letter_closeup.png
convert -size 132x102 xc:none -fill none -stroke '#F2D06B' -strokewidth 6 -draw 'rectangle 3,3 128,98' \
  -depth 8 -strip -define png:exclude-chunks=date,time PNG32:notice_board_lit.png

# The hall's first tip: a dark panel and the arrow from it to the coin, 64 x 16 with its
# tail and its head 16 pixels each and the shaft between them stretched.
convert -size 280x96 xc:none -fill '#2B2D42' -stroke '#F4EBD0' -strokewidth 3 \
  -draw 'roundrectangle 2,2 277,93 12,12' -depth 8 -strip -define png:exclude-chunks=date,time tip_panel.png
convert -size 64x16 xc:none -fill '#F6D55C' -stroke '#5C4A32' -strokewidth 1 \
  -draw 'rectangle 0,5 49,10' -draw 'polygon 48,0 63,8 48,15' -depth 8 -strip -define png:exclude-chunks=date,time tip_arrow.png

# The garden pond's sky, 128 x 128, the sphere map its water reflects: a plain gradient from the
# pale horizon at the top to the deep blue overhead, so a pixel's colour follows its row only;
# and the water's detail, 64 x 64: pale green-grey with darker ripple rings the sky is
# modulated by.
convert -size 128x128 gradient:'#E4F1FA'-'#2F5F9A' \
  -depth 8 -strip -define png:exclude-chunks=date,time sph.png
convert -size 64x64 xc:'#E6F0EA' -fill none -stroke '#A9C2B4' -strokewidth 2 \
  -draw 'circle 32,32 32,10' -draw 'circle 32,32 32,22' -draw 'circle 8,56 8,48' -draw 'circle 56,8 56,1' \
  -depth 8 -strip -define png:exclude-chunks=date,time pond_detail.png
# The leaf floating on the pond, 28 x 16: an autumn-yellow blade with its midrib and stem.
convert -size 28x16 xc:none -fill '#D9A441' -stroke '#8A5A1E' -strokewidth 1 -draw 'ellipse 15,8 11,6 0,360' \
  -draw 'line 4,8 26,8' -draw 'line 0,10 4,8' \
  -depth 8 -strip -define png:exclude-chunks=date,time pond_leaf.png
# The hall's loose taper, 20 x 56, that stands at the right end of the mantel and can be carried
# but never goes into the bar: cream wax with its wick; and the brass candlestick, 64 x 96, on
# the floor that takes it: a cup whose rim is 56 pixels down, a stem and a round foot. The
# taper stands in the cup, its middle on the candlestick's pivot at (32, 32).
convert -size 20x56 xc:none -fill '#F4EBD0' -stroke '#8C7A5B' -strokewidth 2 \
  -draw 'rectangle 2,8 17,55' -stroke '#3A2618' -strokewidth 2 -draw 'line 10,8 10,1' \
  -depth 8 -strip -define png:exclude-chunks=date,time PNG32:taper.png
convert -size 64x96 xc:none -fill '#C9A227' -stroke '#7A5C12' -strokewidth 2 \
  -draw 'rectangle 28,62 35,86' -draw 'ellipse 32,89 26,6 0,360' -draw 'rectangle 18,56 45,63' \
  -depth 8 -strip -define png:exclude-chunks=date,time PNG32:candlestick.png
# The painting's eyes, whites 12 x 8 and pupils 4 x 4, that follow the pointer.
convert -size 12x8 xc:none -fill '#F8F4E8' -draw 'ellipse 6,4 5,3 0,360' \
  -depth 8 -strip -define png:exclude-chunks=date,time PNG32:eye_white.png
convert -size 4x4 xc:none -fill '#1C1C24' -draw 'circle 2,2 2,0.5' \
  -depth 8 -strip -define png:exclude-chunks=date,time PNG32:eye_pupil.png

# The torn note, an item of two parts: its left and its right half, 40 x 56 each, cream paper
# torn along a zigzag with two ink lines; the left half is also the note's icon in the bar. Once
# both halves are held the bar shows the whole note, 80 x 56, the halves joined with a
# red wax seal at their seam.
convert -size 40x56 xc:none -fill '#F3E9D2' -stroke '#8B7B5A' -strokewidth 1 \
  -draw 'polygon 1,1 34,1 39,8 33,16 39,24 33,32 39,40 33,48 37,54 1,54' \
  -stroke '#3B4A6B' -strokewidth 2 -draw 'line 6,14 30,14' -draw 'line 6,26 28,26' -draw 'line 6,38 30,38' \
  -depth 8 -strip -define png:exclude-chunks=date,time torn_note_left.png
convert -size 40x56 xc:none -fill '#F3E9D2' -stroke '#8B7B5A' -strokewidth 1 \
  -draw 'polygon 5,1 38,1 38,54 3,54 6,48 0,40 6,32 0,24 6,16 0,8' \
  -stroke '#3B4A6B' -strokewidth 2 -draw 'line 10,14 33,14' -draw 'line 10,26 30,26' -draw 'line 10,38 33,38' \
  -depth 8 -strip -define png:exclude-chunks=date,time torn_note_right.png
convert -size 80x56 xc:none -fill '#F3E9D2' -stroke '#8B7B5A' -strokewidth 1 -draw 'rectangle 1,1 78,54' \
  -stroke '#3B4A6B' -strokewidth 2 -draw 'line 6,14 72,14' -draw 'line 6,26 66,26' -draw 'line 6,38 72,38' \
  -stroke none -fill '#A4262C' -draw 'circle 40,46 40,40' \
  -depth 8 -strip -define png:exclude-chunks=date,time torn_note.png

# The bar's announcement of a new deduction: a gold glow along its top edge, 1024 x 16, fading
# downwards, that pulses; and the sparks that run along it, 8 x 8 discs of ice blue, a colour
# nothing else on screen has.
convert -size 1024x16 gradient:'#FFD24AFF'-'#FFD24A00' \
  -depth 8 -strip -define png:exclude-chunks=date,time PNG32:inventory_glow.png
convert -size 8x8 xc:none -fill '#40E0FF' -stroke none -draw 'circle 3.5,3.5 3.5,0.5' \
  -depth 8 -strip -define png:exclude-chunks=date,time PNG32:deduction_spark.png
