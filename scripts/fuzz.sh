#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, ASan and UBSan) and runs every harness in
# fuzz/ for the given number of seconds over seed corpora made from the test fixtures,
# three at a time (FUZZ_JOBS sets how many). Prints one line per harness: executions, seconds
# run, new crashes.
#
#   scripts/fuzz.sh [seconds per harness, default 300] [harness name...]
#
# Findings (crash-*, timeout-*, oom-*, leak-*) land in build/fuzz/findings/<harness>/;
# the grown corpora stay in build/fuzz/corpus/<harness>/ for the next run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
shift || true

# clang and its libFuzzer runtime, only for this preset.
./scripts/setup.sh clang libclang-rt-14-dev
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j 3

build=build/fuzz
bin=$build/fuzz
seeds=$build/seeds
rm -rf "$seeds"
mkdir -p "$seeds"
seed() { mkdir -p "$seeds/$1"; cp "${@:2}" "$seeds/$1/"; }
tools=$(mktemp -d)
trap 'rm -rf "$tools"' EXIT
quiet_ffmpeg="ffmpeg -nostdin -hide_banner -loglevel error -y"

# Engine-written saves, compressed streams, atlas tables, load descriptions, textures.
"$bin/fuzz_seed_writer" "$seeds" demo/Game/project_test.kyveproject
# Played boards saved as the saves hold them, and Extras' saves of them; and the boundary runs:
# every puzzle scene with each boundary value in each number its classes store.
"$bin/fuzz_puzzle_seed_writer" "$seeds" demo/Game/scenes/puzzles/*.kyvemap demo/Game/scenes/extras.kyvemap \
  demo/Game/scenes/hall.kyvemap demo/Game/scenes/attic.kyvemap
# Committed seeds, the regression fixtures of each reader and the other committed files
# fuzz/corpora.txt lists (the FuzzCorpora test runs every harness over the same).
for dir in fuzz/seeds/* tests/data/fuzz/*/; do
  [ -d "$dir" ] || continue
  seed "$(basename "$dir")" "$dir"/*
done
while read -r harness patterns; do
  case $harness in ''|'#'*) continue ;; esac
  files=()
  for pattern in $patterns; do
    for file in $pattern; do
      if [ -f "$file" ]; then files+=("$file"); fi
    done
  done
  if [ ${#files[@]} -gt 0 ]; then seed "$harness" "${files[@]}"; fi
done < fuzz/corpora.txt
# Debian's sokoban levels as board texts (scripts/setup.sh installs them).
seed sokoban_layout /usr/share/games/cavepacker/maps/*.sok

# Compiled particle effects by the struct writer of the demo's effects (the megabyte streams at
# the emitter cap stay out, so the inputs stay small), and the effects' regression fixtures.
mkdir -p "$tools/effects"
/usr/bin/python3 tests/data/effects/make_fixtures.py "$tools/effects"
rm -f "$tools"/effects/count_*cap.veltoeffect
seed effect_stream "$tools"/effects/*.veltoeffect
for harness in effect_document particle_document; do
  seed $harness "$tools"/effects/*.kyve_effect
done

# Images by ImageMagick and libjpeg-turbo's tools.
convert -size 24x16 gradient:red-blue "$tools/g.png"
convert -size 8x8 gradient: -alpha set -channel A -fx "i/w" +channel "$tools/ga.png"
convert -size 16x12 gradient:red-blue -interlace PNG "$tools/gi.png"
convert -size 16x12 xc:gray -colors 4 PNG8:"$tools/p8.png"
seed image_png "$tools"/*.png
convert -size 24x16 gradient:red-blue -quality 80 "$tools/g.jpg"
convert -size 17x9 gradient: -colorspace Gray -quality 60 "$tools/grey.jpg"
convert -size 16x16 gradient:green-yellow -interlace JPEG -sampling-factor 2x1 "$tools/prog.jpg"
cjpeg -quality 50 -progressive -restart 1 "$tools/g.png" > "$tools/restart.jpg" 2>/dev/null || true
seed image_jpeg "$tools"/*.jpg
convert -size 13x7 gradient: -type truecolor BMP3:"$tools/rgb24.bmp"
convert -size 8x8 gradient: -colors 16 BMP3:"$tools/pal.bmp"
convert -size 9x5 gradient: -alpha set BMP:"$tools/argb.bmp"
convert -size 20x10 xc:white -fill black -draw 'rectangle 0,0 9,4' -type bilevel BMP3:"$tools/hit.bmp"
seed image_bmp "$tools"/*.bmp
seed hitmap_bmp "$tools/hit.bmp"
seed hitmap_image "$tools/hit.bmp"
convert -size 8x8 gradient: -define dds:compression=dxt1 -define dds:mipmaps=0 "$tools/dxt1.dds"
convert -size 8x4 gradient: -alpha set -define dds:compression=dxt5 "$tools/dxt5.dds"
convert -size 4x4 gradient: -alpha set -define dds:compression=none "$tools/argb.dds"
seed image_dds "$tools"/*.dds
seed texture_dds "$tools"/*.dds

# Sound by sox, oggenc and ffmpeg.
sox -n -r 8000 -c 1 -b 16 "$tools/mono.wav" synth 0.05 sine 440
sox -n -r 11025 -c 2 -b 8 "$tools/stereo8.wav" synth 0.05 sine 440
sox -n -r 8000 -c 2 -b 24 "$tools/ext24.wav" synth 0.03 sine 440
sox -n -r 8000 -c 1 -e floating-point -b 32 "$tools/float.wav" synth 0.03 sine 440
sox -n -r 8000 -c 1 -e ima-adpcm "$tools/ima.wav" synth 0.05 sine 440
seed audio_wave "$tools"/*.wav
oggenc -Q -q 0 -o "$tools/mono.ogg" "$tools/mono.wav"
oggenc -Q -q 0 -o "$tools/stereo.ogg" "$tools/stereo8.wav"
seed audio_vorbis "$tools"/*.ogg
for codec in adpcm_ima_qt alac; do
  $quiet_ffmpeg -f lavfi -i "sine=frequency=440:sample_rate=8000:duration=0.1" -c:a "$codec" "$tools/$codec.caf"
done
seed audio_caff "$tools"/*.caf

# Movies by ffmpeg: a few tiny frames of its test pattern.
$quiet_ffmpeg -f lavfi -i testsrc=size=16x16:rate=10 -frames:v 3 -c:v libvpx -b:v 50k "$tools/m.webm"
$quiet_ffmpeg -f lavfi -i testsrc=size=18x10:rate=10 -frames:v 3 -c:v libvpx -b:v 50k -an "$tools/odd.webm"
seed movie_webm "$tools"/*.webm
$quiet_ffmpeg -f lavfi -i testsrc=size=16x16:rate=10 -frames:v 3 -c:v libtheora -q:v 2 "$tools/m.ogv"
$quiet_ffmpeg -f lavfi -i testsrc=size=18x10:rate=10 -frames:v 3 -c:v libtheora -q:v 2 -pix_fmt yuv444p "$tools/y444.ogv"
seed movie_theora "$tools"/*.ogv

# Data packages by the project's independent package writer, in both forms and layouts.
printf 'one' > "$tools/one.txt"
printf 'a longer second file of the package' > "$tools/two.txt"
for form in plain scrambled; do
  for layout in indexed streamed; do
    /usr/bin/python3 tests/data/io/write_package.py "$tools/$form-$layout.kyv" --form "$form" --layout "$layout" \
      "one.txt=$tools/one.txt" "two.txt=$tools/two.txt"
  done
done
seed package "$tools"/*.kyv

# libvorbisfile leaks its serial-number list on a failed open; that leak is the library's.
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

if [ $# -gt 0 ]; then
  harnesses=("$@")
else
  mapfile -t harnesses < <(cd "$bin" && ls fuzz_* | grep -v 'seed_writer$' | sed 's/^fuzz_//' | sort)
fi

# One harness: runs until the time is used, starting again after each finding so a
# crash early on does not end the run. One allocation above 512 MiB is a finding, as in
# the image tests: a header that lies must not make a reader reserve it.
# Prints "<name> executions=N seconds=S new crashes=C".
run_one() {
  local name=$1 seconds=$2 build=$3
  local corpus=$build/corpus/$name findings=$build/findings/$name logs=$build/logs/$name
  mkdir -p "$corpus" "$findings" "$logs"
  local seeds_dir=$build/seeds/$name
  mkdir -p "$seeds_dir"
  local before executions=0 start now left round=0
  before=$(ls "$findings" | wc -l)
  start=$(date +%s)
  left=$seconds
  while [ "$left" -gt 0 ]; do
    round=$((round + 1))
    "$build/fuzz/fuzz_$name" -max_total_time="$left" -rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$findings/" "$corpus" "$seeds_dir" >"$logs/run$round.log" 2>&1 || true
    local ran
    ran=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$logs/run$round.log" | grep -o '[0-9]*$' || true)
    if [ -z "$ran" ]; then
      # A finding ends the run before the final statistics: take its last status line.
      ran=$(grep -oE '^#[0-9]+' "$logs/run$round.log" | tail -1 | tr -d '#' || true)
    fi
    executions=$((executions + ${ran:-0}))
    now=$(date +%s)
    left=$((seconds - (now - start)))
    grep -q 'Test unit written to' "$logs/run$round.log" || break
  done
  now=$(date +%s)
  echo "$name executions=$executions seconds=$((now - start)) new crashes=$(($(ls "$findings" | wc -l) - before))"
}
export -f run_one

printf '%s\n' "${harnesses[@]}" | xargs -P "${FUZZ_JOBS:-3}" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$build"
