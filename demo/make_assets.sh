#!/usr/bin/env bash
# Makes the demo's sounds: two 20-second songs (sox, encoded with oggenc), a short click
# (sox) and the sound script that repeats it, and the Help book's page turn (sox), into
# demo/Game (or the folder given). The results are committed, so the game and its tests do
# not depend on the tools' versions; a file that exists is kept. It also copies the font
# script's DejaVu faces (not committed).
set -euo pipefail
out="${1:-$(cd "$(dirname "$0")" && pwd)/Game}"
mkdir -p "$out/Music" "$out/Sounds"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# sound_script <Name> <file.wav>: the sound script "<Name>.snd" that plays the one file.
sound_script() {
  cat > "$out/Sounds/$1.snd" <<SND
<?xml version="1.0" encoding="utf-8"?>
<CSoundInstance>
  <CSample><CSampleFile FileName="$2"/></CSample>
</CSoundInstance>
SND
}

song() {
  local name=$1 low=$2 high=$3
  [ -f "$out/Music/$name.ogg" ] && return
  sox -n -r 22050 -c 1 -b 16 "$tmp/$name.wav" synth 20 sine "$low" sine "$high" tremolo 0.5 40 fade 0.5 20 1 vol 0.4
  oggenc -Q -q 0 -o "$out/Music/$name.ogg" "$tmp/$name.wav"
}
song song_a 220 330
song song_b 262 392

