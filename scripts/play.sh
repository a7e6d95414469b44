#!/usr/bin/env bash
# Installs what is missing, builds the release tree and starts the game on the demo project.
# In a real window when there is a display; headless (SDL offscreen) otherwise, where it
# stops by itself after VELTO_EXIT_AFTER_FRAMES ticks (default 600) or VELTO_EXIT_AFTER_SECONDS.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs=$(nproc)
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target velto_game

# The faces the font script names, from fonts-dejavu-core.
./demo/copy_fonts.sh
# The program reads its data beside itself: its .kyve settings, the font script and the
# "Game" root, all from demo/.
play_dir=build/release/play
mkdir -p "$play_dir"
cp build/release/app/velto_game "$play_dir/velto_game"
for entry in demo/*; do
  case "$entry" in *.sh) continue ;; esac
  ln -sfn "$(pwd)/$entry" "$play_dir/$(basename "$entry")"
done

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
