#!/usr/bin/env bash
# Makes the starting point's pictures (ImageMagick) and sounds (sox, the song encoded with
# oggenc) into Game/ (or the folder given). They are committed, so the game and its goldens do
# not depend on the tools' versions; run this only to change them. A file that exists is kept,
# so a picture or sound of your own put in its place stays.
set -euo pipefail
out="${1:-$(cd "$(dirname "$0")" && pwd)/Game}"
mkdir -p "$out/pictures" "$out/Sounds" "$out/Music"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
png="-depth 8 -strip -define png:exclude-chunks=date,time"
# picture <file> <convert arguments...>: makes Game/pictures/<file> unless it is there.
picture() {
  local name=$1
  shift
  [ -f "$out/pictures/$name" ] || convert "$@" $png "PNG32:$out/pictures/$name"
}
# plain <file> <convert arguments...>: the same for a picture of one grey, kept grey.
plain() {
  local name=$1
  shift
  [ -f "$out/pictures/$name" ] || convert "$@" $png "$out/pictures/$name"
}

# The engine's own: the plain white texture that dims the screen behind a dialog and backs
# the splash (tinted with its colours).
plain _whiteTex.png -size 4x4 xc:white
# Black over the screen: the fades and the loading screen.
plain fade_black.png -size 16x16 xc:black

# The logo the splash shows, 400 x 160.
picture splash_logo.png -size 400x160 xc:none \
  -fill '#1C2541' -draw 'roundrectangle 0,0 399,159 24,24' \
  -fill '#F2CC8F' -draw 'circle 80,80 80,36' -fill '#1C2541' -draw 'circle 80,80 80,56' \
  -fill '#F4F1DE' -draw 'rectangle 150,56 360,72' -draw 'rectangle 150,90 300,104'

# The main menu's background: a dusk gradient in a gold line.
picture main_menu.png -size 1024x768 gradient:'#1B2A49'-'#4B3A5E' \
  -fill none -stroke '#C9A227' -strokewidth 4 -draw 'rectangle 30,30 993,737'

# Buttons, 200 x 56: up, over and pressed; and the difficulty's toggles, 120 x 44.
picture button_up.png -size 200x56 xc:none -fill '#2E3B63' -stroke '#C9A227' -strokewidth 2 \
  -draw 'roundrectangle 1,1 198,54 14,14'
picture button_over.png -size 200x56 xc:none -fill '#4A5F9E' -stroke '#F2CC8F' -strokewidth 3 \
  -draw 'roundrectangle 2,2 197,53 14,14'
picture button_pressed.png -size 200x56 xc:none -fill '#1B2440' -stroke '#C9A227' -strokewidth 3 \
  -draw 'roundrectangle 2,2 197,53 14,14'
picture toggle_up.png -size 120x44 xc:none -fill '#2E3B63' -stroke '#8C7A4A' -strokewidth 2 \
  -draw 'roundrectangle 1,1 118,42 10,10'
picture toggle_over.png -size 120x44 xc:none -fill '#3F5188' -stroke '#F2CC8F' -strokewidth 2 \
  -draw 'roundrectangle 1,1 118,42 10,10'
picture toggle_down.png -size 120x44 xc:none -fill '#81B29A' -stroke '#F2CC8F' -strokewidth 3 \
  -draw 'roundrectangle 2,2 117,41 10,10'

# The dialogs' panel, 440 x 300 (each dialog stretches it to its size), and the strip under a
# player's name and the name field.
picture dialog_panel.png -size 440x300 xc:none -fill '#1C2541F0' -stroke '#C9A227' -strokewidth 4 \
  -draw 'roundrectangle 2,2 437,297 20,20'
picture dialog_option.png -size 400x40 xc:none -fill '#F4F1DE30' -stroke '#F2CC8F' -strokewidth 2 \
  -draw 'roundrectangle 1,1 398,38 8,8'

# The cursors, 32 x 32: the arrow (its tip the hot spot) and the hand over what can be used.
picture cursor_default.png -size 32x32 xc:none \
  -fill '#F4F1DE' -stroke '#1C2541' -strokewidth 2 -draw 'polygon 1,1 1,26 8,19 13,30 18,28 13,17 23,17'
