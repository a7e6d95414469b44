#!/usr/bin/env bash
# The ball drop's stored boards: one board text written plain, with CRLF line ends
# (unix2dos, from dos2unix) and with tabs and spaces between its cells (sed), each stored as
# the board text of a minigame in an XML object file.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf '#_@_#\n##_##\n\n#@##\n##_#\n#__#\n' > "$tmp/plain.txt"
cp "$tmp/plain.txt" "$tmp/crlf.txt"
unix2dos -q "$tmp/crlf.txt"
sed -e 's/\(.\)/\1 /g' -e 's/^/\t/' "$tmp/plain.txt" > "$tmp/spaced.txt"
unix2dos -q -n "$tmp/spaced.txt" "$tmp/spaced_crlf.txt"
for name in plain crlf spaced spaced_crlf; do
  {
    printf '<HIERARCHY>\n<OBJECT NAME="Board" CLASSNAME="CBallDropMinigame" GUID="2718281828:4590:4523:53:60:28:74:83:181:132:1">'
    printf '<SCHEMA><PROPERTY NAME="Board description">'
    cat "$tmp/$name.txt"
    printf '</PROPERTY></SCHEMA></OBJECT>\n</HIERARCHY>\n'
  } > "board_$name.xml"
done
