#!/usr/bin/env bash
# Copies the faces that fonts.kyvefont names from Debian's fonts-dejavu-core into
# Game/fonts/ (or into the folder given), so the fonts the script names exist for the
# game and its tests. A face that is already there is kept.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$here/Game/fonts}"
system=/usr/share/fonts/truetype/dejavu
mkdir -p "$out"
for face in $(grep -o 'source="[^"]*"' "$here/fonts.kyvefont" | sed 's|source="||; s|"$||; s|.*/||' | sort -u); do
  [ -f "$out/$face" ] || cp "$system/$face" "$out/$face"
done