picture cursor_hand.png -size 32x32 xc:none \
  -fill '#F2CC8F' -stroke '#1C2541' -strokewidth 2 \
  -draw 'roundrectangle 7,6 11,20 2,2' -draw 'roundrectangle 12,2 16,20 2,2' \
  -draw 'roundrectangle 17,3 21,20 2,2' -draw 'roundrectangle 22,7 26,20 2,2' \
  -draw 'roundrectangle 1,15 9,21 3,3' -draw 'roundrectangle 7,15 26,30 5,5' \
  -stroke none -draw 'rectangle 8,16 25,20'

# The HUD's inventory bar, 1024 x 120: a dark strip, a light top edge and six slot frames.
picture inventory_bar.png -size 1024x120 xc:'#2B2D42' \
  -fill '#8D99AE' -draw 'rectangle 0,0 1023,5' \
  -fill none -stroke '#EDF2F4' -strokewidth 3 \
  -draw 'roundrectangle 182,22 272,112 10,10' -draw 'roundrectangle 292,22 382,112 10,10' \
  -draw 'roundrectangle 402,22 492,112 10,10' -draw 'roundrectangle 532,22 622,112 10,10' \
  -draw 'roundrectangle 642,22 732,112 10,10' -draw 'roundrectangle 752,22 842,112 10,10'

# The one place: a room with a wooden floor, a window and a door in the back wall.
picture room.png -size 1024x768 xc:'#C8B99A' \
  -fill '#8B6B47' -draw 'rectangle 0,560 1023,767' \
  -fill '#6E5236' -draw 'line 0,600 1023,600' -draw 'line 0,660 1023,660' -draw 'line 0,720 1023,720' \
  -fill '#9FC5E8' -stroke '#5C4033' -strokewidth 8 -draw 'rectangle 120,140 360,380' \
  -draw 'line 240,140 240,380' -draw 'line 120,260 360,260' \
  -stroke none -fill '#4A3426' -draw 'rectangle 640,200 860,562'
# The door, closed and open (the open one shows the night outside), 220 x 362.
picture door.png -size 220x362 xc:'#7A4E2D' \
  -fill none -stroke '#4A3426' -strokewidth 6 -draw 'rectangle 20,20 199,170' -draw 'rectangle 20,190 199,340' \
  -stroke none -fill '#D4AF37' -draw 'circle 180,190 180,178' -fill '#1C1C1C' -draw 'rectangle 176,206 184,222'
picture door_open.png -size 220x362 gradient:'#0B1026'-'#2E3B63' \
  -fill '#F4F1DE' -draw 'circle 60,70 60,64' -draw 'circle 150,40 150,36' -draw 'circle 110,120 110,117'
# The key, 96 x 40: a ring and a bit.
picture key.png -size 96x40 xc:none -fill '#D4AF37' -stroke '#6B4E16' -strokewidth 2 \
  -draw 'circle 20,20 20,4' -draw 'rectangle 36,16 90,24' -draw 'rectangle 72,24 78,34' -draw 'rectangle 84,24 90,36' \
  -fill none -draw 'circle 20,20 20,11'

# sound_script <Name> <file>: the sound script "<Name>.snd" that plays the one file.
sound_script() {
  [ -f "$out/Sounds/$1.snd" ] || cat > "$out/Sounds/$1.snd" <<SND
<?xml version="1.0" encoding="utf-8"?>
<CSoundInstance>
  <CSample><CSampleFile FileName="$2"/></CSample>
</CSoundInstance>
SND
}
# sound <file.wav> <sox synth arguments...>
sound() {
  local name=$1
  shift
  [ -f "$out/Sounds/$name" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/$name" synth "$@"
}
# A button's click, and the door's unlocking: a rising two-note chime.
sound click.wav 0.03 square 1200 fade 0 0.03 0.02 vol 0.5
sound unlock.wav 0.5 sine 660-990 fade 0 0.5 0.3 vol 0.4
sound_script Unlock unlock.wav

# The song, 20 seconds of two soft tones.
if [ ! -f "$out/Music/song.ogg" ]; then
  sox -n -r 22050 -c 1 -b 16 "$tmp/song.wav" synth 20 sine 220 sine 330 tremolo 0.5 40 fade 0.5 20 1 vol 0.4
  oggenc -Q -q 0 -o "$out/Music/song.ogg" "$tmp/song.wav"
fi