# The Help book's page turn: a quarter second of soft, falling noise, and its sound script.
[ -f "$out/Sounds/page_flip.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/page_flip.wav" synth 0.25 pinknoise \
  lowpass 3000 fade q 0.02 0.25 0.18 vol 0.4
sound_script Page_Flip page_flip.wav

# A button's soft tick under the pointer.
[ -f "$out/Sounds/button_over.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/button_over.wav" synth 0.04 sine 880 fade 0 0.04 0.03 vol 0.3

[ -f "$out/Sounds/click.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/click.wav" synth 0.03 square 1200 fade 0 0.03 0.02 vol 0.5

# The start scene's showcase: a short 320 x 240 clip in WebM (VP8) and one in Ogg (Theora)
# under two base names, so each kind is chosen; the WebM one has a grey "_alpha" companion
# made from an ImageMagick mask. 45 frames at 15 a second.
mkdir -p "$out/Movies"
quiet="ffmpeg -nostdin -hide_banner -loglevel error -y"
if [ ! -f "$out/Movies/showcase_webm.webm" ]; then
  $quiet -f lavfi -i testsrc2=size=320x240:rate=15 -frames:v 45 -c:v libvpx -b:v 300k -auto-alt-ref 0 \
    "$out/Movies/showcase_webm.webm"
fi
if [ ! -f "$out/Movies/showcase_webm_alpha.webm" ]; then
  convert -size 320x240 xc:black -fill white -draw 'roundrectangle 8,8 311,231 40,40' -blur 0x6 \
    -depth 8 "$tmp/mask.png"
  $quiet -loop 1 -framerate 15 -i "$tmp/mask.png" -frames:v 45 -vf format=gray,format=yuv420p \
    -c:v libvpx -b:v 100k -auto-alt-ref 0 "$out/Movies/showcase_webm_alpha.webm"
fi
if [ ! -f "$out/Movies/showcase_ogg.ogv" ]; then
  $quiet -f lavfi -i mandelbrot=size=320x240:rate=15 -frames:v 45 -c:v libtheora -pix_fmt yuv420p -q:v 3 \
    "$out/Movies/showcase_ogg.ogv"
fi

# An eight-frame stop-motion animation: a dot going round a ring, 96 x 96, at 8 frames a second.
mkdir -p "$out/pictures/spinner"
if [ ! -f "$out/pictures/spinner/spinner.kyveimage" ]; then
  frames=""
  for i in 0 1 2 3 4 5 6 7; do
    x=$(awk -v i="$i" 'BEGIN { printf "%d", 48 + 32 * cos(i * 3.14159265 / 4) }')
    y=$(awk -v i="$i" 'BEGIN { printf "%d", 48 + 32 * sin(i * 3.14159265 / 4) }')
    convert -size 96x96 xc:none -fill none -stroke '#F4F1DE' -strokewidth 6 -draw 'circle 48,48 48,16' \
      -stroke none -fill '#E07A5F' -draw "circle $x,$y $x,$((y + 12))" \
      -depth 8 -strip -define png:exclude-chunks=date,time "$out/pictures/spinner/spinner_$i.png"
    frames="$frames  <frame source=\"spinner_$i.png\"/>
"
  done
  printf '<?xml version="1.0" encoding="utf-8"?>\n<AnimatedImage fps="8" width="96" height="96">\n%s</AnimatedImage>\n' \
    "$frames" > "$out/pictures/spinner/spinner.kyveimage"
fi

# The DejaVu faces the font script names, each copied only when it is not there yet.
"$(cd "$(dirname "$0")" && pwd)/copy_fonts.sh" "$out/fonts"

# The main menu's Sound slider, set: a short rising two-note chime.
[ -f "$out/Sounds/set_sound.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/set_sound.wav" synth 0.12 sine 660:990 \
  fade q 0.01 0.12 0.06 vol 0.4
# The two locations' backgrounds at the design size (the garden: lawn, hedge and a path; the
# hall: a tiled floor, panelled walls and a doorway) and the black the fades darken with.
if [ ! -f "$out/pictures/garden.png" ]; then
  convert -size 1024x768 gradient:'#9FD3F0'-'#DDEFF7' \
    -fill '#3F7D3A' -draw 'rectangle 0,360 1023,767' \
    -fill '#2E5E2A' -draw 'roundrectangle -20,300 1044,400 40,40' \
    -fill '#C9B48A' -draw 'polygon 460,767 564,767 540,400 484,400' \
    -fill '#E07A5F' -draw 'circle 180,520 180,500' -draw 'circle 860,560 860,536' \
    -depth 8 -strip -define png:exclude-chunks=date,time "$out/pictures/garden.png"
fi
if [ ! -f "$out/pictures/hall.png" ]; then
  convert -size 1024x768 xc:'#6B4F3A' \
    -fill '#8C6A4F' -draw 'rectangle 40,40 983,520' \
    -fill '#5A3E2B' -draw 'rectangle 412,160 612,520' \
    -fill '#2B1D14' -draw 'rectangle 432,180 592,520' \
    -fill '#B89B72' -draw 'rectangle 0,520 1023,767' \
    -fill '#A3865E' -draw 'rectangle 0,600 1023,610' -draw 'rectangle 0,690 1023,700' \
    -depth 8 -strip -define png:exclude-chunks=date,time "$out/pictures/hall.png"
fi
if [ ! -f "$out/pictures/fade_black.png" ]; then
  convert -size 16x16 xc:black -depth 8 -strip -define png:exclude-chunks=date,time "$out/pictures/fade_black.png"
fi
# The extras' gallery: three framed paintings on a dark wall, at the design size.
if [ ! -f "$out/pictures/gallery.png" ]; then
  convert -size 1024x768 xc:'#2F2A3B' \
    -fill '#C9A227' -draw 'rectangle 92,172 332,492' -draw 'rectangle 392,132 632,532' -draw 'rectangle 692,172 932,492' \
    -fill '#9FD3F0' -draw 'rectangle 108,188 316,476' -draw 'rectangle 708,188 916,476' \
    -fill '#3F7D3A' -draw 'rectangle 108,380 316,476' -fill '#6B4F3A' -draw 'rectangle 708,188 916,476' \
    -fill '#2B1D14' -draw 'rectangle 772,300 852,476' \
    -fill '#3D405B' -draw 'rectangle 408,148 616,516' -fill '#E07A5F' -draw 'circle 512,300 512,250' \
    -fill '#4A4458' -draw 'rectangle 0,600 1023,767' \
    -depth 8 -strip -define png:exclude-chunks=date,time "$out/pictures/gallery.png"
fi
# The locations' ambience: the hall's low hum (sox) and the garden's chirps (sox, encoded with
# oggenc), each looped by a sound script; and the mechanics sounds' short tones, one per name
# of the project's mechanics-sound table.
[ -f "$out/Sounds/hum.wav" ] || sox -n -r 11025 -c 1 -b 16 "$out/Sounds/hum.wav" synth 2 sine 110 sine 165 \
  tremolo 0.5 30 vol 0.3
if [ ! -f "$out/Sounds/birds.ogg" ]; then
  sox -n -r 22050 -c 1 -b 16 "$tmp/birds.wav" synth 0.12 sine 2400-3200 synth 0.12 sine amod 12 pad 0 0.5 \
    repeat 5 fade 0 0 0.1 vol 0.3
  oggenc -Q -q 0 -o "$out/Sounds/birds.ogg" "$tmp/birds.wav"
fi
cat > "$out/Sounds/Hum.snd" <<'SND'
<?xml version="1.0" encoding="utf-8"?>
<CSoundInstance Looped="1">
  <CSample><CSampleFile FileName="hum.wav"/></CSample>
</CSoundInstance>
SND
cat > "$out/Sounds/Birds.snd" <<'SND'
<?xml version="1.0" encoding="utf-8"?>
<CSoundInstance Looped="1">
  <CSample><CSampleFile FileName="birds.ogg"/></CSample>
</CSoundInstance>
SND
tone() {
  local name=$1 spec=$2
  [ -f "$out/Sounds/$name.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/$name.wav" synth $spec fade 0 0 0.03 vol 0.4
}
tone close_up "0.15 sine 880-1320"
tone item_wrong_use "0.25 square 180"
tone item_finding "0.2 sine 1320-1760"
tone inventory_up "0.12 sine 660-990"
tone inventory_down "0.12 sine 990-660"
tone item_pick_from_inventory "0.08 sine 1200"
# The hint button's chime: one rising sweep.
tone hint_invoking "0.3 sine 660-1320"
# The bar's news of a deduction that can be drawn: a bright rising triangle.
tone hint_new_evidence "0.25 triangle 1100-1650"
# The diary's button: a soft rise as the book opens, a fall as it shuts.
tone diary_open "0.2 sine 520-780"
tone diary_close "0.2 sine 780-520"
tone item_putting_in_inventory "0.08 sine 800"
# The hidden-object list's tones: a game starts, an item is found, a name is crossed out, a game ends.
tone ho_enter "0.3 sine 440-880"
tone ho_finding "0.15 sine 1500-1900"
tone ho_erasing "0.1 sine 700-500"
tone ho_finishing "0.5 sine 523-1046"
# The interactive search's end: two rising notes.
tone ihos_finishing "0.4 sine 392-784"
# The HUD's item window: a rise as it presents an item, a fall as it lets it go.
tone item_window_opening "0.4 sine 600-900"
tone item_window_closing "0.4 sine 900-600"
# The main menu's corner movie: four seconds panning along the menu's three chapter cards,
# 160 x 120 at 15 frames a second (WebM, VP8), and its soundtrack, four seconds of soft notes
# (sox, encoded with oggenc), played by the sound script "MenuCorner.snd" while the movie runs.
if [ ! -f "$out/Movies/menu_corner.webm" ]; then
  convert -background '#3D405B' "$out/pictures/chapter_1.png" "$out/pictures/chapter_2.png" \
    "$out/pictures/chapter_3.png" -resize x100 -gravity center -extent 120x120 +append \
    -gravity center -extent 520x120 -depth 8 "$tmp/cards.png"
  $quiet -loop 1 -framerate 15 -i "$tmp/cards.png" -frames:v 60 \
    -vf "crop=160:120:x='n*6':y=0,format=yuv420p" -c:v libvpx -b:v 200k -auto-alt-ref 0 \
    "$out/Movies/menu_corner.webm"
fi
if [ ! -f "$out/Sounds/menu_corner.ogg" ]; then
  sox -n -r 22050 -c 1 -b 16 "$tmp/menu_corner.wav" synth 2 sine 523 synth 2 sine 659 : synth 2 sine 587 \
    fade 0.2 2 0.3 vol 0.3
  oggenc -Q -q 0 -o "$out/Sounds/menu_corner.ogg" "$tmp/menu_corner.wav"
fi
cat > "$out/Sounds/MenuCorner.snd" <<'SND'
<?xml version="1.0" encoding="utf-8"?>
<CSoundInstance>
  <CSample><CSampleFile FileName="menu_corner.ogg"/></CSample>
</CSoundInstance>
SND

# The garden's intro movie, its second step: two seconds of a sun rising over a green hill,
# 256 x 192 at 15 frames a second (WebM, VP8, one thread so the bytes do not depend on the machine).
if [ ! -f "$out/Movies/garden_intro.webm" ]; then
  $quiet -f lavfi -i "color=c=0x87CEEB:size=256x192:rate=15" -f lavfi -i "color=c=0xF2CC4D:size=56x56:rate=15" \
    -filter_complex "[0][1]overlay=x=100:y='150-n*3',drawbox=x=0:y=140:w=256:h=52:color=0x3A7D3A:t=fill,format=yuv420p" \
    -frames:v 30 -c:v libvpx -b:v 150k -auto-alt-ref 0 -threads 1 "$out/Movies/garden_intro.webm"
fi

# The garden's lamp and door: a bright chime for the lamp going on, a falling one for it
# going off, and a dull double knock for the locked door (each about a second, so that a
# headless run sees it playing), each with its sound script.
[ -f "$out/Sounds/lamp_on.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/lamp_on.wav" synth 0.9 sine 880:1320 \
  fade q 0.005 0.9 0.6 vol 0.4
[ -f "$out/Sounds/lamp_off.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/lamp_off.wav" synth 0.9 sine 660:330 \
  fade q 0.005 0.9 0.6 vol 0.4
[ -f "$out/Sounds/door_locked.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/door_locked.wav" \
  synth 0.09 brownnoise lowpass 400 fade q 0.005 0.09 0.05 pad 0 0.2 repeat 1 pad 0 0.5 vol 0.8
# The garden's chime on the first visit: two soft bell tones, a second and a half.
[ -f "$out/Sounds/chime.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/chime.wav" synth 1.5 sine 1047 sine 1568 \
  remix 1,2 fade q 0.005 1.5 1.2 vol 0.3
# The garden cat's meow by the bucket: a rising then falling mew, under half a second.
[ -f "$out/Sounds/meow.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/meow.wav" synth 0.45 sine 520:880 \
  bend 0.2,-700,0.2 fade q 0.02 0.45 0.2 vol 0.4
for name in Lamp_On:lamp_on Lamp_Off:lamp_off Door_Locked:door_locked Chime:chime Meow:meow; do
  cat > "$out/Sounds/${name%%:*}.snd" <<SND
<?xml version="1.0" encoding="utf-8"?>
<CSoundInstance>
  <CSample><CSampleFile FileName="${name##*:}.wav"/></CSample>
</CSoundInstance>
SND
done

# The painting's caption spoken: a murmur of three soft syllables, a second and a half,
# with the sound script named after the caption's text key.
[ -f "$out/Sounds/painting_caption.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/painting_caption.wav" \
  synth 0.4 sine 220:260 synth 0.4 sine amod 6 pad 0 0.1 repeat 2 fade q 0.02 1.5 0.3 vol 0.4
sound_script HALL_PAINTING_CAPTION painting_caption.wav

# The charcoal stick scraping over the garden wall's stone plate: a rough, dry rasp of a
# second, with its sound script.
[ -f "$out/Sounds/charcoal_scrape.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/charcoal_scrape.wav" \
  synth 1 pinknoise band 2400 1200 tremolo 11 60 fade q 0.03 1 0.2 vol 0.5
sound_script Charcoal_Scrape charcoal_scrape.wav

# The switchers between the garden and the hall, and the main menu's Play arrow: a soft
# whoosh of filtered noise, about half a second (long enough that a headless run sees it
# playing), and its sound script.
[ -f "$out/Sounds/switch.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/switch.wav" synth 0.55 pinknoise \
  lowpass 1500 fade q 0.15 0.55 0.3 vol 0.5
sound_script Switch switch.wav

# The harbor's ships: a low horn as a ship sets off and a short splash as it docks, with their
# sound scripts.
[ -f "$out/Sounds/harbor_horn.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/harbor_horn.wav" synth 0.6 sawtooth 110 \
  sawtooth 165 lowpass 900 fade q 0.05 0.6 0.2 vol 0.4
[ -f "$out/Sounds/harbor_splash.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/harbor_splash.wav" synth 0.35 brownnoise \
  highpass 300 fade q 0.01 0.35 0.3 vol 0.5
sound_script Harbor_Horn harbor_horn.wav
sound_script Harbor_Splash harbor_splash.wav
# The claw machine's move: a short rising whirr of a small motor, and its sound script.
[ -f "$out/Sounds/claw_whirr.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/claw_whirr.wav" synth 0.35 sawtooth 90-140 \
  lowpass 900 tremolo 30 40 fade q 0.03 0.35 0.1 vol 0.4
sound_script Claw_Whirr claw_whirr.wav
# The collect money puzzle's junk: a short papery rustle when a piece is taken up and a dull
# thud when it is put down, with their sound scripts.
[ -f "$out/Sounds/money_rustle.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/money_rustle.wav" synth 0.3 pinknoise \
  highpass 2000 tremolo 23 70 fade q 0.02 0.3 0.15 vol 0.4
[ -f "$out/Sounds/money_thud.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/money_thud.wav" synth 0.2 brownnoise \
  lowpass 250 fade q 0.005 0.2 0.15 vol 0.8
for name in Money_Rustle:money_rustle Money_Thud:money_thud; do
  cat > "$out/Sounds/${name%%:*}.snd" <<SND
<?xml version="1.0" encoding="utf-8"?>
<CSoundInstance>
  <CSample><CSampleFile FileName="${name##*:}.wav"/></CSample>
</CSoundInstance>
SND
done
# The blocks puzzle: a block sliding along its groove, a short scrape of low brown noise,
# and its sound script.
[ -f "$out/Sounds/blocks_slide.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/blocks_slide.wav" synth 0.2 brownnoise \
  lowpass 900 fade q 0.03 0.2 0.08 vol 0.5
sound_script Blocks_Slide blocks_slide.wav
# The turntable puzzle: a crate's scrape along its groove and the table's low grinding turn,
# with their sound scripts.
[ -f "$out/Sounds/turntable_slide.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/turntable_slide.wav" synth 0.2 brownnoise \
  lowpass 1200 fade q 0.03 0.2 0.08 vol 0.5
[ -f "$out/Sounds/turntable_turn.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/turntable_turn.wav" synth 0.5 brownnoise \
  lowpass 400 tremolo 12 60 fade q 0.05 0.5 0.2 vol 0.6
for name in Turntable_Slide:turntable_slide Turntable_Turn:turntable_turn; do
  cat > "$out/Sounds/${name%%:*}.snd" <<SND
<?xml version="1.0" encoding="utf-8"?>
<CSoundInstance>
  <CSample><CSampleFile FileName="${name##*:}.wav"/></CSample>
</CSoundInstance>
SND
done

# The find path's checkpoint: a bright rising chime (long enough that a headless run sees it
# playing), and its sound script.
[ -f "$out/Sounds/find_chime.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/find_chime.wav" synth 0.8 sine 1046:1568 \
  fade q 0.01 0.8 0.4 vol 0.4
sound_script Find_Chime find_chime.wav

# The basement safe's dial: a ratchet tick for each letter it turns by (a twelfth of a second
# apart, as the demo's dial turns a letter in that time), then the dull clunk of its stop,
# with the sound script the safe plays for that many steps (2, 3, 4 and 7; a reset uses 4).
for steps in 2 3 4 7; do
  if [ ! -f "$out/Sounds/safe_turn_$steps.wav" ]; then
    sox -n -r 11025 -c 1 -b 16 "$tmp/safe_tick.wav" synth 0.015 pinknoise highpass 1800 fade q 0.001 0.015 0.01 \
      pad 0 0.0683 repeat $((steps - 1))
    sox -n -r 11025 -c 1 -b 16 "$tmp/safe_clunk.wav" synth 0.3 brownnoise lowpass 500 fade q 0.005 0.3 0.25
    sox "$tmp/safe_tick.wav" "$tmp/safe_clunk.wav" -b 16 "$out/Sounds/safe_turn_$steps.wav" vol 0.5
  fi
  cat > "$out/Sounds/minigame_BasementSafe_RotateWheel_$steps.snd" <<SND
<?xml version="1.0" encoding="utf-8"?>
<CSoundInstance>
  <CSample><CSampleFile FileName="safe_turn_$steps.wav"/></CSample>
</CSoundInstance>
SND
done

# The meter's proper-step click and the picklock's click into a lock and its unlock (a click,
# then a rising spring), with their sound scripts.
[ -f "$out/Sounds/meter_click.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/meter_click.wav" synth 0.08 square 900 \
  fade q 0.002 0.08 0.06 vol 0.4
[ -f "$out/Sounds/picklock_click.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/picklock_click.wav" synth 0.05 pinknoise \
  highpass 2500 fade q 0.001 0.05 0.04 vol 0.6
if [ ! -f "$out/Sounds/picklock_unlock.wav" ]; then
  sox -n -r 22050 -c 1 -b 16 "$tmp/unlock_click.wav" synth 0.04 pinknoise highpass 2000 fade q 0.001 0.04 0.03
  sox -n -r 22050 -c 1 -b 16 "$tmp/unlock_spring.wav" synth 0.5 sine 440:1320 fade q 0.01 0.5 0.3
  sox "$tmp/unlock_click.wav" "$tmp/unlock_spring.wav" -b 16 "$out/Sounds/picklock_unlock.wav" vol 0.4
fi
for name in Meter_Click:meter_click Picklock_Click:picklock_click Picklock_Unlock:picklock_unlock; do
  cat > "$out/Sounds/${name%%:*}.snd" <<SND
<?xml version="1.0" encoding="utf-8"?>
<CSoundInstance>
  <CSample><CSampleFile FileName="${name#*:}.wav"/></CSample>
</CSoundInstance>
SND
done

# The token labyrinth's move: a soft rising whoosh as long as a token's step, and its sound
# script.
[ -f "$out/Sounds/token_move.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/token_move.wav" synth 0.45 pinknoise \
  bandpass 700 400 fade q 0.05 0.45 0.2 vol 0.5
sound_script Token_Move token_move.wav

# The circular labyrinth's own sounds: the stone board grinding while it turns (brown noise,
# band-passed, looped by the game) and a wooden knock when the ball strikes a blockade.
[ -f "$out/Sounds/labyrinth_grind.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/labyrinth_grind.wav" synth 1.2 brownnoise \
  sinc 80-600 tremolo 7 40 fade q 0.05 1.2 0.05 vol 0.5
[ -f "$out/Sounds/labyrinth_knock.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/labyrinth_knock.wav" synth 0.12 sine 220:90 \
  fade q 0.002 0.12 0.1 vol 0.7
for name in Labyrinth_Grind:labyrinth_grind:' Looped="1"' Labyrinth_Knock:labyrinth_knock:; do
  file="${name#*:}"
  cat > "$out/Sounds/${name%%:*}.snd" <<SND
<?xml version="1.0" encoding="utf-8"?>
<CSoundInstance${file#*:}>
  <CSample><CSampleFile FileName="${file%%:*}.wav"/></CSample>
</CSoundInstance>
SND
done
# The maze's sounds: a soft tap for each step of the character and a bright two-note ping when
# it picks a key up.
[ -f "$out/Sounds/maze_step.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/maze_step.wav" synth 0.06 sine 330:180 \
  fade q 0.002 0.06 0.04 vol 0.4
[ -f "$out/Sounds/maze_key.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/maze_key.wav" synth 0.12 sine 1319 : \
  synth 0.2 sine 1760 fade q 0.005 0.2 0.1 vol 0.4
for name in Maze_Step:maze_step Maze_Key:maze_key; do
  cat > "$out/Sounds/${name%%:*}.snd" <<SND
<?xml version="1.0" encoding="utf-8"?>
<CSoundInstance>
  <CSample><CSampleFile FileName="${name#*:}.wav"/></CSample>
</CSoundInstance>
SND
done
# The safes' notch click, the safe's spin back to zero and the lantern's ring turning.
[ -f "$out/Sounds/safe_notch.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/safe_notch.wav" synth 0.03 square 2400 \
  fade 0 0.03 0.025 vol 0.4
[ -f "$out/Sounds/safe_spin.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/safe_spin.wav" synth 0.5 brownnoise \
  fade q 0.05 0.5 0.2 vol 0.3
[ -f "$out/Sounds/lantern_turn.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/lantern_turn.wav" synth 0.3 pinknoise \
  lowpass 900 fade q 0.05 0.3 0.15 vol 0.3
# The puzzles play their sounds as sound scripts.
sound_script Safe_Notch safe_notch.wav
sound_script Safe_Spin safe_spin.wav
sound_script Lantern_Turn lantern_turn.wav

# The spoke gear's turn: a short dry ratchet click, played at most once a "Sound length", and
# its sound script.
[ -f "$out/Sounds/spoke_gear.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/spoke_gear.wav" synth 0.12 square 180 \
  fade q 0.005 0.12 0.08 vol 0.35
sound_script Spoke_Gear spoke_gear.wav

# The tilt labyrinth's turn: a short stony grind, repeated while the rings turn, and its
# sound script.
[ -f "$out/Sounds/tilt_grind.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/tilt_grind.wav" synth 0.3 brownnoise \
  lowpass 900 tremolo 18 60 fade q 0.03 0.3 0.08 vol 0.6
sound_script Tilt_Grind tilt_grind.wav
# The mahjong's sounds: a light tick for a tile picked up, a wooden clack for a pair taken and a
# rising ring for the final pair coming unlocked.
[ -f "$out/Sounds/mahjong_select.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/mahjong_select.wav" synth 0.05 sine 1500 \
  fade q 0.002 0.05 0.03 vol 0.4
[ -f "$out/Sounds/mahjong_collect.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/mahjong_collect.wav" synth 0.12 brownnoise \
  lowpass 1200 fade q 0.002 0.12 0.08 vol 0.7
[ -f "$out/Sounds/mahjong_unlock.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/mahjong_unlock.wav" synth 0.6 sine 660:1320 \
  fade q 0.01 0.6 0.3 vol 0.4
# The pair matching's sounds: a card turned over and turned back, a soft chord for a matched pair
# and a low buzz for a wrong one, each with its sound script.
[ -f "$out/Sounds/pairs_turn.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/pairs_turn.wav" synth 0.08 pinknoise \
  highpass 1500 fade q 0.005 0.08 0.05 vol 0.4
[ -f "$out/Sounds/pairs_back.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/pairs_back.wav" synth 0.08 pinknoise \
  lowpass 1200 fade q 0.005 0.08 0.05 vol 0.35
[ -f "$out/Sounds/pairs_match.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/pairs_match.wav" synth 0.4 sine 784 sine 988 \
  fade q 0.01 0.4 0.25 vol 0.4
[ -f "$out/Sounds/pairs_wrong.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/pairs_wrong.wav" synth 0.25 square 150 \
  fade q 0.01 0.25 0.1 vol 0.3
sound_script Pairs_Turn pairs_turn.wav
sound_script Pairs_Back pairs_back.wav
sound_script Pairs_Match pairs_match.wav
sound_script Pairs_Wrong pairs_wrong.wav
# The match-many's stones leaving the board: a short glassy pop, with its sound script.
[ -f "$out/Sounds/mm_pop.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/mm_pop.wav" synth 0.09 sine 1760:880 \
  fade q 0.002 0.09 0.06 vol 0.4
sound_script MM_Pop mm_pop.wav
