#!/usr/bin/env bash
# Makes the README's and the guides' pictures (docs/images/*.png) from replay frames:
#   docs/make_images.sh [velto_replay]   (default: build/release/app/velto_replay)
# The main menu and the hall come from demo/replay/tour.replay, the Puzzles page from
# docs/images.replay; the starting point's room from starter/replay/start.replay, and each step
# of docs/starting-a-game.md from the page's own replay, played on starter/ grown by the page's
# blocks (scripts/apply_guide.py). ImageMagick shrinks each to half size with a small palette.
set -euo pipefail
cd "$(dirname "$0")/.."
replay=$(realpath "${1:-build/release/app/velto_replay}")
[ -x "$replay" ] || { echo "make_images: no $replay (build the release tree first)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The driver reads the game's data beside itself, as the game does.
cp "$replay" "$work/velto_replay"
for entry in demo/*; do
  [ "$(basename "$entry")" = Game ] || ln -s "$(pwd)/$entry" "$work/"
done
cp -r demo/Game "$work/Game"
demo/copy_fonts.sh "$work/Game/fonts"
run() {
  HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
    ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$work/velto_replay" "$1" "$work/$2" 1 >/dev/null
}
run "$(pwd)/demo/replay/tour.replay" tour
run "$(pwd)/docs/images.replay" puzzles
mkdir -p docs/images
shrink() { convert "$1" -resize 50% -colors 96 -strip "PNG8:docs/images/$2.png"; }
shrink "$work/tour/main_menu.png" main_menu
shrink "$work/tour/key_in_bar.png" hall
shrink "$work/puzzles/puzzles.png" puzzles
# The starting point, and the guide's game beside it.
for game in starter guide; do
  mkdir "$work/$game"
  cp -r starter/. "$work/$game/"
  "$work/$game/copy_fonts.sh"
  cp "$replay" "$work/$game/velto_replay"
done
python3 scripts/apply_guide.py docs/starting-a-game.md "$work/guide"
# The language the system names ($4, "C" by default) picks the game's language.
run_in() {
  (cd "$1" && HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" LC_ALL="${4:-C}" \
    ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ./velto_replay "$2" "$work/$3" 1 >/dev/null)
}
run_in "$work/starter" replay/start.replay starter_run
run_in "$work/guide" replay/guide.replay guide_run
run_in "$work/guide" replay/first_start.replay guide_de_run de_DE.UTF-8
shrink "$work/starter_run/room.png" starter_room
for frame in "$work"/guide_run/*.png "$work"/guide_de_run/*.png; do
  shrink "$frame" "$(basename "$frame" .png)"
done
ls -l docs/images
