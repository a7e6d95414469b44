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

song() {
  local name=$1 low=$2 high=$3
  [ -f "$out/Music/$name.ogg" ] && return
  sox -n -r 22050 -c 1 -b 16 "$tmp/$name.wav" synth 20 sine "$low" sine "$high" tremolo 0.5 40 fade 0.5 20 1 vol 0.4
  oggenc -Q -q 0 -o "$out/Music/$name.ogg" "$tmp/$name.wav"
}
song song_a 220 330
song song_b 262 392

# The Help book's page turn: a quarter second of soft, falling noise.
[ -f "$out/Sounds/page_flip.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/page_flip.wav" synth 0.25 pinknoise \
  lowpass 3000 fade q 0.02 0.25 0.18 vol 0.4

[ -f "$out/Sounds/click.wav" ] || sox -n -r 22050 -c 1 -b 16 "$out/Sounds/click.wav" synth 0.03 square 1200 fade 0 0.03 0.02 vol 0.5

# A looped sequence: the click, then three seconds before it comes again.
cat > "$out/Sounds/Click.snd" <<'SND'
<?xml version="1.0" encoding="utf-8"?>
<CSoundInstance Looped="1">
  <CSequenceContainer WaitAfter="3">
    <CSample><CSampleFile FileName="click.wav"/></CSample>
  </CSequenceContainer>
</CSoundInstance>
SND

# The DejaVu faces the font script names, each copied only when it is not there yet.
"$(cd "$(dirname "$0")" && pwd)/copy_fonts.sh" "$out/fonts"
