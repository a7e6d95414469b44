#!/usr/bin/env bash
# Installs what is missing, builds the release tree's programs (the game, the replay driver
# and the reports tool, which the game makers' guide uses) and starts the game on the demo.
# In a real window when there is a display; headless (SDL offscreen) otherwise, where it
# stops by itself after VELTO_EXIT_AFTER_FRAMES ticks (default 600) or VELTO_EXIT_AFTER_SECONDS.
# --packages plays the demo from data packages: velto_reports --pack writes them first.
set -euo pipefail
cd "$(dirname "$0")/.."
packages=0
case "${1:-}" in
  --packages) packages=1 ;;
  "") ;;
  *) echo "usage: play.sh [--packages]" >&2; exit 2 ;;
esac
./scripts/setup.sh
jobs=$(nproc)
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target velto_game velto_replay velto_reports

# The faces the font script names, from fonts-dejavu-core.
./demo/copy_fonts.sh
# The program reads its data beside itself: its .kyve settings, the font script and the
# "Game" root, all from demo/; or, with --packages, the packages and the files they leave out.
play_dir=build/release/play
if [ "$packages" = 1 ]; then
  play_dir=build/release/play_packages
  rm -rf "$play_dir" build/release/packages
  build/release/app/velto_reports --quiet --pack demo build/release/packages
  mkdir -p "$play_dir"
  cp -r build/release/packages/Game build/release/packages/*.kyv "$play_dir/"
  for entry in fonts.kyvefont game.json; do
    ln -sfn "$(pwd)/demo/$entry" "$play_dir/$entry"
  done
  # The demo's settings with the packages on.
  grep -v NoPacks demo/velto_game.kyve > "$play_dir/velto_game.kyve"
else
  mkdir -p "$play_dir"
  for entry in demo/*; do
    case "$entry" in *.sh) continue ;; esac
    ln -sfn "$(pwd)/$entry" "$play_dir/$(basename "$entry")"
  done
fi
cp build/release/app/velto_game "$play_dir/velto_game"

export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display, running headless"
  export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
  if [ -z "${VELTO_EXIT_AFTER_SECONDS:-}" ]; then
    export VELTO_EXIT_AFTER_FRAMES="${VELTO_EXIT_AFTER_FRAMES:-600}"
  fi
fi
[ -n "$SDL_AUDIODRIVER" ] || unset SDL_AUDIODRIVER
cd "$play_dir"
set +e
./velto_game
status=$?
set -e
echo "play: the game ended with exit code $status"
exit "$status"
